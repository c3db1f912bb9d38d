// What an install or an uninstall must put back when one of its steps
// fails: the registry as it was before the run, and the files and folders
// the run created or replaced. Each run notes what it is about to change;
// `undo` restores it, `keep` forgets it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "install/src/setup_system.h"

namespace kg::setup {

class Rollback {
public:
    explicit Rollback(System& system);
    // Before the run changes the path: a file's bytes are kept, and a path
    // that does not exist yet is removed (with everything below it) by undo.
    void note_path(const std::string& path);
    // The update task existed before the run (undo deletes one the run made,
    // and makes it again when the run deleted it).
    void note_task(const std::string& setup_path);
    void undo();

private:
    struct Noted {
        std::string path;
        std::optional<std::string> bytes;  // none: did not exist
        bool folder = false;
    };
    System& system_;
    std::string registry_text_;
    std::vector<Noted> paths_;
    std::optional<bool> task_existed_;
    std::string task_setup_path_;
};

}  // namespace kg::setup
