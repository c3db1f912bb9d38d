#include <gtest/gtest.h>

#include "base/json.h"
#include "install/tests/setup_home.h"

namespace kg::setup::test {
namespace {

TEST(McpCommands, RegisterWritesTheEntryForDetectedClients) {
    SetupHome home;
    EXPECT_EQ(home.run({"register-mcp"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: " + home.folder() + "/kg-pptx-mcp.exe is not installed; run setup first\n");
    ASSERT_EQ(home.run({"--quiet"}), 0);
    const fs::path user = home.root() / "home";
    fs::create_directories(user / ".cursor");
    const std::string server = home.folder() + "/kg-pptx-mcp.exe";
    ASSERT_EQ(home.run({"register-mcp"}), 0) << home.err();
    EXPECT_EQ(home.out(),
              "Claude Desktop: skipped (not found)\nClaude Code: skipped (not found)\nChatGPT/Codex: skipped (not found)\n"
              "Cursor: added korvagraph-powerpoint (Restart Cursor (or refresh MCP).)\nOpenCode: skipped (not found)\n"
              "Antigravity: skipped (not found)\n");
    const Json cursor = Json::parse(slurp(user / ".cursor" / "mcp.json"));
    EXPECT_EQ(cursor["mcpServers"]["korvagraph-powerpoint"],
              (Json{{"command", server}, {"args", Json::array()}, {"type", "stdio"}}));
    ASSERT_EQ(home.run({"register-mcp", "--client", "cursor"}), 0);
    EXPECT_EQ(home.out(), "Cursor: already set up\n");
    // With --client an undetected client gets its entry.
    ASSERT_EQ(home.run({"register-mcp", "--client", "Codex"}), 0);
    EXPECT_EQ(home.out(), "ChatGPT/Codex: added korvagraph-powerpoint (Restart ChatGPT or Codex, then start a new Codex task.)\n");
    EXPECT_EQ(slurp(user / ".codex" / "config.toml"),
              "[mcp_servers.korvagraph-powerpoint]\ncommand = \"" + server + "\"\nargs = []\n");
    ASSERT_EQ(home.run({"unregister-mcp", "--client", "codex"}), 0);
    EXPECT_EQ(home.out(), "ChatGPT/Codex: removed korvagraph-powerpoint\nCursor: removed korvagraph-powerpoint\n");
    EXPECT_EQ(Json::parse(slurp(user / ".cursor" / "mcp.json"))["mcpServers"], Json::object());
    ASSERT_EQ(home.run({"unregister-mcp"}), 0);
    EXPECT_EQ(home.out(), "");
}

TEST(McpCommands, LeavesOtherProgramsAndReportsBrokenFiles) {
    SetupHome home;
    ASSERT_EQ(home.run({"--quiet"}), 0);
    const fs::path user = home.root() / "home";
    write_text(user / ".cursor" / "mcp.json",
               R"({"mcpServers": {"korvagraph-powerpoint": {"command": "/usr/bin/other", "args": []}, "x": {"command": "y"}}})");
    ASSERT_EQ(home.run({"unregister-mcp"}), 0);
    EXPECT_EQ(home.out(), "Cursor: not changed (korvagraph-powerpoint there runs another program)\n");
    write_text(user / ".cursor" / "mcp.json", "{ not json");
    EXPECT_EQ(home.run({"register-mcp", "--client", "cursor"}), 1);
    EXPECT_EQ(home.err().rfind("Korvagraph for PowerPoint: Cursor: Existing " + (user / ".cursor" / "mcp.json").string() +
                               " is not valid JSON/JSONC: ", 0), 0u);
    ASSERT_EQ(home.run({"register-mcp"}), 0);
    EXPECT_NE(home.out().find("Cursor: skipped (Existing "), std::string::npos);
    // Uninstall removes the entries first.
    write_text(user / ".cursor" / "mcp.json", "{}");
    ASSERT_EQ(home.run({"register-mcp", "--client", "cursor", "--quiet"}), 0);
    ASSERT_EQ(home.run({"uninstall"}), 0);
    EXPECT_EQ(home.out(), "Cursor: removed korvagraph-powerpoint\nKorvagraph for PowerPoint removed for this user\n");
    home.env.erase("USERPROFILE");
    home.env.erase("HOME");
    EXPECT_EQ(home.run({"unregister-mcp"}), 1);
}

}  // namespace
}  // namespace kg::setup::test
