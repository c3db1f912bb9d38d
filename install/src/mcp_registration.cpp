#include "install/src/mcp_registration.h"

#include "components/kg-mcp-connect/client_config.h"
#include "components/kg-mcp-connect/client_status.h"
#include "components/kg-mcp-connect/config_paths.h"
#include "base/unicode_text.h"
#include "install/src/locations.h"

namespace kg::setup {

namespace {

using mcp::McpProvider;

// The restart hint shown after an entry was added, by client.
constexpr std::string_view restart_hints[] = {
    "Quit Claude Desktop fully and reopen it.",
    "Restart Claude Code or run /reload-plugins",
    "Restart ChatGPT or Codex, then start a new Codex task.",
    "Restart Cursor (or refresh MCP).",
    "Restart OpenCode to load the new server.",
    "Restart Antigravity or start a new conversation.",
};

constexpr std::string_view entry_name = "korvagraph-powerpoint";

Result<mcp::McpServerSpec> mcp_registration_context(const System& system, const std::string& server) {
    // HOME stands for the profile folder where USERPROFILE is not set (Linux).
    auto home = system.env("USERPROFILE");
    if (!home) home = system.env("HOME");
    if (!home) return failure("USERPROFILE is not set");
    mcp::McpServerSpec wanted;
    wanted.home = *home;
    wanted.command = mcp::config_command_path(server);
    wanted.server_name = ascii_lower(product_word) + "-powerpoint";
    wanted.product = std::string(product_word);
    wanted.label = wanted.product + " for PowerPoint";
    wanted.env = system.env;
    return wanted;
}

}  // namespace

Result<void> register_mcp(System& system, bool quiet, std::optional<int> client) {
    auto server = mcp_server_path(system);
    if (!server.ok()) return server.error();
    if (!is_file(*server)) return failure(*server + " is not installed; run setup first");
    auto wanted = mcp_registration_context(system, *server);
    if (!wanted.ok()) return wanted.error();
    for (McpProvider provider : mcp::all_providers) {
        const int k = static_cast<int>(provider);
        if (client && *client != k) continue;
        const std::string name(mcp::provider_display_name(provider));
        if (!client && !mcp::provider_installed(*wanted, provider)) {
            say(system, quiet, name + ": skipped (not found)");
            continue;
        }
        if (mcp::provider_status(*wanted, provider).state == mcp::McpConnectionState::Connected) {
            say(system, quiet, name + ": already set up");
            continue;
        }
        auto connected = mcp::connect_provider(*wanted, provider);
        if (connected.ok())
            say(system, quiet, name + ": added " + wanted->server_name + " (" + std::string(restart_hints[k]) + ")");
        else if (!client) say(system, quiet, name + ": skipped (" + connected.error().message + ")");
        else return failure(name + ": " + connected.error().message);
    }
    return {};
}

Result<void> unregister_mcp(System& system, bool quiet) {
    auto server = mcp_server_path(system);
    if (!server.ok()) return server.error();
    auto wanted = mcp_registration_context(system, *server);
    if (!wanted.ok()) return wanted.error();
    const std::string entry(entry_name);
    for (McpProvider provider : mcp::all_providers) {
        const std::string name(mcp::provider_display_name(provider));
        if (!mcp::server_entry_present(*wanted, provider, entry)) continue;
        auto removed = mcp::disconnect_provider(*wanted, provider);
        if (!removed.ok()) say(system, quiet, name + ": not changed (" + removed.error().message + ")");
        else if (mcp::server_entry_present(*wanted, provider, entry))
            say(system, quiet, name + ": not changed (" + entry + " there runs another program)");
        else say(system, quiet, name + ": removed " + entry);
    }
    return {};
}

}  // namespace kg::setup
