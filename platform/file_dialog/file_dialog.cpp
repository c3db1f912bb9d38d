#include "platform/file_dialog/file_dialog.h"

namespace kg::platform {

namespace {

class NoFileDialogs final : public FileDialogs {
public:
    std::optional<std::string> pick_open(const std::vector<FileFilter>&) override { return std::nullopt; }
    std::optional<std::string> pick_save(const std::string&, const std::vector<FileFilter>&) override {
        return std::nullopt;
    }
    bool available() const override { return false; }
};

}  // namespace

FileDialogs& no_file_dialogs() {
    static NoFileDialogs dialogs;
    return dialogs;
}

}  // namespace kg::platform
