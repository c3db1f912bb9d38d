#include "platform/colour_dialog/colour_dialog.h"
#include "platform/colour_dialog/machine_dialog.h"
#include "platform/process/process.h"

namespace kg::platform {

namespace {

// zenity's colour selection, run from `program` (an absolute path).
class ZenityColourDialog final : public ColourDialog {
public:
    std::string program;
    std::optional<std::string> pick(const std::string& initial) override {
        std::vector<std::string> args = {"--color-selection"};
        if (colour_dialog_answer(initial)) args.push_back("--color=" + initial);
        auto run = machine_runner().run(LaunchRequest{program, std::move(args), {}, 0}, true);
        if (!run || run->exit_code != 0) return std::nullopt;
        return colour_dialog_answer(run->out);
    }
};

}  // namespace

// zenity is looked for at each pick, so one installed while the program
// runs is used; without it no dialog can be shown.
ColourDialog& own_machine_colour_dialog() {
    std::string zenity = find_program_on_path("zenity");
    if (zenity.empty()) return no_colour_dialog();
    // One per thread: a pick blocks its thread, and another thread's pick
    // must not change the program this one runs.
    thread_local ZenityColourDialog dialog;
    dialog.program = std::move(zenity);
    return dialog;
}

}  // namespace kg::platform
