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
};

// The machine's dialogs. Linux: zenity's file selection when zenity is
// installed (run with its arguments as a list); none otherwise.
FileDialogs& machine_file_dialogs();
// Dialogs that are never shown (every pick is none): a window run by a
// script or a test.
FileDialogs& no_file_dialogs();

}  // namespace kg::platform
