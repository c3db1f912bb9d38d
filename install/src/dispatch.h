// The installer's command line: one command per run, a failure reported as
// one line on standard error, exit status 0 or 1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "install/src/setup_system.h"
#include "install/src/update_lock.h"

namespace kg::setup {

struct CommandLine {
    std::string command = "install";
    bool has_command = false;
    std::optional<std::string> argument;
    bool quiet = false;
    bool machine = false;
    bool if_due = false;
    bool now = false;
    std::optional<std::string> feed;
    std::optional<int> client;  // index into mcp_client_ids
};

inline constexpr std::string_view mcp_client_ids[] = {"claude-desktop", "claude-code", "codex",
                                                      "cursor",         "opencode",    "antigravity"};

// The parsed command line, or the message of its first bad argument.
Result<CommandLine> parse_command_line(const std::vector<std::string>& args);
// Whether the command changes an installation, and which: such a run holds
// that installation's lock from its read of the registry to its write
// (`take_install_lock`). Status, version, the AI clients' registrations and
// the per-machine task change none.
std::optional<InstallLockNeed> install_lock_need(const CommandLine& line);
// Runs one command; the exit status.
int run_setup(System& system, const std::vector<std::string>& args);

}  // namespace kg::setup
