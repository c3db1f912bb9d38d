// AI clients' configuration files as users leave them: Codex's TOML and the
// JSON5 of the others, read for the MCP server's entry, the entry written
// and removed again. A written entry must read back as the system's own,
// and removing it must leave none.
#include <string>

#include "components/kg-mcp-connect/client_config.h"
#include "components/kg-mcp-connect/client_status.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(mcp_config) {
    using namespace kg::mcp;
    const std::string text(reinterpret_cast<const char*>(data), size);
    McpServerSpec wanted;
    wanted.home = "/home/u";
    wanted.command = "/home/u/.local/share/Korvagraph/PowerPoint add-in/kg-pptx-mcp.exe";
    wanted.env = [](std::string_view) { return std::optional<std::string>(); };
    for (McpProvider client : {McpProvider::Codex, McpProvider::Cursor, McpProvider::OpenCode}) {
        if (auto value = config_value_from_text(client, text, "config"); value.ok())
            (void)own_entry_command_in(*value, wanted, client);
        auto connected = edited_config_text(client, text, wanted, "config", true);
        if (!connected.ok()) continue;
        auto value = config_value_from_text(client, *connected, "config");
        KG_FUZZ_EXPECT(value.ok() && own_entry_command_in(*value, wanted, client) == wanted.command);
        auto removed = edited_config_text(client, *connected, wanted, "config", false);
        KG_FUZZ_EXPECT(removed.ok());
        auto after = config_value_from_text(client, *removed, "config");
        KG_FUZZ_EXPECT(after.ok() && !own_entry_command_in(*after, wanted, client));
    }
    return 0;
}
