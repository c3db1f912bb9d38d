// The end of an update run: a download folder, the update check, the run of
// the checked installer, and the run's outcome.
#pragma once

#include <string>
#include <vector>

#include "install/src/setup_system.h"

namespace kg::setup {

struct UpdateOutcome {
    bool is_failure = false;
    std::string text;
};

enum class UpdateScope { User, Machine };

UpdateOutcome download_and_install_update(System& system, UpdateScope scope, const std::string& feed_url,
                                          const std::string& current_version,
                                          const std::vector<std::string>& skipped_versions,
                                          const std::string& install_folder);
// An exit code in decimal, or "0x" and lower-case hexadecimal from 0x80000000 on.
std::string exit_code_text(std::uint32_t code);

}  // namespace kg::setup
