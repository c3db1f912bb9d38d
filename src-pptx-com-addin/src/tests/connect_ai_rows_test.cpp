/*
 * Covers the AI-client rows in three stages: the functions that turn a ConnectAiRow into texts,
 * heights and button places, the merge of an action's result into the rows on show, and the
 * actions themselves. The action tests call run_connect_ai_action with a context from the fixture,
 * which takes its environment from an McpHome and its processes and program files from a
 * ScriptedControl. Positions and user-visible texts are compared exactly, so a changed margin,
 * line width or wording must be changed here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "components/kg-mcp-connect/client_status.h"
#include "components/kg-mcp-connect/config_paths.h"
#include "components/kg-mcp-connect/tests/mcp_home.h"
#include "src-pptx-com-addin/src/connect/connect_ai_rows.h"
#include "src-pptx-com-addin/src/tests/connect_scripted_control.h"

namespace kg::addin::connect {
namespace {

using mcp::test::McpHome;
using test::ScriptedControl;

// Fields other than provider and status keep their defaults, so the row is not busy and offers no
// restart until a test sets one.
ConnectAiRow idle_row(std::uint8_t provider, std::uint8_t status) {
    ConnectAiRow row;
    row.provider = provider;
    row.status = status;
    return row;
}

TEST(ConnectAiRows, TextsFollowStatusReconnectAndRestart) {
    // The status outranks the reconnect flag for a broken entry, which stays at "Update" with the
    // flag set; not connected and unknown turn to "Reconnect" with it. With restart_with set, both
    // texts name the program to restart.
    const struct {
        std::uint8_t status;
        bool reconnect;
        std::optional<std::string> restart_with;
        const char* label;
        const char* activity;
    } cases[] = {
        {kStatusConnected, false, std::nullopt, "Disconnect", "Disconnecting…"},
        {kStatusNotConnected, false, std::nullopt, "Connect", "Connecting…"},
        {kStatusNotConnected, true, std::nullopt, "Reconnect", "Connecting…"},
        {kStatusUpdateNeeded, false, std::nullopt, "Update", "Updating…"},
        {kStatusBrokenEntry, true, std::nullopt, "Update", "Updating…"},
        {kStatusUnknown, true, std::nullopt, "Reconnect", "Connecting…"},
        {kStatusNotConnected, false, "Claude", "Connect & restart Claude", "Restarting Claude…"},
    };
    for (const auto& c : cases) {
        ConnectAiRow row = idle_row(1, c.status);
        row.reconnect = c.reconnect;
        row.restart_with = c.restart_with;
        EXPECT_EQ(connect_ai_button_label(row), c.label) << int(c.status);
        // The second argument picks the action being described: false for the row's main action,
        // true for its restart.
        EXPECT_EQ(connect_ai_activity_text(row, false), c.activity) << int(c.status);
    }
    ConnectAiRow row = idle_row(3, kStatusConnected);
    EXPECT_EQ(connect_ai_activity_text(row, true), "Restarting the app…");
    row.restart_app = "Cursor";
    EXPECT_EQ(connect_ai_activity_text(row, true), "Restarting Cursor…");
    // The 1 is the button kind, the same number that comes first in a ConnectAiButtonRef: 0 is a
    // row's primary button, 1 its restart button, 2 a button at the bottom of the window.
    EXPECT_EQ(connect_ai_button_text(1, &row), "Restart Cursor");

    // The hub note stands alone while the row has no message and follows the message after a space
    // once there is one.
    row.hub_connected = true;
    EXPECT_EQ(client_status_with_hub_note(row), "Hub is connected too (both servers active).");
    row.message = "Restart Cursor to load the change.";
    EXPECT_EQ(client_status_with_hub_note(row),
              "Restart Cursor to load the change. Hub is connected too (both servers active).");
}

TEST(ConnectAiRows, LayoutStacksRowsAndPlacesButtons) {
    // A fresh window: six busy rows, no row buttons, 52 + 6 × 58 + 56 high.
    std::vector<ConnectAiRow> rows = fresh_connect_ai_rows();
    EXPECT_EQ(connect_ai_content_height(rows), 456);
    // Busy rows keep their height but offer no button, so only the two bottom buttons remain. They
    // start 14 below the last row: 52 + 6 × 58 + 14 = 414.
    std::vector<ConnectAiButton> buttons = layout_connect_ai_rows(rows);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].ref, (ConnectAiButtonRef{2, 0}));
    EXPECT_EQ(buttons[0].top, 414);
    EXPECT_EQ(buttons[1].left, 568);

    // Without rows the bottom buttons sit at 66 in a window 108 high.
    EXPECT_EQ(connect_ai_content_height({}), 108);
    EXPECT_EQ(layout_connect_ai_rows({})[0].top, 66);

    // Row heights by the wrapped detail: one line, 45 characters without a
    // space (two lines), five lines or more (four, the last cut with "…").
    rows = {idle_row(0, kStatusNotConnected), idle_row(1, kStatusNotConnected), idle_row(3, kStatusConnected)};
    // A detail line holds 44 characters: 45 spill one into a second line, and 5 × 44 = 220 would
    // need five lines where four are the most.
    rows[1].message = std::string(45, 'x');
    rows[2].message = std::string(5 * 44, 'y');
    rows[2].restart_app = "Cursor";
    // The first detail line is part of the 58; each further one adds 16, so two lines give 74 and
    // four give 58 + 3 × 16 = 106.
    EXPECT_EQ(connect_ai_row_height(rows[0]), 58);
    EXPECT_EQ(connect_ai_row_height(rows[1]), 74);
    EXPECT_EQ(connect_ai_row_height(rows[2]), 106);
    EXPECT_EQ(connect_ai_detail_lines(rows[2]).back(), std::string(43, 'y') + "…");
    // Each top is the one before plus that row's height: 52 + 58 = 110, then 110 + 74 = 184.
    EXPECT_EQ(connect_ai_row_tops(rows), (std::vector<double>{52, 110, 184}));

    rows[0].restart_with = "Claude";
    buttons = layout_connect_ai_rows(rows);
    // One primary button for each of the three rows, a restart button for the last row, and the
    // two bottom buttons.
    ASSERT_EQ(buttons.size(), 6u);
    // The wide button of a row whose action restarts Claude, named "… for …".
    EXPECT_EQ(buttons[0].ref, (ConnectAiButtonRef{0, 0}));
    // The wide button is 220 across, exactly the room of the two narrow ones with their gap: 96 +
    // 12 + 112.
    EXPECT_EQ(std::pair(buttons[0].left, buttons[0].right), std::pair(444.0, 664.0));
    // The offsets 15 here and 39 in the tallest row both centre a button 28 high: (58 - 28) / 2
    // and (106 - 28) / 2.
    EXPECT_EQ(buttons[0].top, 52 + 15);
    EXPECT_EQ(buttons[0].name, "Connect & restart Claude for Claude Desktop");
    EXPECT_EQ(buttons[1].name, "Connect Claude Code");
    // A running client to restart: the primary and the restart button.
    EXPECT_EQ(std::pair(buttons[2].left, buttons[2].right), std::pair(444.0, 540.0));
    EXPECT_EQ(buttons[3].ref, (ConnectAiButtonRef{1, 2}));
    EXPECT_EQ(std::pair(buttons[3].left, buttons[3].right), std::pair(552.0, 664.0));
    EXPECT_EQ(buttons[3].top, 184 + 39);
    EXPECT_EQ(buttons[4].top, 184 + 106 + 14);
    // Rows without a client get no buttons.
    rows[1].provider = kNoClient;
    EXPECT_EQ(layout_connect_ai_rows(rows).size(), 5u);
}

TEST(ConnectAiRows, MergeKeepsOtherRowsBusyWhileTheirActionsRun) {
    // Provider 3 sits at index 1, so the result below must be matched to its row by provider and
    // not by position.
    std::vector<ConnectAiRow> old = {idle_row(0, kStatusNotConnected), idle_row(3, kStatusNotConnected)};
    old[0].busy = old[1].busy = true;
    old[0].message = "old note";
    old[1].restart_app = "Cursor";
    ConnectAiResult result;
    result.rows = {idle_row(0, kStatusConnected), idle_row(3, kStatusConnected)};
    // Only the row of this provider takes the note and the restart offer and stops being busy.
    result.provider = 3;
    result.note = "Restart Cursor to load the change.";
    result.restart_app = "Cursor";
    std::vector<ConnectAiRow> rows = merge_connect_ai_rows(old, result);
    EXPECT_TRUE(rows[0].busy);  // its own action still runs
    EXPECT_EQ(rows[0].message, "old note");
    EXPECT_FALSE(rows[1].busy);
    EXPECT_EQ(rows[1].message, "Restart Cursor to load the change.");
    EXPECT_EQ(rows[1].restart_app, "Cursor");

    // A refresh (no note) ends every busy mark; an empty result keeps the rows.
    rows = merge_connect_ai_rows(old, ConnectAiResult{{idle_row(0, kStatusConnected)}, std::nullopt, kNoClient, {}});
    EXPECT_FALSE(rows[0].busy);
    EXPECT_EQ(rows[0].message, "old note");
    // A result without rows must not empty the window: both old rows stay with their restart
    // offer, and only the busy marks go.
    rows = merge_connect_ai_rows(old, ConnectAiResult{});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[1].busy);
    EXPECT_EQ(rows[1].restart_app, "Cursor");
}

// Gives each test its own home and scripted machine. The callbacks in a context point back into
// the fixture, so a context must not outlive the test.
class ConnectAiActions : public ::testing::Test {
protected:
    McpHome home;
    ScriptedControl control;

    ConnectAiContext context() {
        ConnectAiContext c;
        c.control = &control;
        // Looks in home.env at the time of the call, so a variable that a test sets or erases is
        // seen even by a context made earlier.
        c.env = [this](std::string_view name) -> std::optional<std::string> {
            auto it = home.env.find(std::string(name));
            if (it == home.env.end()) return std::nullopt;
            return it->second;
        };
        // The entries' command must name a program that is there.
        c.server_program = (home.root() / "kg-pptx-mcp.exe").string();
        std::ofstream(c.server_program) << "stand-in";
        c.warn = [this](const std::string& line) { warnings.push_back(line); };
        return c;
    }
    std::vector<std::string> warnings;
};

TEST_F(ConnectAiActions, WithoutAProfileEveryRowSaysSo) {
    home.env.erase("USERPROFILE");
    const ConnectAiResult result = run_connect_ai_action(ConnectAiAction::connect, 3, context());
    EXPECT_EQ(result.note, "USERPROFILE is not set");
    ASSERT_EQ(result.rows.size(), 6u);
    // A failure that concerns no single client is written into each of the six rows as well as the
    // note, and leaves their status unknown.
    for (const ConnectAiRow& row : result.rows) {
        EXPECT_EQ(row.message, "USERPROFILE is not set");
        EXPECT_EQ(row.status, kStatusUnknown);
    }
    // The snippet needs no profile.
    EXPECT_NE(config_snippet_for_copy(context()).find("korvagraph-powerpoint"), std::string::npos);
}

TEST_F(ConnectAiActions, ConnectDisconnectAndTheClientsRecord) {
    home.env["LOCALAPPDATA"] = (home.root() / "local").string();
    std::filesystem::create_directories(home.home() / ".cursor");
    // One close request would end this Cursor. Because it is running, connecting it yields both a
    // note and a restart_app.
    control.running["Cursor.exe"] = 1;
    const auto record = connected_clients_file_path(context().env);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, (home.root() / "local" / "Korvagraph" / "PowerPoint add-in" / "connected-ai-clients.json").string());

    ConnectAiResult result = run_connect_ai_action(ConnectAiAction::connect, 3, context());
    EXPECT_EQ(result.note, "Restart Cursor to load the change.");
    EXPECT_EQ(result.restart_app, "Cursor");
    EXPECT_EQ(result.rows[3].status, kStatusConnected) << result.rows[3].message;
    EXPECT_TRUE(result.rows[3].installed);
    // The clients record lies apart from Cursor's own mcp.json, so it can outlast the entry that
    // is deleted next.
    EXPECT_EQ(mcp::read_connected_clients(*record), (std::set<mcp::McpProvider>{mcp::McpProvider::Cursor}));

    // The user's client drops the entry itself: the row offers Reconnect.
    std::filesystem::remove(home.home() / ".cursor" / "mcp.json");
    // A refresh acts on no client, hence kNoClient and no note; what it finds shows only in the
    // rows.
    result = run_connect_ai_action(ConnectAiAction::refresh, kNoClient, context());
    EXPECT_FALSE(result.note);
    EXPECT_TRUE(result.rows[3].reconnect);
    EXPECT_EQ(result.rows[3].message, "Removed by Cursor.");
    EXPECT_EQ(connect_ai_button_label(result.rows[3]), "Reconnect");

    // Clients without a desktop application get their own hint.
    control.running.clear();
    result = run_connect_ai_action(ConnectAiAction::connect, 4, context());
    EXPECT_EQ(result.note, "Restart OpenCode to load the new server.");
    result = run_connect_ai_action(ConnectAiAction::disconnect, 4, context());
    EXPECT_EQ(result.note, "Restart OpenCode to load the new server.");
    EXPECT_EQ(result.rows[4].status, kStatusNotConnected);
    // The contexts of this test share the fixture's list, so this covers all the actions above at
    // once.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ConnectAiActions, RestartNotes) {
    home.env["LOCALAPPDATA"] = "/local";
    control.running["Cursor.exe"] = 1;
    control.files.insert("/local/Programs/Cursor/Cursor.exe");
    // ScriptedControl's start_file only logs and does not put the image back into running, so the
    // second restart finds Cursor closed.
    EXPECT_EQ(run_connect_ai_action(ConnectAiAction::restart, 3, context()).note, "Restarted.");
    // Not running: the restart's own failure text.
    EXPECT_EQ(run_connect_ai_action(ConnectAiAction::restart, 3, context()).note, "Cursor is not open.");
    EXPECT_EQ(run_connect_ai_action(ConnectAiAction::restart, kNoClient, context()).note, std::nullopt);
}

}  // namespace
}  // namespace kg::addin::connect
