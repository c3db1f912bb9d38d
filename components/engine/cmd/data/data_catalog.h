// The data module's catalog: its commands in menu order, each bound to its
// routine once that is built. Only the assembly (cmd/assembly/) includes it.
#pragma once

#include <vector>

#include "components/engine/lib/registry.h"

namespace kg::sheet {

std::vector<CommandSpec> data_command_catalog();

}  // namespace kg::sheet
