#include <gtest/gtest.h>

#include <functional>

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
    const std::string foreign = slurp(user / ".cursor" / "mcp.json");
    ASSERT_EQ(home.run({"unregister-mcp"}), 0);
    EXPECT_EQ(home.out(), "Cursor: not changed (korvagraph-powerpoint there runs another program)\n");
    // Nothing of ours was there: the file is not rewritten and no copy is made.
    EXPECT_EQ(slurp(user / ".cursor" / "mcp.json"), foreign);
    EXPECT_FALSE(fs::exists(fs::symlink_status(user / ".cursor" / "mcp.json.korvagraph-backup")));
    // Once register-mcp has replaced that entry with ours, uninstall takes
    // ours out and brings the other program's back under our name never.
    ASSERT_EQ(home.run({"register-mcp", "--client", "cursor"}), 0);
    ASSERT_EQ(home.run({"uninstall"}), 0) << home.err();
    EXPECT_EQ(home.out(), "Cursor: removed korvagraph-powerpoint\nKorvagraph for PowerPoint removed for this user\n");
    EXPECT_EQ(Json::parse(slurp(user / ".cursor" / "mcp.json"))["mcpServers"], (Json{{"x", {{"command", "y"}}}}));
    ASSERT_EQ(home.run({"--quiet"}), 0);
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

// Uninstall undoes what register-mcp did to the clients' files: a file no one
// changed since goes back byte for byte (comments and layout too), one the
// user changed keeps their entries; the copy kept beside each file goes.
TEST(McpCommands, UninstallPutsTheClientsFilesBackAndLeavesNoCopy) {
    SetupHome home;
    const fs::path user = home.root() / "home";
    const fs::path cursor = user / ".cursor" / "mcp.json";
    const fs::path codex = user / ".codex" / "config.toml";
    const std::string cursor_before = "// the user's own servers\n{\n  \"mcpServers\": {\"other\": {\"command\": \"node\",},},\n}\n";
    const std::string codex_before = "# models\nmodel = \"o3\"\n\n[mcp_servers.other]\ncommand = \"node\"\n";
    auto copy_of = [](const fs::path& file) { return fs::path(file.string() + ".korvagraph-backup"); };

    write_text(cursor, cursor_before);
    write_text(codex, codex_before);
    ASSERT_EQ(home.run({"--quiet"}), 0);
    ASSERT_EQ(home.run({"register-mcp", "--quiet"}), 0) << home.err();
    ASSERT_NE(slurp(cursor).find("korvagraph-powerpoint"), std::string::npos);
    ASSERT_NE(slurp(codex).find("korvagraph-powerpoint"), std::string::npos);
    ASSERT_EQ(home.run({"uninstall"}), 0) << home.err();
    EXPECT_EQ(home.out(), "ChatGPT/Codex: removed korvagraph-powerpoint\nCursor: removed korvagraph-powerpoint\n"
                          "Korvagraph for PowerPoint removed for this user\n");
    EXPECT_EQ(slurp(cursor), cursor_before);
    EXPECT_EQ(slurp(codex), codex_before);
    for (const fs::path& file : {cursor, codex}) EXPECT_FALSE(fs::exists(fs::symlink_status(copy_of(file)))) << file;

    // An entry the user added while connected stays; ours and the copy go.
    ASSERT_EQ(home.run({"--quiet"}), 0);
    ASSERT_EQ(home.run({"register-mcp", "--quiet"}), 0);
    Json connected = Json::parse(slurp(cursor));
    connected["mcpServers"]["mine"] = Json{{"command", "python3"}};
    write_text(cursor, connected.dump());
    ASSERT_EQ(home.run({"uninstall", "--quiet"}), 0) << home.err();
    const Json after = Json::parse(slurp(cursor));
    EXPECT_EQ(after["mcpServers"], (Json{{"other", {{"command", "node"}}}, {"mine", {{"command", "python3"}}}}));
    EXPECT_EQ(slurp(codex), codex_before);
    for (const fs::path& file : {cursor, codex}) EXPECT_FALSE(fs::exists(fs::symlink_status(copy_of(file)))) << file;

    // A link in the copy's place is none of ours: it stays, and what it
    // names is neither read back nor removed.
    write_text(cursor, cursor_before);
    ASSERT_EQ(home.run({"--quiet"}), 0);
    ASSERT_EQ(home.run({"register-mcp", "--quiet", "--client", "cursor"}), 0);
    const fs::path victim = home.root() / "victim.json";
    write_text(victim, "{}");
    fs::remove(copy_of(cursor));
    fs::create_symlink(victim, copy_of(cursor));
    ASSERT_EQ(home.run({"uninstall", "--quiet"}), 0) << home.err();
    EXPECT_EQ(Json::parse(slurp(cursor))["mcpServers"], (Json{{"other", {{"command", "node"}}}}));
    EXPECT_TRUE(fs::is_symlink(copy_of(cursor)));
    EXPECT_EQ(slurp(victim), "{}");
}

// Uninstall puts a file back from a copy only when it can trust the copy to
// be the one register-mcp kept: ours by its first line, a regular file of
// this user that no one else may write, in a folder no one else may write.
// Otherwise the file loses our entry alone, and a copy that is not ours is
// left as it lies; register-mcp never writes over one either.
TEST(McpCommands, UninstallPutsBackOnlyItsOwnCopy) {
    SetupHome home;
    const fs::path cursor = home.root() / "home" / ".cursor" / "mcp.json";
    const fs::path folder = cursor.parent_path();
    const fs::path copy = cursor.string() + ".korvagraph-backup";
    const std::string before = "// the user's own servers\n{\"mcpServers\": {\"other\": {\"command\": \"node\"}}}\n";
    // The file less our entry, as a JSON rewrite writes it.
    const std::string merged = "{\n  \"mcpServers\": {\n    \"other\": {\n      \"command\": \"node\"\n    }\n  }\n}\n";
    write_text(cursor, before);

    // A file of the copy's name that is not ours survives the connect.
    write_text(copy, "mine\n");
    ASSERT_EQ(home.run({"--quiet"}), 0);
    ASSERT_EQ(home.run({"register-mcp", "--quiet", "--client", "cursor"}), 0) << home.err();
    EXPECT_EQ(slurp(copy), "mine\n");
    ASSERT_EQ(home.run({"uninstall", "--quiet"}), 0) << home.err();
    EXPECT_EQ(slurp(cursor), merged);
    EXPECT_EQ(slurp(copy), "mine\n");

    const struct {
        const char* label;
        std::function<void()> spoil;  // after register-mcp kept its copy
        bool copy_stays;
    } cases[] = {
        // Planted as the file was, less a comment: the old rule (the file is
        // what connecting that text gives) would have put it back.
        {"a copy without our first line", [&] { write_text(copy, "// planted\n" + before); }, true},
        {"our copy made writable by its group",
         [&] { fs::permissions(copy, fs::perms::group_write, fs::perm_options::add); }, true},
        {"a folder others may write", [&] { fs::permissions(folder, fs::perms::others_write, fs::perm_options::add); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove(copy);
        fs::permissions(folder, fs::perms::others_write, fs::perm_options::remove);
        write_text(cursor, before);
        ASSERT_EQ(home.run({"--quiet"}), 0);
        ASSERT_EQ(home.run({"register-mcp", "--quiet", "--client", "cursor"}), 0) << home.err();
        ASSERT_TRUE(fs::is_regular_file(copy));
        c.spoil();
        ASSERT_EQ(home.run({"uninstall"}), 0) << home.err();
        EXPECT_EQ(home.out(), "Cursor: removed korvagraph-powerpoint\nKorvagraph for PowerPoint removed for this user\n");
        EXPECT_EQ(slurp(cursor), merged);
        EXPECT_EQ(fs::exists(fs::symlink_status(copy)), c.copy_stays);
    }
    // No copy is kept at all in a folder others may write.
    fs::remove(copy);
    write_text(cursor, before);
    ASSERT_EQ(home.run({"--quiet"}), 0);
    ASSERT_EQ(home.run({"register-mcp", "--quiet", "--client", "cursor"}), 0) << home.err();
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy)));
    fs::permissions(folder, fs::perms::others_write, fs::perm_options::remove);
}

}  // namespace
}  // namespace kg::setup::test
