// The steps of `install` and `activate` that make a build folder the
// current user's add-in and brings everything around it in line.
#pragma once

#include <string>

#include "base/result.h"
#include "install/src/rollback.h"
#include "install/src/setup_system.h"

namespace kg::setup {

inline constexpr std::string_view user_task_description = "Keeps Korvagraph for PowerPoint up to date for this user.";

Result<void> finish_install(System& system, Rollback& rollback, bool quiet, const std::string& install_folder,
                            const std::string& setup_path, const std::string& build_tag, bool activating);
bool powerpoint_is_running(const System& system);

}  // namespace kg::setup
