// AI clients' configuration files as users leave them: Codex's TOML and the
// JSON5 of the others, read for the MCP server's entry, the entry written
// and removed again. A written entry must read back as the system's own,
// and removing it must leave none. Then the same text as the client's file
// in a profile folder of this process: connected and disconnected as the
// installer does it, the disconnect must put a file that held nothing of the
// server's name back byte for byte and take the kept copy away.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "components/kg-mcp-connect/client_config.h"
#include "components/kg-mcp-connect/client_status.h"
#include "components/kg-mcp-connect/config_paths.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/process_folder.h"

namespace {

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the text may name the server: its name, or an escape that could
// spell it in a key.
bool may_name_server(const std::string& text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower.find("korvagraph") != std::string::npos || lower.find("\\u") != std::string::npos ||
           lower.find("\\x") != std::string::npos;
}

// The file road: the text written where the client keeps it, connected,
// disconnected.
void connect_and_disconnect(kg::mcp::McpProvider client, const std::string& text, kg::mcp::McpServerSpec wanted) {
    using namespace kg::mcp;
    // A profile folder of this process's own (only this user may enter it, as
    // the kept copy asks).
    static const kg::fuzz::ProcessFolder profile("kg-fuzz-mcp");
    wanted.home = (profile.path() / "home").string();
    std::error_code ignored;
    std::filesystem::remove_all(wanted.home, ignored);
    const std::string path = primary_config_path(wanted, client);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    for (std::filesystem::path folder = std::filesystem::path(path).parent_path();
         folder.string().size() >= wanted.home.size(); folder = folder.parent_path())
        ::chmod(folder.c_str(), 0700);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return;
    }
    ::chmod(path.c_str(), 0600);
    if (!connect_provider(wanted, client).ok()) return;
    const std::string connected = file_text(path);
    auto disconnected = disconnect_provider(wanted, client);
    KG_FUZZ_EXPECT(disconnected.ok());
    const std::string after = file_text(path);
    if (auto value = config_value_from_text(client, after, path); value.ok())
        KG_FUZZ_EXPECT(!own_entry_command_in(*value, wanted, client));
    if (connected != text && !may_name_server(text)) {
        KG_FUZZ_EXPECT(after == text);
        KG_FUZZ_EXPECT(!std::filesystem::exists(path + ".korvagraph-backup"));
    }
}

}  // namespace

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
        connect_and_disconnect(client, text, wanted);
    }
    return 0;
}
