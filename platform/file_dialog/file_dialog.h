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

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or none (cancelled, or no dialog could be shown).
    virtual std::optional<std::string> pick_open(const std::vector<FileFilter>& filters) = 0;
    virtual std::optional<std::string> pick_save(const std::string& default_name,
                                                 const std::vector<FileFilter>& filters) = 0;
    // Whether a dialog can be shown at all: without one the window draws
    // its own, so that no Open or Save does nothing.
    virtual bool available() const { return true; }
};

// The machine's dialogs. Linux: zenity's file selection when zenity is
// installed and a display to show it on (run with its arguments as a list);
// none otherwise.
FileDialogs& machine_file_dialogs();
// Dialogs that are never shown (every pick is none): a window run by a
// script or a test.
FileDialogs& no_file_dialogs();

}  // namespace kg::platform
