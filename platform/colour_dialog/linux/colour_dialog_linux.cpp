#include "platform/colour_dialog/colour_dialog.h"
#include "platform/colour_dialog/machine_dialog.h"
#include "platform/process/process.h"

namespace kg::platform {

namespace {

class ZenityColourDialog final : public ColourDialog {
public:
    std::optional<std::string> pick(const std::string& initial) override {
        const std::string zenity = find_program_on_path("zenity");
        if (zenity.empty()) return std::nullopt;
        std::vector<std::string> args = {"--color-selection"};
        if (colour_dialog_answer(initial)) args.push_back("--color=" + initial);
        auto run = machine_runner().run(LaunchRequest{zenity, std::move(args), {}, 0}, true);
        if (!run || run->exit_code != 0) return std::nullopt;
        return colour_dialog_answer(run->out);
    }
};

}  // namespace

ColourDialog& own_machine_colour_dialog() {
    static ZenityColourDialog dialog;
    return dialog;
}

}  // namespace kg::platform
