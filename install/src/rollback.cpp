#include "install/src/rollback.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/file_replace.h"
#include "install/src/locations.h"
#include "install/src/update_task.h"
#include "platform/process/process.h"

namespace kg::setup {

namespace fs = std::filesystem;

namespace {

// The digits of a process id at the start of `text`, and where they end.
std::optional<std::uint32_t> leading_pid(std::string_view text, std::size_t& end) {
    std::uint32_t pid = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || at == text.data()) return std::nullopt;
    end = static_cast<std::size_t>(at - text.data());
    return pid;
}

// What a run ended part way (killed, or the machine went down) left beside
// a file and never got to remove: the copy it kept to put the file back,
// "<name>.rollback-<pid>", the temporary file such a copy was written
// through, ".<name>.rollback-<pid>.….tmp", and the temporary file of its own
// write of the file, ".<name>.run-<pid>.….tmp". Only those of a process no
// longer running go; a run going on beside this one keeps its own.
void delete_copies_of_ended_runs(const std::string& path, std::uint32_t own_pid) {
    const fs::path file(path);
    const std::string kept = file.filename().string() + ".rollback-";
    const std::string temporaries[] = {"." + kept, "." + file.filename().string() + ".run-"};
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string_view rest;
        bool whole = true;  // the id ends the name
        if (name.starts_with(kept)) {
            rest = std::string_view(name).substr(kept.size());
        } else if (const auto* t = std::find_if(std::begin(temporaries), std::end(temporaries),
                                                [&](const std::string& p) { return name.starts_with(p); });
                   t != std::end(temporaries) && name.ends_with(".tmp")) {
            rest = std::string_view(name).substr(t->size());
            whole = false;
        } else {
            continue;
        }
        std::size_t digits = 0;
        const auto pid = leading_pid(rest, digits);
        if (!pid || *pid == own_pid || platform::process_running(*pid)) continue;
        if (whole ? digits != rest.size() : rest.substr(digits, 1) != ".") continue;
        std::error_code ignored;
        if (fs::is_regular_file(it->symlink_status(ignored))) fs::remove(it->path(), ignored);
    }
}

}  // namespace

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
