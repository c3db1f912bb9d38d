#include "install/src/mcp_registration.h"

#include "install/src/locations.h"
#include "install/src/mcp_config.h"

namespace kg::setup {

namespace {

struct ClientText {
    McpProvider client;
    std::string_view name;
    std::string_view hint;
};

constexpr ClientText clients[] = {
    {McpProvider::ClaudeDesktop, "Claude Desktop", "Quit Claude Desktop fully and reopen it."},
    {McpProvider::ClaudeCode, "Claude Code", "Restart Claude Code or run /reload-plugins"},
    {McpProvider::Codex, "ChatGPT/Codex", "Restart ChatGPT or Codex, then start a new Codex task."},
    {McpProvider::Cursor, "Cursor", "Restart Cursor (or refresh MCP)."},
    {McpProvider::OpenCode, "OpenCode", "Restart OpenCode to load the new server."},
    {McpProvider::Antigravity, "Antigravity", "Restart Antigravity or start a new conversation."},
};

constexpr std::string_view entry_name = "korvagraph-powerpoint";

Result<McpConnectContext> mcp_registration_context(const System& system, const std::string& server) {
    auto home = user_profile_folder(system);
    if (!home.ok()) return home.error();
    return mcp_connect_context(*home, server, ascii_lower(product_word) + "-powerpoint", std::string(product_word));
}

}  // namespace

Result<void> register_mcp(System& system, bool quiet, std::optional<int> client) {
    auto server = mcp_server_path(system);
    if (!server.ok()) return server.error();
    if (!is_file(*server)) return failure(*server + " is not installed; run setup first");
    auto context = mcp_registration_context(system, *server);
    if (!context.ok()) return context.error();
    for (int k = 0; k < 6; ++k) {
        if (client && *client != k) continue;
        const ClientText& c = clients[k];
        const std::string name(c.name);
        const McpClientStatus status = mcp_client_status(system, *context, c.client);
        if (!client && !status.detected) {
            say(system, quiet, name + ": skipped (not found)");
            continue;
        }
        if (status.state == McpClientStatus::State::Connected) {
            say(system, quiet, name + ": already set up");
            continue;
        }
        auto connected = connect_mcp_client(system, *context, c.client);
        if (connected.ok()) say(system, quiet, name + ": added korvagraph-powerpoint (" + std::string(c.hint) + ")");
        else if (!client) say(system, quiet, name + ": skipped (" + connected.error().message + ")");
        else return failure(name + ": " + connected.error().message);
    }
    return {};
}

Result<void> unregister_mcp(System& system, bool quiet) {
    auto server = mcp_server_path(system);
    if (!server.ok()) return server.error();
    auto context = mcp_registration_context(system, *server);
    if (!context.ok()) return context.error();
    for (const ClientText& c : clients) {
        const std::string name(c.name);
        if (!has_mcp_entry(system, *context, c.client, std::string(entry_name))) continue;
        auto removed = disconnect_mcp_client(system, *context, c.client);
        if (!removed.ok()) say(system, quiet, name + ": not changed (" + removed.error().message + ")");
        else if (has_mcp_entry(system, *context, c.client, std::string(entry_name)))
            say(system, quiet, name + ": not changed (korvagraph-powerpoint there runs another program)");
        else say(system, quiet, name + ": removed korvagraph-powerpoint");
    }
    return {};
}

}  // namespace kg::setup
