#include "install/src/rollback.h"

#include <filesystem>

#include "base/file_replace.h"
#include "install/src/locations.h"
#include "install/src/update_task.h"

namespace kg::setup {

namespace fs = std::filesystem;

Rollback::Rollback(System& system) : system_(system) {
    if (auto text = system.registry.save_text(); text.ok()) registry_text_ = std::move(*text);
}

Rollback::~Rollback() {
    for (const Noted& n : paths_) {
        std::error_code ec;
        if (!n.kept.empty()) fs::remove(n.kept, ec);
    }
}

void Rollback::note_path(const std::string& path) {
    for (const Noted& n : paths_)
        if (n.path == path) return;
    delete_copies_of_ended_runs(path, system_.pid);
    Noted noted{path, false, false, {}, {}};
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (fs::is_symlink(status)) {
        // A link is put back as the link it was (the run replaces it, never
        // writes through it).
        noted.existed = true;
        noted.link = fs::read_symlink(path, ec);
        if (ec) return;
    } else if (fs::is_directory(status)) {
        noted.existed = true;
        noted.folder = true;
    } else if (fs::exists(status)) {
        noted.existed = true;
        noted.kept = path + ".rollback-" + std::to_string(system_.pid);
        int e = 0;
        if (!copy_file_replacing(path, noted.kept, e, run_temp_tag(system_.pid)).ok()) {
            fs::remove(noted.kept, ec);
            return;  // cannot be put back; leave it as the run leaves it
        }
    }
    paths_.push_back(std::move(noted));
}

void Rollback::note_task(const std::string& setup_path) {
    task_existed_ = update_task_exists(system_, update_task_name);
    task_setup_path_ = setup_path;
}

void Rollback::undo() {
    if (registry_text_) (void)system_.registry.load_text(*registry_text_);
    // Newest notes first: a file inside a folder noted earlier.
    for (auto it = paths_.rbegin(); it != paths_.rend(); ++it) {
        std::error_code ec;
        if (!it->existed) {
            fs::remove_all(it->path, ec);
        } else if (it->link) {
            if (!fs::is_symlink(fs::symlink_status(it->path, ec)) || fs::read_symlink(it->path, ec) != *it->link) {
                fs::remove(it->path, ec);
                fs::create_symlink(*it->link, it->path, ec);
            }
        } else if (!it->folder) {
            // The copy goes back in one rename; where that cannot be (the
            // old file is gone from a busy folder), it is copied back.
            fs::rename(it->kept, it->path, ec);
            int e = 0;
            if (ec) (void)copy_file_replacing(it->kept, it->path, e, run_temp_tag(system_.pid));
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
