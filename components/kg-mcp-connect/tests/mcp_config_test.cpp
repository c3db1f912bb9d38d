#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/json.h"
#include "components/kg-mcp-connect/client_config.h"
#include "components/kg-mcp-connect/config_paths.h"
#include "components/kg-mcp-connect/json5_read.h"
#include "components/kg-mcp-connect/tests/mcp_home.h"

namespace kg::mcp::test {
namespace {

constexpr const char* kCommand = "/opt/korvagraph/kg-pptx-mcp.exe";
const std::string kKeptMarker =
    "Kept by Korvagraph before it changed the file beside this one; that file as it was follows this line.\n";

// One configuration file before and after an edit.
struct EditCase {
    const char* label;
    McpProvider provider;
    bool connect;
    std::string before;  // empty: no file
    std::string after;   // the file's text afterwards
    std::string outcome; // success text with "@" for the path, or the failure text's start
    bool succeeds = true;
    bool keeps_copy = false;  // the file as it was kept beside it
};

std::string at_path(std::string text, const std::string& path) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size()))
        text.replace(at, 1, path);
    return text;
}

TEST(McpConfigEdits, ConnectAndDisconnectGiveTheseFiles) {
    const std::string codex = fixture("codex_config.toml");
    const std::string codex_own = fixture("codex_own_entry.toml");
    const std::string cursor = fixture("cursor_hand_written.jsonc");
    const EditCase cases[] = {
        {"new Claude Desktop file", McpProvider::ClaudeDesktop, true, "",
         "{\n  \"mcpServers\": {\n    \"korvagraph-powerpoint\": {\n      \"args\": [],\n      \"command\": "
         "\"/opt/korvagraph/kg-pptx-mcp.exe\"\n    }\n  }\n}\n",
         "Connected Claude Desktop to @"},
        {"white space only counts as empty", McpProvider::Antigravity, true, " \n\t\n",
         "{\n  \"mcpServers\": {\n    \"korvagraph-powerpoint\": {\n      \"args\": [],\n      \"command\": "
         "\"/opt/korvagraph/kg-pptx-mcp.exe\"\n    }\n  }\n}\n",
         "Connected Antigravity to @", true, true},
        {"hand-written JSONC, foreign entry replaced", McpProvider::Cursor, true, cursor,
         "{\n  \"mcpServers\": {\n    \"korvagraph-powerpoint\": {\n      \"args\": [],\n      \"command\": "
         "\"/opt/korvagraph/kg-pptx-mcp.exe\",\n      \"type\": \"stdio\"\n    },\n    \"other\": {\n      \"args\": [\n"
         "        \"server.js\"\n      ],\n      \"command\": \"node\"\n    }\n  },\n  \"retries\": 16,\n  \"theme\": \"dark\"\n}\n",
         "Connected Cursor to @"},
        // Nothing of ours to take out: the file is not rewritten (its
        // comments and layout stay) and no copy is made.
        {"a foreign entry stays on disconnect", McpProvider::Cursor, false, cursor, cursor,
         "Removed Korvagraph for PowerPoint from @"},
        {"a file without entries stays on disconnect", McpProvider::Antigravity, false, "// none yet\n{}\n",
         "// none yet\n{}\n", "Removed Korvagraph for PowerPoint from @"},
        {"own entry removed, an empty table gained", McpProvider::ClaudeCode, false,
         "{\"a\": 1, \"mcpServers\": {\"korvagraph-powerpoint\": {\"command\": \"C:\\\\K\\\\KG-PPTX-MCP.EXE\"}}}",
         "{\n  \"a\": 1,\n  \"mcpServers\": {}\n}\n", "Removed Korvagraph for PowerPoint from @"},
        {"OpenCode moves an old own entry under servers", McpProvider::OpenCode, true,
         fixture("opencode_old_layout.json"),
         "{\n  \"$schema\": \"https://opencode.ai/config.json\",\n  \"mcp\": {\n    \"search\": {\n      \"type\": \"remote\",\n"
         "      \"url\": \"https://example.com/mcp\"\n    },\n    \"servers\": {\n      \"korvagraph-powerpoint\": {\n"
         "        \"command\": [\n          \"/opt/korvagraph/kg-pptx-mcp.exe\"\n        ],\n        \"type\": \"local\"\n"
         "      }\n    }\n  }\n}\n",
         "Connected OpenCode to @"},
        {"TOML: a foreign entry keeps its other keys and the comments stay", McpProvider::Codex, true, codex,
         "# ChatGPT/Codex settings\nmodel = \"gpt-5\"\n\n[mcp_servers.docs]\ncommand = \"docs-server\"   # another server\n"
         "args = [\"--port\", \"9\"]\n\n[mcp_servers.korvagraph-powerpoint]\nargs = []\n"
         "command = \"/opt/korvagraph/kg-pptx-mcp.exe\"\nenv = { KEY = \"1\" }\n\n[profiles.fast]\nmodel = \"mini\"\n",
         "Connected ChatGPT/Codex to @"},
        {"TOML: an own entry becomes a fresh table", McpProvider::Codex, true, codex_own,
         "# ChatGPT/Codex settings\n[mcp_servers.docs]\ncommand = \"docs-server\"\n\n"
         "[mcp_servers.korvagraph-powerpoint]\ncommand = \"/opt/korvagraph/kg-pptx-mcp.exe\"\nargs = []\n",
         "Connected ChatGPT/Codex to @"},
        {"TOML: disconnect removes the own table and its sub-tables", McpProvider::Codex, false, codex_own,
         "# ChatGPT/Codex settings\n[mcp_servers.docs]\ncommand = \"docs-server\"\n",
         "Removed Korvagraph for PowerPoint from @"},
        {"TOML: a foreign entry stays on disconnect", McpProvider::Codex, false, codex, codex,
         "Removed Korvagraph for PowerPoint from @"},
        {"TOML: an entry only its env table made gains its own header after it", McpProvider::Codex, true,
         "[mcp_servers.korvagraph-powerpoint.env]\nLOG = \"0\"\n\n[mcp_servers.docs]\ncommand = \"docs-server\"\n",
         "[mcp_servers.korvagraph-powerpoint.env]\nLOG = \"0\"\n\n[mcp_servers.docs]\ncommand = \"docs-server\"\n\n"
         "[mcp_servers.korvagraph-powerpoint]\ncommand = \"/opt/korvagraph/kg-pptx-mcp.exe\"\nargs = []\n",
         "Connected ChatGPT/Codex to @"},
        {"TOML: a continuation line starting with a character past ASCII", McpProvider::Codex, true,
         "a = \"\"\"x\\\n  \u0416\"\"\"\n",
         "a = \"\"\"x\\\n  \u0416\"\"\"\n\n[mcp_servers.korvagraph-powerpoint]\ncommand = \"/opt/korvagraph/kg-pptx-mcp.exe\"\n"
         "args = []\n",
         "Connected ChatGPT/Codex to @", true, true},
        {"TOML: a value over several lines is replaced whole, dotted keys stay", McpProvider::Codex, true,
         "[mcp_servers.korvagraph-powerpoint]\ncommand = \"other.exe\"\nargs = [\n  \"--a\",  # first\n]\n"
         "env.A = \"1\"\nenv.B = \"2\"\n",
         "[mcp_servers.korvagraph-powerpoint]\ncommand = \"/opt/korvagraph/kg-pptx-mcp.exe\"\nargs = []\n"
         "env.A = \"1\"\nenv.B = \"2\"\n",
         "Connected ChatGPT/Codex to @"},
        {"TOML: new file", McpProvider::Codex, true, "",
         "[mcp_servers.korvagraph-powerpoint]\ncommand = \"/opt/korvagraph/kg-pptx-mcp.exe\"\nargs = []\n",
         "Connected ChatGPT/Codex to @"},
        // Files that cannot be used are left exactly as they were.
        {"inline mcp_servers", McpProvider::Codex, true, "mcp_servers = {}\n", "mcp_servers = {}\n",
         "mcp_servers must be a table.", false},
        {"entry that is not a table", McpProvider::Codex, true, "[mcp_servers]\nkorvagraph-powerpoint = 3\n",
         "[mcp_servers]\nkorvagraph-powerpoint = 3\n", "korvagraph-powerpoint must be a table.", false},
        {"an entry whose args is a table of its own", McpProvider::Codex, true,
         "[mcp_servers.korvagraph-powerpoint]\ncommand = \"x\"\n[mcp_servers.korvagraph-powerpoint.args]\nk = 1\n",
         "[mcp_servers.korvagraph-powerpoint]\ncommand = \"x\"\n[mcp_servers.korvagraph-powerpoint.args]\nk = 1\n",
         "korvagraph-powerpoint.args is a table of its own; it cannot be replaced.", false},
        {"damaged TOML", McpProvider::Codex, true, "[mcp_servers\ncommand = 1", "[mcp_servers\ncommand = 1",
         "Existing @ is not valid TOML: ", false},
        // A carriage return alone at the end is no line break: the file's
        // value does not read, so no entry is written into it (which would
        // make it a line break, and leave no copy to put the file back from).
        {"TOML ending in a carriage return alone", McpProvider::Codex, true, "# mine\r", "# mine\r",
         "Existing @ is not valid TOML: ", false},
        // Characters past ASCII where TOML has no place for them, and the
        // escapes and times TOML does not have: refused where they stand.
        {"TOML: a character past ASCII outside a string", McpProvider::Codex, true, "a = 1\u00a1\n", "a = 1\u00a1\n",
         "Existing @ is not valid TOML: unexpected character at line 1, column 6", false},
        {"TOML: a quote right after a number", McpProvider::Codex, true, "a = 1\"\u00c9\"\n", "a = 1\"\u00c9\"\n",
         "Existing @ is not valid TOML: unexpected character at line 1, column 6", false},
        {"TOML: a time without its seconds after a date, in an array", McpProvider::Codex, true,
         "a = [\r\n 2, 1979-05-27 07:32'\u00c9']\n", "a = [\r\n 2, 1979-05-27 07:32'\u00c9']\n",
         "Existing @ is not valid TOML: invalid value at line 2, column 5", false},
        {"TOML: such a character escaped in a multi-line string", McpProvider::Codex, true,
         "a = \"\"\"x\\\u0416\"\"\"\n", "a = \"\"\"x\\\u0416\"\"\"\n",
         "Existing @ is not valid TOML: invalid escape at line 1, column 10", false},
        {"TOML: a backslash, a space and a tab before a character, not a line end", McpProvider::Codex, true,
         "a = \"\"\"x\\ \t\u0416\"\"\"\n", "a = \"\"\"x\\ \t\u0416\"\"\"\n",
         "Existing @ is not valid TOML: invalid escape at line 1, column 10", false},
        {"TOML: such a character right after a multi-line string that ends in four quotes", McpProvider::Codex, true,
         "a = \"\"\"x\"\"\"\"\u0416\n", "a = \"\"\"x\"\"\"\"\u0416\n",
         "Existing @ is not valid TOML: unexpected character at line 1, column 13", false},
        {"damaged JSON", McpProvider::Cursor, true, "{\"mcpServers\": {", "{\"mcpServers\": {",
         "Existing @ is not valid JSON/JSONC: ", false},
        {"root not an object", McpProvider::Antigravity, true, "[1]", "[1]", "@ root must be an object.", false},
        {"mcpServers not an object", McpProvider::ClaudeDesktop, false, "{\"mcpServers\": 3}", "{\"mcpServers\": 3}",
         "mcpServers must be an object.", false},
        {"OpenCode servers not an object", McpProvider::OpenCode, true, "{\"mcp\": {\"servers\": []}}",
         "{\"mcp\": {\"servers\": []}}", "OpenCode mcp.servers must be an object.", false},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.label);
        McpHome home;
        const McpServerSpec wanted = home.wanted(kCommand);
        const std::string path = primary_config_path(wanted, c.provider);
        if (!c.before.empty()) write_text(path, c.before);
        auto outcome = c.connect ? connect_provider(wanted, c.provider) : disconnect_provider(wanted, c.provider);
        ASSERT_EQ(outcome.ok(), c.succeeds) << (outcome.ok() ? *outcome : outcome.error().message);
        const std::string text = outcome.ok() ? *outcome : outcome.error().message;
        EXPECT_EQ(text.rfind(at_path(c.outcome, path), 0), 0u) << text;
        EXPECT_EQ(slurp(path), c.after);
        // A connect keeps the file as it was beside it, after our marker
        // line, when it changes a file that held no entry of the server's
        // name: a copy that holds one could only bring back an entry that
        // is not ours.
        EXPECT_EQ(fs::exists(path + ".korvagraph-backup"), c.keeps_copy);
        if (c.keeps_copy) {
            EXPECT_EQ(slurp(path + ".korvagraph-backup"), kKeptMarker + c.before);
            // The old file may hold other servers' keys: the copy is the user's alone.
            const fs::perms mode = fs::status(path + ".korvagraph-backup").permissions();
            EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        }
    }
}

// Disconnect undoes connect: a file nobody changed since goes back to the
// copy kept beside it, byte for byte; one changed since loses only the own
// entry; a foreign entry that connect replaced is not brought back. The
// copy goes.
TEST(McpConfigEdits, DisconnectPutsBackWhatConnectChanged) {
    struct Case {
        const char* label;
        McpProvider provider;
        std::string before;
    } cases[] = {
        {"hand-written JSONC", McpProvider::Cursor,
         "// mine\n{\n  mcpServers: {'other': {command: \"node\",},},  /* by hand */\n  theme: 'dark',\n}\n"},
        {"TOML with comments", McpProvider::Codex,
         "# settings\nmodel = \"gpt-5\"   # the default\n\n[mcp_servers.docs]\ncommand = \"docs-server\"\n"},
        {"an empty file", McpProvider::Antigravity, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        McpHome home;
        const McpServerSpec wanted = home.wanted(kCommand);
        const std::string path = primary_config_path(wanted, c.provider);
        const std::string copy = path + ".korvagraph-backup";
        write_text(path, c.before);
        ASSERT_TRUE(connect_provider(wanted, c.provider).ok());
        ASSERT_NE(slurp(path), c.before);
        ASSERT_TRUE(fs::exists(copy));
        ASSERT_TRUE(disconnect_provider(wanted, c.provider).ok());
        EXPECT_EQ(slurp(path), c.before);
        EXPECT_FALSE(fs::exists(copy));
    }
    // Another program under the server's name, which connect replaced: the
    // file untouched since, disconnect still leaves no entry of that name.
    for (const auto& [provider, name] : {std::pair{McpProvider::Cursor, "cursor_hand_written.jsonc"},
                                         std::pair{McpProvider::Codex, "codex_config.toml"}}) {
        SCOPED_TRACE(name);
        McpHome home;
        const McpServerSpec wanted = home.wanted(kCommand);
        const std::string path = primary_config_path(wanted, provider);
        write_text(path, fixture(name));
        ASSERT_TRUE(connect_provider(wanted, provider).ok());
        ASSERT_TRUE(disconnect_provider(wanted, provider).ok());
        const Json left = config_value_from_text(provider, slurp(path), path).value();
        const Json& servers = left[provider == McpProvider::Codex ? "mcp_servers" : "mcpServers"];
        EXPECT_FALSE(servers.contains("korvagraph-powerpoint")) << slurp(path);
        EXPECT_TRUE(servers.contains(provider == McpProvider::Codex ? "docs" : "other")) << slurp(path);
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".korvagraph-backup")));
    }
    // Changed since: the user's new entry and comments stay, ours goes.
    McpHome home;
    const McpServerSpec wanted = home.wanted(kCommand);
    const std::string path = primary_config_path(wanted, McpProvider::Codex);
    write_text(path, fixture("codex_config.toml"));
    ASSERT_TRUE(connect_provider(wanted, McpProvider::Codex).ok());
    write_text(path, slurp(path) + "\n[mcp_servers.mine]   # added by hand\ncommand = \"mine\"\n");
    ASSERT_TRUE(disconnect_provider(wanted, McpProvider::Codex).ok());
    const std::string after = slurp(path);
    EXPECT_EQ(after.find("kg-pptx-mcp"), std::string::npos) << after;
    EXPECT_NE(after.find("[mcp_servers.mine]   # added by hand\ncommand = \"mine\""), std::string::npos) << after;
    EXPECT_NE(after.find("command = \"docs-server\"   # another server"), std::string::npos) << after;
    EXPECT_FALSE(fs::exists(path + ".korvagraph-backup"));
    // A copy that itself holds an entry of ours is no file to go back to.
    const std::string opencode = primary_config_path(wanted, McpProvider::OpenCode);
    write_text(opencode, fixture("opencode_old_layout.json"));
    ASSERT_TRUE(connect_provider(wanted, McpProvider::OpenCode).ok());
    ASSERT_TRUE(disconnect_provider(wanted, McpProvider::OpenCode).ok());
    const Json left = parse_json5(slurp(opencode)).value();
    EXPECT_FALSE(left["mcp"].contains("korvagraph-powerpoint"));
    EXPECT_EQ(left["mcp"]["servers"], Json::object());
    EXPECT_EQ(left["mcp"]["search"]["type"], "remote");
    EXPECT_FALSE(fs::exists(opencode + ".korvagraph-backup"));
}

// Inside strings and comments those characters are read as they stand.
TEST(McpConfigEdits, CharactersPastAsciiInStringsAndComments) {
    const std::string text = "# \u00e9 \u3001\nname = \"\u00e9\\\"\u2c60\"\nlit = '\u00a1'\n"
                             "multi = \"\"\"\\\"\u0416\\\n  \\u0416\u0416\"\"\"\nraw = '''\u00a1\\\n\u00a1'''\n"
                             "cont = \"\"\"x\\\n  \u0416\u00a0\\\n\u00a0\"\"\"\n"
                             // Strings right after '=', '[' and ',', and a key after ',' in a table.
                             "tight=\"\u00e9\"\narr = [1,\n  \"\u00a1\",'\u0416']\ninl = {k=\"\u00a1\",j=\"\u00e9\"}\n";
    auto value = config_value_from_text(McpProvider::Codex, text, "config");
    ASSERT_TRUE(value.ok()) << value.error().message;
    EXPECT_EQ((*value)["tight"], "\u00e9");
    EXPECT_EQ((*value)["arr"], Json::parse("[1, \"\u00a1\", \"\u0416\"]"));
    EXPECT_EQ((*value)["inl"]["j"], "\u00e9");
    EXPECT_EQ((*value)["name"], "\u00e9\"\u2c60");
    EXPECT_EQ((*value)["lit"], "\u00a1");
    EXPECT_EQ((*value)["multi"], "\"\u0416\u0416\u0416");
    EXPECT_EQ((*value)["raw"], "\u00a1\\\n\u00a1");
    EXPECT_EQ((*value)["cont"], "x\u0416\u00a0\u00a0");
}

TEST(McpConfigEdits, EveryCandidateFileAndTheMissingCase) {
    McpHome home;
    const fs::path other = home.root() / "claude-dir";
    home.env["CLAUDE_CONFIG_DIR"] = "  " + other.string() + " ";
    const McpServerSpec wanted = home.wanted(kCommand);
    const auto paths = config_paths(wanted, McpProvider::ClaudeCode);
    ASSERT_EQ(paths, (std::vector<std::string>{(home.home() / ".claude.json").string(), (other / ".claude.json").string()}));
    // Disconnect with no file anywhere creates nothing.
    auto none = disconnect_provider(wanted, McpProvider::ClaudeCode);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, "Claude Code was not connected (" + paths[0] + " missing).");
    EXPECT_FALSE(fs::exists(paths[0]));
    // A damaged second file does not stop the first; the texts are joined.
    write_text(paths[1], "{oops");
    auto connected = connect_provider(wanted, McpProvider::ClaudeCode);
    ASSERT_FALSE(connected.ok());
    EXPECT_EQ(connected.error().message.rfind("Existing " + paths[1] + " is not valid JSON/JSONC: ", 0), 0u);
    EXPECT_TRUE(fs::exists(paths[0]));
    EXPECT_EQ(slurp(paths[1]), "{oops");
    // So do one past the size bound and a FIFO, which is refused without
    // waiting for a writer; neither is written over.
    for (const char* kind : {"too large", "fifo"}) {
        SCOPED_TRACE(kind);
        fs::remove(paths[1]);
        if (std::string_view(kind) == "fifo") ASSERT_EQ(::mkfifo(paths[1].c_str(), 0600), 0);
        else write_text(paths[1], std::string(max_config_bytes + 1, ' '));
        connected = connect_provider(wanted, McpProvider::ClaudeCode);
        ASSERT_FALSE(connected.ok());
        EXPECT_EQ(connected.error().message.rfind("Could not read " + paths[1] + ": ", 0), 0u);
        EXPECT_EQ(fs::is_fifo(paths[1]), std::string_view(kind) == "fifo");
    }
    fs::remove(paths[1]);
    write_text(paths[1], "");
    connected = connect_provider(wanted, McpProvider::ClaudeCode);
    ASSERT_TRUE(connected.ok());
    EXPECT_EQ(*connected, "Connected Claude Code to " + paths[0] + " and " + paths[1]);
    // The profile itself as CLAUDE_CONFIG_DIR: one candidate.
    home.env["CLAUDE_CONFIG_DIR"] = home.home().string();
    EXPECT_EQ(config_paths(home.wanted(), McpProvider::ClaudeCode).size(), 1u);
    // Another user's profile: the overrides do not count.
    home.env["USERPROFILE"] = home.root().string();
    home.env["CLAUDE_CONFIG_DIR"] = other.string();
    EXPECT_EQ(config_paths(home.wanted(), McpProvider::ClaudeCode).size(), 1u);
}

TEST(McpConfigPaths, ClientFilesAndFolders) {
    McpHome home;
    const fs::path local = home.root() / "local";
    home.env["LOCALAPPDATA"] = local.string();
    const McpServerSpec wanted = home.wanted();
    const fs::path opencode = home.home() / ".config" / "opencode";
    EXPECT_EQ(primary_config_path(wanted, McpProvider::OpenCode), (opencode / "opencode.jsonc").string());
    write_text(opencode / "opencode.json", "{}");
    EXPECT_EQ(primary_config_path(wanted, McpProvider::OpenCode), (opencode / "opencode.json").string());
    home.env["XDG_CONFIG_HOME"] = (home.root() / "xdg").string();
    EXPECT_EQ(primary_config_path(home.wanted(), McpProvider::OpenCode),
              (home.root() / "xdg" / "opencode" / "opencode.jsonc").string());
    EXPECT_EQ(primary_config_path(wanted, McpProvider::Codex), (home.home() / ".codex" / "config.toml").string());
    EXPECT_EQ(primary_config_path(wanted, McpProvider::Antigravity),
              (home.home() / ".gemini" / "config" / "mcp_config.json").string());

    // Claude Desktop: the classic file alone, then packaged apps newest first
    // (and no classic file when nothing of the classic app is there).
    const fs::path roaming = home.home() / "AppData" / "Roaming";
    EXPECT_EQ(config_paths(wanted, McpProvider::ClaudeDesktop),
              (std::vector<std::string>{(roaming / "Claude" / "claude_desktop_config.json").string()}));
    fs::create_directories(local / "Packages" / "Claude_Old1");
    fs::create_directories(local / "Packages" / "Claude_New2");
    fs::create_directories(local / "Packages" / "Claude_");  // no folder of its own
    fs::create_directories(local / "Packages" / "Claude_Gone");
    const fs::path old_data = local / "Claude-Data" / "claude_old1";
    const fs::path new_data = local / "Claude-Data" / "claude_new2";
    write_text(old_data / "claude_desktop_config.json", "{}");
    write_text(new_data / "claude_desktop_config.json", "{}");
    fs::last_write_time(old_data / "claude_desktop_config.json", fs::file_time_type::clock::now() - std::chrono::hours(2));
    EXPECT_EQ(config_paths(wanted, McpProvider::ClaudeDesktop),
              (std::vector<std::string>{(new_data / "claude_desktop_config.json").string(),
                                        (old_data / "claude_desktop_config.json").string()}));
    fs::create_directories(local / "AnthropicClaude");
    EXPECT_EQ(config_paths(wanted, McpProvider::ClaudeDesktop).size(), 3u);
}

TEST(McpConfigPaths, OwnEntriesAndPathComparison) {
    McpHome home;
    const McpServerSpec wanted = home.wanted();
    const fs::path real = home.root() / "Program Files" / "kg-pptx-mcp.exe";
    write_text(real, "x");
    fs::create_symlink(real, home.root() / "short");
    const struct {
        std::string command;
        bool own;
    } commands[] = {
        {"kg-pptx-mcp.exe", true},
        {"C:\\Program Files\\Korvagraph\\KG-PPTX-MCP.EXE", true},
        {"/opt/x/kg-pptx-mcp.exe", true},
        {(home.root() / "short").string(), true},  // a short alias of the program resolves to it
        {"/opt/x/not-kg-pptx-mcp.exe", false},
        {"kg-pptx-mcp.exe.bak", false},
        {"", false},
    };
    for (const auto& c : commands) EXPECT_EQ(names_server_program(wanted, c.command), c.own) << c.command;
    EXPECT_TRUE(same_path("C:/Tools/A.exe", "c:\\tools\\a.exe"));
    EXPECT_TRUE(same_path((home.root() / "short").string(), real.string()));
    EXPECT_FALSE(same_path("/a/b", "/a/c"));
    EXPECT_EQ(config_command_path(real.string()), real.string());
}

TEST(McpConfigEdits, UnknownProviderAndSnippet) {
    EXPECT_EQ(provider_from_id("Cursor").error().message, "Unknown MCP provider: Cursor");
    EXPECT_EQ(*provider_from_id("antigravity"), McpProvider::Antigravity);
    McpHome home;
    EXPECT_EQ(config_snippet(home.wanted("C:\\K\\kg-pptx-mcp.exe")),
              "{\n  \"mcpServers\": {\n    \"korvagraph-powerpoint\": {\n      \"args\": [],\n      \"command\": "
              "\"C:\\\\K\\\\kg-pptx-mcp.exe\"\n    }\n  }\n}\n");
}

TEST(Json5Reading, AcceptsTheHandWrittenFormsAndRefusesTheRest) {
    const struct {
        const char* text;
        const char* json;  // nullptr: refused
    } cases[] = {
        {"{a: 1, 'b': 'it\\'s', \"c\": [1, 2,],}", R"({"a":1,"b":"it's","c":[1,2]})"},
        {"// line\n{/* block */ \"x\": .5, y: 5., z: -0x1F, w: +3}", R"({"w":3,"x":0.5,"y":5.0,"z":-31})"},
        {"{'q': \"say \\\"hi\\\"\", 'd': 'a\"b', e: '\\x41\\u0042'}", R"({"d":"a\"b","e":"AB","q":"say \"hi\""})"},
        {"{\"s\": 'line\\\nnext'}", R"({"s":"linenext"})"},
        {"\xEF\xBB\xBF{}", "{}"},
        {"{true: null}", R"({"true":null})"},
        {"{a: Infinity}", nullptr},
        {"{a: NaN}", nullptr},
        {"{a: b}", nullptr},
        {"{a: 1 /* open", nullptr},
        {"{a: 'open", nullptr},
        {"{a: '\\1'}", nullptr},
        {"[,]", nullptr},
        {"{a: 1}}", nullptr},
    };
    for (const auto& c : cases) {
        auto parsed = parse_json5(c.text);
        if (!c.json) {
            EXPECT_FALSE(parsed.ok()) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error().message;
        EXPECT_EQ(dump_compact(*parsed), c.json) << c.text;
    }
    EXPECT_FALSE(parse_json5(std::string(200, '[') + std::string(200, ']')).ok());
}

}  // namespace
}  // namespace kg::mcp::test
