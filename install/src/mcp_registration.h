// Writing and removing the MCP server's entry in AI clients' configuration.
#pragma once

#include <optional>

#include "base/result.h"
#include "install/src/setup_system.h"

namespace kg::setup {

Result<void> register_mcp(System& system, bool quiet, std::optional<int> client);
Result<void> unregister_mcp(System& system, bool quiet);

}  // namespace kg::setup
