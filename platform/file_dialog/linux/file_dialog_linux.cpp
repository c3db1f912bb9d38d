#include <cstdlib>
#include <filesystem>

#include "platform/file_dialog/file_dialog.h"
#include "platform/process/process.h"

namespace kg::platform {

namespace {


std::vector<std::string> filter_args(const std::vector<FileFilter>& filters) {
    std::vector<std::string> args;
    for (const FileFilter& f : filters) {
        std::string patterns;
        for (const std::string& e : f.extensions) patterns += (patterns.empty() ? "*." : " *.") + e;
        args.push_back("--file-filter=" + f.label + " | " + patterns);
    }
    return args;
}

std::optional<std::string> run_zenity(std::vector<std::string> args) {
    const std::string zenity = find_program_on_path("zenity");
    if (zenity.empty()) return std::nullopt;
    auto run = machine_runner().run(LaunchRequest{zenity, std::move(args), {}, 0}, true);
    if (!run || run->exit_code != 0) return std::nullopt;
    std::string out = run->out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (out.empty()) return std::nullopt;
    return out;
}

class ZenityDialogs final : public FileDialogs {
public:
    std::optional<std::string> pick_open(const std::vector<FileFilter>& filters) override {
        std::vector<std::string> args = {"--file-selection"};
        for (std::string& a : filter_args(filters)) args.push_back(std::move(a));
        return run_zenity(std::move(args));
    }
    std::optional<std::string> pick_save(const std::string& default_name, const std::vector<FileFilter>& filters) override {
        std::vector<std::string> args = {"--file-selection", "--save", "--confirm-overwrite", "--filename=" + default_name};
        for (std::string& a : filter_args(filters)) args.push_back(std::move(a));
        return run_zenity(std::move(args));
    }
    // zenity draws on an X or Wayland display: a headless window has none.
    bool available() const override {
        const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        return display && !find_program_on_path("zenity").empty();
    }
};

}  // namespace

FileDialogs& machine_file_dialogs() {
    static ZenityDialogs dialogs;
    return dialogs;
}

}  // namespace kg::platform
