// The state of the current user's install, one fact a line.
#pragma once

#include "base/result.h"
#include "install/src/setup_system.h"

namespace kg::setup {

Result<void> status(System& system, bool quiet);

}  // namespace kg::setup
