// The system's open-file and save-file dialogs. They block the calling
// thread while open.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kg::platform {

struct FileFilter {
    std::string label;                    // "Excel Workbook"
    std::vector<std::string> extensions;  // without dots: "xlsx", "xlsm"
};

// What a dialog gave: the chosen file, or none when the user cancelled.
// `shown` is false when no dialog could be shown at all (none here, or the
// desktop's failed to start: `problem` says why), so that the window draws
// its own instead of doing nothing.
struct FilePick {
    std::optional<std::string> path;
    bool shown = true;
    std::string problem;

    static FilePick not_shown(std::string why) {
        FilePick p;
        p.shown = false;
        p.problem = std::move(why);
        return p;
    }
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual FilePick pick_open(const std::vector<FileFilter>& filters) = 0;
    // `default_name` is proposed; the first filter is the type chosen at first.
    virtual FilePick pick_save(const std::string& default_name, const std::vector<FileFilter>& filters) = 0;
    // Whether a dialog may be shown at all: without one the window draws its
    // own at once. A dialog that may be shown can still fail to (`FilePick`).
    virtual bool available() const { return true; }
};

// The machine's dialogs. Linux: the desktop's file chooser through the XDG
// desktop portal on the session bus (`portal_dialogs.h`); where no portal
// answers, zenity's file selection when zenity is installed and a display
// to show it on (run with its arguments as a list); none otherwise.
FileDialogs& machine_file_dialogs();

}  // namespace kg::platform
