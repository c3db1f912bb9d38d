#include "install/src/mcp_registration.h"

namespace kg::setup {

// The AI clients' configuration services are not part of this build yet.
Result<void> register_mcp(System&, bool, std::optional<int>) {
    return failure("register-mcp is not available in this build");
}

Result<void> unregister_mcp(System&, bool) { return failure("unregister-mcp is not available in this build"); }

}  // namespace kg::setup
