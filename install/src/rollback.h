// What an install or an uninstall must put back when one of its steps
// fails: the registry as it was before the run, and the files and folders
// the run created or replaced. Each run notes what it is about to change;
// `undo` restores it, `keep` forgets it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "install/src/setup_system.h"

namespace kg::setup {

class Rollback {
public:
    explicit Rollback(System& system);
    // The copies kept beside the noted files go (undo puts them back first).
    ~Rollback();
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;
    // Before the run changes the path: a file is copied beside itself (a
    // piece at a time: a program file may be hundreds of megabytes), and a
    // path that does not exist yet is removed (with everything below it) by
    // undo, and a link is made again as the link it was. What runs ended
    // part way left beside the path (kept copies, temporary files) goes.
    void note_path(const std::string& path);
    // The update task existed before the run (undo deletes one the run made,
    // and makes it again when the run deleted it).
    void note_task(const std::string& setup_path);
    void undo();

private:
    struct Noted {
        std::string path;
        bool existed = false;
        bool folder = false;
        std::string kept;  // a file's copy beside it
        std::optional<std::filesystem::path> link;  // what a link named
    };
    System& system_;
    // None when the registry was already past what its file holds (it cannot
    // have come from that file); undo then leaves the registry as it is.
    std::optional<std::string> registry_text_;
    std::vector<Noted> paths_;
    std::optional<bool> task_existed_;
    std::string task_setup_path_;
};

}  // namespace kg::setup
