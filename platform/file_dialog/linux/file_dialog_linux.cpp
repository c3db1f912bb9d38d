/*
 * Gives the program one shared set of Linux dialogs that tries the desktop portal first and zenity
 * second. Each pick goes through the same loop, which skips a road that is not available and moves
 * on when a road reports its dialog as not shown. A cancelled pick counts as shown, so it ends the
 * search and opens no second dialog. The zenity road starts a process and reads the choice from
 * its exit code and output.
 */
#include <cstdlib>
#include <filesystem>

#include "platform/file_dialog/file_dialog.h"
#include "platform/file_dialog/portal_dialogs.h"
#include "platform/process/process.h"

namespace kg::platform {

namespace {

// One argument per filter: label "Excel Workbook" with xlsx and xlsm becomes "--file-filter=Excel
// Workbook | *.xlsx *.xlsm".
std::vector<std::string> filter_args(const std::vector<FileFilter>& filters) {
    std::vector<std::string> args;
    for (const FileFilter& f : filters) {
        std::string patterns;
        for (const std::string& e : f.extensions) patterns += (patterns.empty() ? "*." : " *.") + e;
        args.push_back("--file-filter=" + f.label + " | " + patterns);
    }
    return args;
}

class ZenityDialogs final : public FileDialogs {
public:
    FilePick pick_open(const std::vector<FileFilter>& filters) override {
        std::vector<std::string> args = {"--file-selection"};
        for (std::string& a : filter_args(filters)) args.push_back(std::move(a));
        return run(std::move(args));
    }
    FilePick pick_save(const std::string& default_name, const std::vector<FileFilter>& filters) override {
        std::vector<std::string> args = {"--file-selection", "--save", "--confirm-overwrite", "--filename=" + default_name};
        for (std::string& a : filter_args(filters)) args.push_back(std::move(a));
        return run(std::move(args));
    }
    // zenity draws on an X or Wayland display: a headless window has none.
    bool available() const override {
        const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        return display && !find_program_on_path("zenity").empty();
    }

private:
    // Checks availability itself, so a direct call without a display gives a reason instead of
    // starting zenity.
    FilePick run(std::vector<std::string> args) const {
        if (!available()) return FilePick::not_shown("no zenity, or no display to show it on");
        auto ran = machine_runner().run(LaunchRequest{find_program_on_path("zenity"), std::move(args), {}, 0}, true);
        if (!ran) return FilePick::not_shown("zenity: " + ran.error().message);
        // 1: cancelled; anything else is a dialog that did not show.
        if (ran->exit_code == 1) return FilePick{};
        if (ran->exit_code != 0) return FilePick::not_shown("zenity ended with " + std::to_string(ran->exit_code));
        // The path comes with a line end that is no part of it: "/w/a.xlsx\n" must become
        // "/w/a.xlsx".
        std::string out = ran->out;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        FilePick chosen;
        // Exit code 0 with no output leaves the path unset, which reads as cancelled.
        if (!out.empty()) chosen.path = out;
        return chosen;
    }
};

// The portal where the desktop runs one, else zenity; a road that cannot
// show its dialog hands the pick to the next.
class DesktopDialogs final : public FileDialogs {
public:
    FilePick pick_open(const std::vector<FileFilter>& filters) override {
        return first_shown([&](FileDialogs& d) { return d.pick_open(filters); });
    }
    FilePick pick_save(const std::string& default_name, const std::vector<FileFilter>& filters) override {
        return first_shown([&](FileDialogs& d) { return d.pick_save(default_name, filters); });
    }
    bool available() const override { return portal_->available() || zenity_.available(); }

private:
    template <class Pick>
    FilePick first_shown(const Pick& pick) {
        std::string problems;
        // The casts give both elements one type, which a braced list in a range-for needs; their
        // order is the order of preference.
        for (FileDialogs* d : {static_cast<FileDialogs*>(portal_.get()), static_cast<FileDialogs*>(&zenity_)}) {
            if (!d->available()) continue;
            FilePick got = pick(*d);
            if (got.shown) return got;
            // Reasons add up, as in "the desktop portal left the session bus; zenity ended with
            // 5". A road skipped as unavailable adds none.
            problems += (problems.empty() ? "" : "; ") + got.problem;
        }
        return FilePick::not_shown(problems.empty() ? "no desktop file dialog" : problems);
    }

    std::unique_ptr<FileDialogs> portal_ = portal_file_dialogs();
    ZenityDialogs zenity_;
};

}  // namespace

FileDialogs& machine_file_dialogs() {
    // Built at the first call, and by one thread only even when several call at once.
    static DesktopDialogs dialogs;
    return dialogs;
}

}  // namespace kg::platform
