// The colour dialog as a script's user answers it: each pick takes the
// next answer the script queued (a colour, or none for Cancel) and
// records the colour the dialog started from; without a queued answer the
// dialog is cancelled. While installed it stands in for the machine's
// dialog, for the add-in library too.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/colour_dialog/colour_dialog.h"

namespace kg::sim::ppt {

class ScriptedColourDialog final : public platform::ColourDialog {
public:
    ScriptedColourDialog();
    ~ScriptedColourDialog() override;
    ScriptedColourDialog(const ScriptedColourDialog&) = delete;
    ScriptedColourDialog& operator=(const ScriptedColourDialog&) = delete;

    std::optional<std::string> pick(const std::string& initial) override;
    void queue_answer(std::optional<std::string> colour);
    // The colours the dialog was opened with, in order ("" for none).
    std::vector<std::string> opened() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::optional<std::string>> answers_;
    std::vector<std::string> opened_;
};

// The dialog of this process's scripts, standing in from its first use to
// the end of the process.
ScriptedColourDialog& script_colour_dialog();

}  // namespace kg::sim::ppt
