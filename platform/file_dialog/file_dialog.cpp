/*
 * Answers every request for a file dialog with "not shown" and the same reason, through one shared
 * object, so that a caller can tell at once to draw its own.
 */
#include "platform/file_dialog/file_dialog.h"

namespace kg::platform {

namespace {

class NoFileDialogs final : public FileDialogs {
public:
    FilePick pick_open(const std::vector<FileFilter>&) override { return FilePick::not_shown("no file dialog here"); }
    FilePick pick_save(const std::string&, const std::vector<FileFilter>&) override {
        return FilePick::not_shown("no file dialog here");
    }
    bool available() const override { return false; }
};

}  // namespace

FileDialogs& no_file_dialogs() {
    static NoFileDialogs dialogs;
    return dialogs;
}

}  // namespace kg::platform
