// The six desktop AI clients that the system's MCP server can be registered
// with, and what is registered with them.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/env_lookup.h"
#include "base/result.h"

namespace kg::mcp {

// The index is the key of every client table and fixes the order of ids in
// the connected-clients record.
enum class McpProvider { ClaudeDesktop = 0, ClaudeCode = 1, Codex = 2, Cursor = 3, OpenCode = 4, Antigravity = 5 };

inline constexpr std::array<McpProvider, 6> all_providers{McpProvider::ClaudeDesktop, McpProvider::ClaudeCode,
                                                          McpProvider::Codex,         McpProvider::Cursor,
                                                          McpProvider::OpenCode,      McpProvider::Antigravity};

// A failure with the text shown to the user.
Error config_failure(std::string message);

std::string_view provider_id(McpProvider provider);
std::string_view provider_display_name(McpProvider provider);
// Exact, case-sensitive ids; any other text fails with
// "Unknown MCP provider: <text>".
Result<McpProvider> provider_from_id(std::string_view id);

// The three formats of the clients' files.
bool uses_toml(McpProvider provider);          // ChatGPT/Codex
bool uses_stdio_type(McpProvider provider);    // Claude Code, Cursor

struct McpServerSpec {
    std::string server_file_name = "kg-pptx-mcp.exe";
    std::string server_name = "korvagraph-powerpoint";
    std::string product = "Korvagraph";
    std::string label = "Korvagraph for PowerPoint";
    std::string home;     // the user's profile folder
    std::string command;  // the program path written into entries
    EnvLookup env = process_env();
};

}  // namespace kg::mcp
