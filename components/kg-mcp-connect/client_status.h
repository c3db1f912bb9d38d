// Whether each AI client is installed and connected to the system's MCP
// server, worked out from its configuration files, and the record of the
// clients the user connected through the add-in.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <variant>

#include "base/json.h"
#include "components/kg-mcp-connect/mcp_provider.h"

namespace kg::mcp {

enum class McpConnectionState { Connected = 0, NotConnected = 1, UpdateNeeded = 2, BrokenEntry = 3 };

struct ProviderStatus {
    std::string config_path;
    std::optional<std::string> note;
    bool installed = false;
    bool entry_found = false;
    bool needs_attention = false;
    McpConnectionState state = McpConnectionState::NotConnected;
    McpProvider provider = McpProvider::ClaudeDesktop;
};

struct EntryProblem {
    std::string text;
    bool update_needed = false;
};

ProviderStatus provider_status(const McpServerSpec& wanted, McpProvider provider);
bool provider_installed(const McpServerSpec& wanted, McpProvider provider);
// Nothing, a problem of the entry, or a read failure (the error).
Result<std::optional<EntryProblem>> entry_problem(const McpServerSpec& wanted, McpProvider provider,
                                                  const std::string& path);
Result<bool> has_own_entry(const McpServerSpec& wanted, McpProvider provider, const std::string& path);
std::optional<std::string> own_entry_command(const McpServerSpec& wanted, McpProvider provider, const std::string& path);

// The command of the own entry in one file's value (for OpenCode the first
// element of its command), or none.
std::optional<std::string> own_entry_command_in(const Json& config, const McpServerSpec& wanted, McpProvider provider);

struct EntryCount {
    int with_entry = 0;
    int candidates = 0;
};
EntryCount count_own_entries(const McpServerSpec& wanted, McpProvider provider);
// Whether one file's value holds an entry named `server_name` where the
// client keeps entries (for OpenCode under "mcp" or "mcp"."servers"),
// whatever its content.
bool server_entry_in(const Json& config, const McpServerSpec& wanted, McpProvider provider);
// Whether any readable candidate file holds an entry of that name, whatever
// its content.
bool server_entry_present(const McpServerSpec& wanted, McpProvider provider, const std::string& name);

std::set<McpProvider> read_connected_clients(const std::string& record_path);
Result<void> update_connected_clients(const std::string& record_path, McpProvider provider, bool connected);

}  // namespace kg::mcp
