#include "components/kg-mcp-connect/mcp_provider.h"

#include <cstdlib>

namespace kg::mcp {

namespace {

struct ProviderNames {
    std::string_view id;
    std::string_view display;
};

constexpr ProviderNames names[] = {
    {"claude-desktop", "Claude Desktop"}, {"claude-code", "Claude Code"}, {"codex", "ChatGPT/Codex"},
    {"cursor", "Cursor"},                 {"opencode", "OpenCode"},       {"antigravity", "Antigravity"},
};

}  // namespace

Error config_failure(std::string message) { return Error{"mcp_config", std::move(message)}; }

std::string_view provider_id(McpProvider provider) { return names[static_cast<int>(provider)].id; }

std::string_view provider_display_name(McpProvider provider) { return names[static_cast<int>(provider)].display; }

Result<McpProvider> provider_from_id(std::string_view id) {
    for (McpProvider p : all_providers)
        if (provider_id(p) == id) return p;
    return Error{"unknown_provider", "Unknown MCP provider: " + std::string(id)};
}

bool uses_toml(McpProvider provider) { return provider == McpProvider::Codex; }

bool uses_stdio_type(McpProvider provider) {
    return provider == McpProvider::ClaudeCode || provider == McpProvider::Cursor;
}

}  // namespace kg::mcp
