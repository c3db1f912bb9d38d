#include "install/src/rollback.h"

#include <filesystem>

#include "base/file_replace.h"
#include "install/src/update_task.h"

namespace kg::setup {

namespace fs = std::filesystem;

Rollback::Rollback(System& system) : system_(system), registry_text_(system.registry.save_text()) {}

void Rollback::note_path(const std::string& path) {
    for (const Noted& n : paths_)
        if (n.path == path) return;
    Noted noted{path, std::nullopt, false};
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (fs::is_directory(status)) {
        noted.folder = true;
        noted.bytes = std::string();
    } else if (fs::exists(status)) {
        auto bytes = read_file(path, ec);
        if (!bytes.ok()) return;  // cannot be put back; leave it as the run leaves it
        noted.bytes = std::move(*bytes);
    }
    paths_.push_back(std::move(noted));
}

void Rollback::note_task(const std::string& setup_path) {
    task_existed_ = update_task_exists(system_, update_task_name);
    task_setup_path_ = setup_path;
}

void Rollback::undo() {
    (void)system_.registry.load_text(registry_text_);
    // Newest notes first: a file inside a folder noted earlier.
    for (auto it = paths_.rbegin(); it != paths_.rend(); ++it) {
        std::error_code ec;
        if (!it->bytes) {
            fs::remove_all(it->path, ec);
        } else if (!it->folder) {
            (void)replace_file(it->path, *it->bytes);
        }
    }
    if (task_existed_) {
        const bool exists = update_task_exists(system_, update_task_name);
        if (exists && !*task_existed_) (void)delete_update_task(system_, update_task_name);
        if (!exists && *task_existed_)
            (void)create_user_update_task(system_, update_task_name, task_setup_path_,
                                          "Keeps Korvagraph for PowerPoint up to date for this user.");
    }
}

}  // namespace kg::setup
