// Removal of the current user's install: the update task, Office's records,
// the registration, the Apps entry, the settings and the install folder.
#pragma once

#include <string>

#include "base/result.h"
#include "install/src/setup_system.h"

namespace kg::setup {

struct SignInCleanup {
    std::string key;    // Software\Microsoft\Windows\CurrentVersion\RunOnce
    std::string name;   // "Korvagraph.PptAddin cleanup"
    std::string value;  // the command that removes the install folder
};

SignInCleanup sign_in_cleanup_entry(const std::string& install_folder);
Result<void> remove_registration(System& system);
Result<void> uninstall_for_user(System& system, bool quiet);

}  // namespace kg::setup
