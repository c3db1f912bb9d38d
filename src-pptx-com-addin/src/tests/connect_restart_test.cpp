/*
 * Checks how a running AI client is ended and started again, and how config changes are wrapped
 * around that. The first tests drive restart_client, restart_and_repair and
 * apply_with_claude_restart against a ScriptedControl, whose log shows the order of calls: read
 * the package identity, ask the client to close, force it if needed, then start the package or the
 * file. The caller's change runs between the end and the start. The last two tests use the
 * machine's own control, once on a real process and once on a fake package catalog.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "base/test_waits.h"
#include "components/kg-mcp-connect/client_config.h"
#include "components/kg-mcp-connect/client_status.h"
#include "components/kg-mcp-connect/config_paths.h"
#include "components/kg-mcp-connect/tests/mcp_home.h"
#include "platform/process/process.h"
#include "src-pptx-com-addin/src/connect/client_restart.h"
#include "src-pptx-com-addin/src/tests/connect_scripted_control.h"

namespace kg::addin::connect {
namespace {

using mcp::test::McpHome;
using test::ScriptedControl;

// The shared counter records in which cases the caller's change ran; each block has a fresh
// control, so logs and running programs do not mix.
TEST(ClientRestart, FindsEndsAndStartsTheClient) {
    McpHome home;
    home.env["LOCALAPPDATA"] = "/local";
    const auto wanted = home.wanted();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    {
        // With nothing running the restart stops at once, and the error names the client that was
        // asked for.
        ScriptedControl control;
        auto r = restart_client(control, wanted, mcp::McpProvider::Cursor, "Korvagraph", count);
        EXPECT_EQ(r.error().message, "Cursor is not open.");
        EXPECT_EQ(restart_client(control, wanted, mcp::McpProvider::ClaudeCode, "Korvagraph", count).error().message,
                  "Claude Code is not open.");
    }
    {
        ScriptedControl control;
        // A close takes 1 off and a forced end 2, so 96 requests are still needed after both and
        // the image keeps running. The restart gives up there and starts nothing.
        control.running["Cursor.exe"] = 99;
        auto r = restart_client(control, wanted, mcp::McpProvider::Cursor, "Korvagraph", count);
        EXPECT_EQ(r.error().message, "Cursor did not quit. Save any open work, then try again.");
        EXPECT_EQ(control.log, (std::vector<std::string>{"identity Cursor", "close Cursor.exe", "force Cursor.exe"}));
    }
    // Neither a client that is not open nor one that will not quit lets the change run, since a
    // client still running could overlap with it.
    EXPECT_EQ(callbacks, 0);
    {
        // A name with a space never reaches the package lookup and has no start file.
        ScriptedControl control;
        // One close request is enough here, so the log has no forced end. The ChatGPT.exe on disk
        // is not taken as the start file of this differently named program.
        control.running["ChatGPT Classic.exe"] = 1;
        control.files.insert("/local/Programs/ChatGPT/ChatGPT.exe");
        auto r = restart_client(control, wanted, mcp::McpProvider::Codex, "Korvagraph", count);
        EXPECT_EQ(r.error().message, "ChatGPT Classic quit, but Korvagraph could not find it to open again.");
        EXPECT_EQ(control.log, (std::vector<std::string>{"close ChatGPT Classic.exe"}));
    }
    {
        // The packaged identity read before the end wins over a start file.
        ScriptedControl control;
        // The close leaves 1 request needed and the forced end takes 2, which ends it; that is why
        // both appear in the log.
        control.running["Claude.exe"] = 2;
        control.identities["Claude"] = "Claude_pzs8sxrjxfjjc!Claude";
        control.files.insert("/local/AnthropicClaude/claude.exe");
        ASSERT_TRUE(restart_client(control, wanted, mcp::McpProvider::ClaudeDesktop, "Korvagraph", count).ok());
        EXPECT_EQ(control.log, (std::vector<std::string>{"identity Claude", "close Claude.exe", "force Claude.exe",
                                                          "package Claude_pzs8sxrjxfjjc!Claude"}));
    }
    {
        ScriptedControl control;
        // No identity is scripted for Cursor, so the start falls back to the file under
        // LOCALAPPDATA.
        control.running["Cursor.exe"] = 1;
        control.files.insert("/local/Programs/Cursor/Cursor.exe");
        ASSERT_TRUE(restart_client(control, wanted, mcp::McpProvider::Cursor, "Korvagraph", count).ok());
        EXPECT_EQ(control.log.back(), "start /local/Programs/Cursor/Cursor.exe");
    }
    // The three are ChatGPT Classic, Claude and Cursor, the cases in which the client did quit.
    EXPECT_EQ(callbacks, 3);  // the change runs before a start that finds nothing
}

TEST(ClientRestart, PackageIdentityAnswers) {
    // Blank lines and outer white space are dropped. What is left counts only with text on both
    // sides of the "!" and no space inside.
    const struct {
        const char* output;
        std::optional<std::string> identity;
    } cases[] = {
        {"\n\n  Claude_abc!Claude  \r\n", "Claude_abc!Claude"},
        {"!Id", std::nullopt},
        {"Family!", std::nullopt},
        {"Fam ily!App", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_package_identity(c.output), c.identity) << c.output;
}

TEST(ClientRestart, RepairsEntriesAndWrapsChanges) {
    McpHome home;
    home.env["CLAUDE_CONFIG_DIR"] = (home.root() / "cc").string();
    const auto wanted = home.wanted();
    ASSERT_TRUE(mcp::connect_provider(wanted, mcp::McpProvider::ClaudeCode).ok());
    const auto code_paths = mcp::config_paths(wanted, mcp::McpProvider::ClaudeCode);
    ScriptedControl control;
    control.running["Claude.exe"] = 1;
    control.identities["Claude"] = "Claude_x!Claude";
    // While Claude Desktop closes it drops the entry from one of the files.
    control.running["Claude.exe"] = 1;
    // Emptying the second file leaves the entry in the other one, so Claude Code is only partly
    // connected when the restart begins.
    auto dropping = [&] { mcp::test::write_text(code_paths[1], "{}"); };
    dropping();
    auto repaired = restart_and_repair(control, wanted, mcp::McpProvider::ClaudeDesktop, "Korvagraph");
    ASSERT_TRUE(repaired.ok());
    // The list names the clients whose entries were put back, not the one restarted: Claude
    // Desktop was restarted but had no entry to repair.
    EXPECT_EQ(*repaired, (std::vector<mcp::McpProvider>{mcp::McpProvider::ClaudeCode}));
    EXPECT_EQ(mcp::count_own_entries(wanted, mcp::McpProvider::ClaudeCode).with_entry, 2);

    // Connecting Claude Desktop while it runs restarts it.
    control.running["Claude.exe"] = 1;
    // Claude has to be set running again first, because the restart above removed it and
    // start_package only logs. The true asks for a connect; the false further down asks for a
    // disconnect.
    auto applied = apply_with_claude_restart(control, wanted, mcp::McpProvider::ClaudeDesktop, true, "Korvagraph");
    ASSERT_TRUE(applied.ok()) << applied.error().message;
    EXPECT_EQ(*applied, "Connected Claude Desktop to " + mcp::primary_config_path(wanted, mcp::McpProvider::ClaudeDesktop) +
                            " Restarted Claude Desktop.");
    // Not running: the plain change.
    auto plain = apply_with_claude_restart(control, wanted, mcp::McpProvider::Cursor, true, "Korvagraph");
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->rfind("Connected Cursor to ", 0), 0u);
    // Claude Desktop that will not quit: the change is not made.
    control.running["Claude.exe"] = 99;
    // A change to Claude Code also waits for Claude Desktop to quit. The disconnect is refused, so
    // both entries are still there afterwards.
    auto refused = apply_with_claude_restart(control, wanted, mcp::McpProvider::ClaudeCode, false, "Korvagraph");
    EXPECT_EQ(refused.error().message, "Claude did not quit. Save any open work, then try again.");
    EXPECT_EQ(mcp::count_own_entries(wanted, mcp::McpProvider::ClaudeCode).with_entry, 2);
}

// The machine's control against a harmless stand-in process of a name of
// its own: this run's, so that runs side by side end only their own.
TEST(ClientRestart, MachineControlEndsAStandInProcess) {
    McpHome home;
    const std::string name = "KgStand" + std::to_string(::getpid());
    const auto program = home.root() / "kgstandin" / name;
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file("/bin/sleep", program);
    ::chmod(program.c_str(), 0755);
    // The copied sleep gets 60 seconds, so it ends by itself even if the test stops before ending
    // it.
    ASSERT_TRUE(platform::machine_launcher().launch_detached({program.string(), {"60"}, "", 0}).ok());
    ClientProcessControl& control = machine_client_control();
    // A loaded machine may take seconds to start the process or to end it.
    constexpr std::chrono::milliseconds kPause{20};
    // The image is asked for with ".exe" although the copied file has no such ending; the
    // machine's control has to match it all the same.
    ASSERT_TRUE(test_waits::eventually([&] { return control.is_process_running(name + ".exe"); }, kPause));
    // Not forced: the plain request must be enough to end the process, which may take a moment,
    // hence the polling after it.
    control.end_process(name + ".exe", false);
    EXPECT_TRUE(test_waits::eventually([&] { return !control.is_process_running(name + ".exe"); }, kPause));
}

// Packages come from the platform's catalog: none on Linux, the test's own
// here, so that a packaged client is started through its identity.
TEST(ClientRestart, MachineControlAsksThePackageCatalog) {
    EXPECT_FALSE(machine_client_control().running_package_identity("Claude"));
    EXPECT_FALSE(machine_client_control().start_package("Claude_pzs8sxrjxfjjc!Claude").ok());
    // Declared before the control that uses it, so it is destroyed after it.
    platform::FakePackageCatalog packages;
    packages.set_running("Claude", "Claude_pzs8sxrjxfjjc!Claude");
    packages.set_installed("ChatGPT", "OpenAI.ChatGPT_2p2nqsd0c76g0!ChatGPT");
    auto control = make_machine_client_control_for_tests(packages);
    EXPECT_EQ(control->running_package_identity("Claude"), "Claude_pzs8sxrjxfjjc!Claude");
    EXPECT_EQ(control->package_identity_by_name("ChatGPT"), "OpenAI.ChatGPT_2p2nqsd0c76g0!ChatGPT");
    // Claude is set as running but not as installed, so the lookup by name must not answer from
    // the running packages.
    EXPECT_FALSE(control->package_identity_by_name("Claude"));
    ASSERT_TRUE(control->start_package("Claude_pzs8sxrjxfjjc!Claude").ok());
    // The start made through the control shows up in this catalog, so the control works on this
    // object and not on a copy.
    EXPECT_EQ(packages.started(), std::vector<std::string>{"Claude_pzs8sxrjxfjjc!Claude"});
}

}  // namespace
}  // namespace kg::addin::connect
