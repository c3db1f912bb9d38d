// AI clients' configuration files as users leave them: Codex's TOML and the
// JSON of the others, read for the MCP server's entry, the entry written
// and removed again. A written entry must read back as the wanted one, and
// removing it must leave none.
#include <string>

#include "fuzz/fuzz_target.h"
#include "install/src/mcp_config.h"

KG_FUZZ_TARGET(mcp_config) {
    using namespace kg::setup;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const McpConnectContext context =
        mcp_connect_context("/home/u", "/home/u/.local/share/Korvagraph/PowerPoint add-in/kg-pptx-mcp.exe",
                            "korvagraph-powerpoint", "Korvagraph");
    for (McpProvider client : {McpProvider::Codex, McpProvider::Cursor, McpProvider::OpenCode}) {
        (void)config_entry_state(text, client, context, context.entry_name, "config");
        auto connected = connected_config_text(text, client, context, "config");
        if (!connected.ok()) continue;
        auto state = config_entry_state(*connected, client, context, context.entry_name, "config");
        KG_FUZZ_EXPECT(state.ok() && *state && **state);
        auto removed = disconnected_config_text(*connected, client, context, "config");
        KG_FUZZ_EXPECT(removed.ok() && *removed);
        auto after = config_entry_state(**removed, client, context, context.entry_name, "config");
        KG_FUZZ_EXPECT(after.ok() && !*after);
    }
    return 0;
}
