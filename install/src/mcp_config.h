// AI clients' MCP configuration files as the installer edits them: which
// files each client reads, whether it is present on this PC, and writing,
// finding and removing the entry that starts the MCP server program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "install/src/setup_system.h"

namespace kg::setup {

enum class McpProvider { ClaudeDesktop, ClaudeCode, Codex, Cursor, OpenCode, Antigravity };

struct McpConnectContext {
    std::string home;
    std::string entry_name;
    std::string product_word;
    std::string command;
    std::string server_file_name = "kg-pptx-mcp.exe";
    std::string title;
};

struct McpClientStatus {
    enum class State { Connected, NotConnected, NeedsUpdate, Broken } state = State::NotConnected;
    bool detected = false;
    bool has_entry = false;
    std::string note;
};

Result<std::string> user_profile_folder(const System& system);
McpConnectContext mcp_connect_context(const std::string& home, const std::string& server_path,
                                      const std::string& entry_name, const std::string& product_word);
std::vector<std::string> mcp_client_config_files(const System& system, McpProvider client, const std::string& home);
McpClientStatus mcp_client_status(const System& system, const McpConnectContext& context, McpProvider client);
Result<void> connect_mcp_client(const System& system, const McpConnectContext& context, McpProvider client);
bool has_mcp_entry(const System& system, const McpConnectContext& context, McpProvider client,
                   const std::string& entry_name);
Result<void> disconnect_mcp_client(const System& system, const McpConnectContext& context, McpProvider client);

// The same edits on one configuration file's text (none: no file), the path
// only for messages. The entry: none, or whether it is the wanted one. The
// text after disconnecting: none when nothing changed.
Result<std::optional<bool>> config_entry_state(const std::optional<std::string>& text, McpProvider client,
                                               const McpConnectContext& context, const std::string& name,
                                               const std::string& path);
Result<std::string> connected_config_text(const std::optional<std::string>& text, McpProvider client,
                                          const McpConnectContext& context, const std::string& path);
Result<std::optional<std::string>> disconnected_config_text(const std::string& text, McpProvider client,
                                                            const McpConnectContext& context, const std::string& path);

}  // namespace kg::setup
