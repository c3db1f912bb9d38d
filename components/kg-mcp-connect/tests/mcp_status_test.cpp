/*
 * Checks what is reported about AI clients against real files in a temporary profile. A table of
 * single-file cases writes one configuration text per row and compares the fields of
 * provider_status with it. The other tests use connect_provider to fill two files of one client,
 * create bare directories to make clients look installed, and rewrite the JSON record of connected
 * clients. Paths come from the code under test through the McpServerSpec of McpHome, so a test
 * sets its environment variables before it asks for them.
 */
#include <gtest/gtest.h>

#include "components/kg-mcp-connect/client_config.h"
#include "components/kg-mcp-connect/client_status.h"
#include "components/kg-mcp-connect/config_paths.h"
#include "components/kg-mcp-connect/tests/mcp_home.h"

namespace kg::mcp::test {
namespace {

struct StatusCase {
    const char* label;
    McpProvider provider;
    std::string file;  // the primary file's text, with "@" for the installed program; empty: none
    McpConnectionState state;
    // Compared as a prefix of the real note, because the note on invalid JSON goes on with the
    // parser's own detail.
    std::optional<std::string> note;  // "@" for the program, "#" for the file
    // True just in the connected rows: an entry of ours that is broken, or whose program is gone,
    // is reported as not found.
    bool entry_found;
    // Goes with the state: true for BrokenEntry and UpdateNeeded, false for Connected and
    // NotConnected.
    bool needs_attention;
};

// Puts the real paths in place of the markers. The search goes on behind the inserted text, so a
// path that itself holds the marker is not expanded again: "@" with the program "/a@b" gives
// "/a@b" and the loop ends.
std::string filled(std::string text, const std::string& program, const std::string& file) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + program.size()))
        text.replace(at, 1, program);
    for (auto at = text.find('#'); at != std::string::npos; at = text.find('#', at + file.size()))
        text.replace(at, 1, file);
    return text;
}

TEST(McpStatus, StatesAndNotesOfOneFile) {
    // Two rows mark the border of what counts as ours: /gone/kg-pptx-mcp.exe does not exist but
    // has the server program's file name, so it needs an update, while "#" makes the command the
    // configuration file itself, which exists but has another name, so the client is simply not
    // connected. The OpenCode rows cover entries under mcp.servers as well as directly under mcp.
    const StatusCase cases[] = {
        {"no file", McpProvider::Cursor, "", McpConnectionState::NotConnected, std::nullopt, false, false},
        {"connected", McpProvider::Cursor,
         R"({"mcpServers": {"korvagraph-powerpoint": {"type": "stdio", "command": "@", "args": []}}})",
         McpConnectionState::Connected, std::nullopt, true, false},
        {"Claude Code entry without a type", McpProvider::ClaudeCode,
         R"({"mcpServers": {"korvagraph-powerpoint": {"command": "@"}}})", McpConnectionState::BrokenEntry,
         "Korvagraph server type must be stdio.", false, true},
        {"arguments", McpProvider::ClaudeDesktop,
         R"({"mcpServers": {"korvagraph-powerpoint": {"command": "@", "args": ["-v"]}}})",
         McpConnectionState::BrokenEntry, "Korvagraph entry must have no arguments.", false, true},
        {"blank command", McpProvider::Antigravity, R"({"mcpServers": {"korvagraph-powerpoint": {"command": "  "}}})",
         McpConnectionState::BrokenEntry, "Korvagraph command is missing.", false, true},
        {"program gone", McpProvider::ClaudeDesktop,
         R"({"mcpServers": {"korvagraph-powerpoint": {"command": "/gone/kg-pptx-mcp.exe"}}})",
         McpConnectionState::UpdateNeeded, "Korvagraph binary was not found at /gone/kg-pptx-mcp.exe.", false, true},
        {"another program of that name is not ours", McpProvider::ClaudeDesktop,
         R"({"mcpServers": {"korvagraph-powerpoint": {"command": "#"}}})", McpConnectionState::NotConnected,
         std::nullopt, false, false},
        {"unreadable file", McpProvider::Cursor, "{", McpConnectionState::BrokenEntry,
         "Existing # is not valid JSON/JSONC: ", false, true},
        {"TOML connected", McpProvider::Codex, "[mcp_servers.korvagraph-powerpoint]\ncommand = \"@\"\n",
         McpConnectionState::Connected, std::nullopt, true, false},
        {"TOML inline entry with arguments", McpProvider::Codex,
         "mcp_servers = { korvagraph-powerpoint = { command = \"@\", args = [\"x\"] } }\n",
         McpConnectionState::BrokenEntry, "Korvagraph entry must have no arguments.", false, true},
        {"OpenCode type", McpProvider::OpenCode, R"({"mcp": {"servers": {"korvagraph-powerpoint": {"command": ["@"]}}}})",
         McpConnectionState::BrokenEntry, "OpenCode server type must be local.", false, true},
        {"OpenCode two elements", McpProvider::OpenCode,
         R"({"mcp": {"korvagraph-powerpoint": {"type": "local", "command": ["@", "-x"]}}})",
         McpConnectionState::BrokenEntry, "OpenCode command must be only the Korvagraph binary.", false, true},
        {"OpenCode old layout still connected", McpProvider::OpenCode,
         R"({"mcp": {"korvagraph-powerpoint": {"type": "local", "command": ["@"]}}})", McpConnectionState::Connected,
         std::nullopt, true, false},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new profile for each row, so that a file written for one client cannot make a later
        // row look connected or installed.
        McpHome home;
        const fs::path program = home.root() / "install" / "kg-pptx-mcp.exe";
        // The program has to exist; without it the connected rows would turn into the "was not
        // found" case. Its content does not matter here.
        write_text(program, "x");
        const McpServerSpec wanted = home.wanted(program.string());
        const std::string path = primary_config_path(wanted, c.provider);
        if (!c.file.empty()) write_text(path, filled(c.file, program.string(), path));
        const ProviderStatus status = provider_status(wanted, c.provider);
        EXPECT_EQ(status.state, c.state);
        // The path is expected even in the row without a file, where it names the place a connect
        // would write to.
        EXPECT_EQ(status.config_path, path);
        EXPECT_EQ(status.entry_found, c.entry_found);
        EXPECT_EQ(status.needs_attention, c.needs_attention);
        // Stops the test on a mismatch, since the next check dereferences status.note whenever the
        // row has one.
        ASSERT_EQ(status.note.has_value(), c.note.has_value());
        if (c.note) {
            EXPECT_EQ(status.note->rfind(filled(*c.note, program.string(), path), 0), 0u) << *status.note;
        }
        // The configuration file is the sole trace of a client in these profiles, so installed
        // follows whether the row wrote one.
        EXPECT_EQ(status.installed, !c.file.empty());
    }
}

TEST(McpStatus, SeveralFilesMovedProgramAndOtherServers) {
    McpHome home;
    const fs::path program = home.root() / "install" / "kg-pptx-mcp.exe";
    // Same file name in another directory, so entries naming it are still recognised as ours. It
    // is created too, as a missing program would bring a note and the check below expects none.
    const fs::path moved = home.root() / "old" / "kg-pptx-mcp.exe";
    write_text(program, "x");
    write_text(moved, "x");
    // Set before config_paths is called: with this variable Claude Code is expected to have two
    // files, and the rest of the test needs paths[1].
    home.env["CLAUDE_CONFIG_DIR"] = (home.root() / "cc").string();
    McpServerSpec wanted = home.wanted(program.string());
    const auto paths = config_paths(wanted, McpProvider::ClaudeCode);
    ASSERT_TRUE(connect_provider(wanted, McpProvider::ClaudeCode).ok());
    EXPECT_EQ(provider_status(wanted, McpProvider::ClaudeCode).state, McpConnectionState::Connected);
    EXPECT_EQ(count_own_entries(wanted, McpProvider::ClaudeCode).with_entry, 2);
    // The second file loses the entry: update needed, naming that file.
    write_text(paths[1], "{}");
    ProviderStatus status = provider_status(wanted, McpProvider::ClaudeCode);
    EXPECT_EQ(status.state, McpConnectionState::UpdateNeeded);
    EXPECT_EQ(status.note, "Not yet in " + paths[1] + ".");
    // The first file still holds the entry, so it counts as found although the second lacks it.
    EXPECT_TRUE(status.entry_found && status.needs_attention);
    // Entries naming an older copy of the program: update needed, no note.
    McpServerSpec older = wanted;
    // Only the command differs; the copied env function still reads from home, so this connect
    // reaches the same two files and also fills the one emptied above.
    older.command = moved.string();
    ASSERT_TRUE(connect_provider(older, McpProvider::ClaudeCode).ok());
    status = provider_status(wanted, McpProvider::ClaudeCode);
    EXPECT_EQ(status.state, McpConnectionState::UpdateNeeded);
    EXPECT_FALSE(status.note.has_value());
    // Returns the command that stands in the file, not the one in the spec passed in.
    EXPECT_EQ(own_entry_command(wanted, McpProvider::ClaudeCode, paths[0]), moved.string());
    // Only the key counts for other servers.
    write_text(paths[1], R"({"mcpServers": {"Korvagraph-Hub": 1}})");
    // The value 1 is no usable server entry, yet the key is enough; its case must match, as the
    // next check shows.
    EXPECT_TRUE(server_entry_present(wanted, McpProvider::ClaudeCode, "Korvagraph-Hub"));
    EXPECT_FALSE(server_entry_present(wanted, McpProvider::ClaudeCode, "korvagraph-hub"));
}

TEST(McpStatus, InstalledTests) {
    McpHome home;
    const fs::path local = home.root() / "local";
    const fs::path appdata = home.root() / "roaming";
    home.env["LOCALAPPDATA"] = local.string();
    home.env["APPDATA"] = appdata.string();
    const McpServerSpec wanted = home.wanted();
    // Both variables already point somewhere, but nothing exists there yet: a set variable alone
    // does not make a client installed.
    for (McpProvider p : all_providers) EXPECT_FALSE(provider_installed(wanted, p)) << provider_id(p);
    // Empty directories are enough for the four clients expected below; no configuration file is
    // written in this test.
    fs::create_directories(local / "Packages" / "OpenAI.Codex_2p2nqsd0c76g0");
    fs::create_directories(appdata / "Google" / "Antigravity");
    fs::create_directories(appdata / "Claude");
    fs::create_directories(home.home() / ".claude");
    EXPECT_TRUE(provider_installed(wanted, McpProvider::Codex));
    EXPECT_TRUE(provider_installed(wanted, McpProvider::Antigravity));
    EXPECT_TRUE(provider_installed(wanted, McpProvider::ClaudeDesktop));
    EXPECT_TRUE(provider_installed(wanted, McpProvider::ClaudeCode));
    // Nothing was created for these two, so the traces of the other clients must not count for
    // them.
    EXPECT_FALSE(provider_installed(wanted, McpProvider::Cursor));
    EXPECT_FALSE(provider_installed(wanted, McpProvider::OpenCode));
}

TEST(McpStatus, ConnectedClientsRecord) {
    McpHome home;
    const std::string record = (home.root() / "state" / "connected-ai-clients.json").string();
    EXPECT_TRUE(read_connected_clients(record).empty());
    write_text(record, R"(["cursor","cursor","unknown"])");
    // The repeated id collapses in the set, and an id that names no provider is skipped without
    // spoiling the rest.
    EXPECT_EQ(read_connected_clients(record), (std::set<McpProvider>{McpProvider::Cursor}));
    const auto before = fs::last_write_time(record);
    ASSERT_TRUE(update_connected_clients(record, McpProvider::Cursor, true).ok());
    EXPECT_EQ(slurp(record), R"(["cursor","cursor","unknown"])");  // unchanged set: nothing written
    // The time alone could miss a quick rewrite; the text check above would catch it, as a rewrite
    // would drop the duplicate and the unknown id.
    EXPECT_EQ(fs::last_write_time(record), before);
    ASSERT_TRUE(update_connected_clients(record, McpProvider::Codex, true).ok());
    ASSERT_TRUE(update_connected_clients(record, McpProvider::ClaudeDesktop, true).ok());
    // The first real change writes the whole set anew: "unknown" is gone, and the order is not
    // that of insertion, since codex was added before claude-desktop.
    EXPECT_EQ(slurp(record), R"(["claude-desktop","codex","cursor"])");
    ASSERT_TRUE(update_connected_clients(record, McpProvider::Cursor, false).ok());
    EXPECT_EQ(slurp(record), R"(["claude-desktop","codex"])");
    // Text after the array, an object, an element that is no string and an empty file each void
    // the whole record. In the third the valid "cursor" is lost as well, unlike beside an unknown
    // id.
    for (const char* bad : {"[\"cursor\"] x", "{\"a\": 1}", "[\"cursor\", 3]", ""}) {
        write_text(record, bad);
        EXPECT_TRUE(read_connected_clients(record).empty()) << bad;
    }
    // A record that never ends is read no further than a record's bound.
    EXPECT_TRUE(read_connected_clients("/dev/zero").empty());
}

}  // namespace
}  // namespace kg::mcp::test
