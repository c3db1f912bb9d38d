// The "Connect AI agents" window's logic without the window: one row per AI
// client with its texts, the buttons' layout at 96 dpi, the actions a
// worker runs (refresh, connect, disconnect, restart) and the merge of a
// worker's result into the rows on screen.
//
// Everything here is a plain function of its arguments: the window (in
// `server/connect_ai_window`) keeps the rows of its thread and hands the
// worker only an action and a client index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/env_lookup.h"
#include "base/result.h"
#include "components/kg-mcp-connect/mcp_provider.h"
#include "src-pptx-com-addin/src/connect/client_restart.h"

namespace kg::addin::connect {

inline constexpr std::uint8_t kNoClient = 255;
// Status bytes: the connection states of the client's files; any other
// value is "not yet known".
inline constexpr std::uint8_t kStatusConnected = 0, kStatusNotConnected = 1, kStatusUpdateNeeded = 2,
                              kStatusBrokenEntry = 3, kStatusUnknown = 255;

struct ConnectAiRow {
    std::string message;   // the line under the client: last outcome, else the status note
    std::string activity;  // what the row does while busy (empty: "Working…")
    std::optional<std::string> restart_app;   // a running client to restart (adds a restart button)
    std::optional<std::string> restart_with;  // what the primary action restarts itself
    bool installed = false;
    bool hub_connected = false;
    bool busy = false;
    bool reconnect = false;  // connected before, the client removed the entry itself
    std::uint8_t status = kStatusUnknown;
    std::uint8_t provider = kNoClient;
    friend bool operator==(const ConnectAiRow&, const ConnectAiRow&) = default;
};

// What a worker hands back: every client's row, the action's outcome (on
// the acted-on client's row) and a client to restart.
struct ConnectAiResult {
    std::vector<ConnectAiRow> rows;
    std::optional<std::string> note;
    std::uint8_t provider = kNoClient;
    std::optional<std::string> restart_app;
};

enum class ConnectAiAction : std::uint8_t { refresh = 0, connect = 1, disconnect = 2, restart = 3 };

// Button kinds: 0 a row's primary action, 1 its restart, 2 "Copy config",
// 3 "Close". Kinds 0 and 1 are a row's; kinds 2 and 3 exist once, and two
// references to them are the same whatever their rows.
struct ConnectAiButtonRef {
    std::uint8_t kind = 0;
    std::size_t row = 0;
    friend bool operator==(const ConnectAiButtonRef& a, const ConnectAiButtonRef& b) {
        return a.kind == b.kind && (a.kind > 1 || a.row == b.row);
    }
};
struct ConnectAiButton {
    ConnectAiButtonRef ref;
    double left = 0, top = 0, right = 0, bottom = 0;  // 96-dpi pixels from the window's corner
    std::string name;                                   // the accessible name
};

inline constexpr double kConnectAiWidth = 680;
inline constexpr double kConnectAiHeaderHeight = 52;

// ---- Texts ----

// "Claude Desktop" … "Antigravity"; empty for no client.
std::string connect_ai_client_name(std::uint8_t provider);
// The message, with " Hub is connected too (both servers active)." when
// the hub is connected as well (the hub sentence alone after no message).
std::string client_status_with_hub_note(const ConnectAiRow& row);
// "Disconnect", "Connect", "Reconnect" or "Update", with " & restart {app}"
// when the action restarts an application itself.
std::string connect_ai_button_label(const ConnectAiRow& row);
// The busy text of a starting action ("Connecting…", "Restarting Cursor…").
std::string connect_ai_activity_text(const ConnectAiRow& row, bool restarting);
// The label drawn on a button: kind 1 "Restart {app}", 2 "Copy config",
// 3 "Close", 0 the row's button label.
std::string connect_ai_button_text(std::uint8_t kind, const ConnectAiRow* row);
// The status word under the busy mark and the table's colours' key.
std::string connect_ai_status_word(const ConnectAiRow& row);

// ---- Layout ----

// The shown detail broken into at most 4 lines of 44 characters.
std::vector<std::string> connect_ai_detail_lines(const ConnectAiRow& row);
// max(58, 42 + 16 × lines), lines at least 1: 58, 74, 90 or 106.
double connect_ai_row_height(const ConnectAiRow& row);
// The rows' tops, from 52 down without gaps.
std::vector<double> connect_ai_row_tops(const std::vector<ConnectAiRow>& rows);
// The last row's bottom plus 56; 108 without rows.
double connect_ai_content_height(const std::vector<ConnectAiRow>& rows);
// The buttons in layout (and Tab) order: each idle row with a client its
// primary button (and restart button), then "Copy config" and "Close".
std::vector<ConnectAiButton> layout_connect_ai_rows(const std::vector<ConnectAiRow>& rows);

// ---- Rows and results ----

// Six rows, one per client in index order, busy with an unknown status.
std::vector<ConnectAiRow> fresh_connect_ai_rows();
// The rows after a worker's result (see the window's result handling).
std::vector<ConnectAiRow> merge_connect_ai_rows(const std::vector<ConnectAiRow>& old_rows, const ConnectAiResult& result);

// ---- The worker's side ----

// What the actions read of the machine: its processes, its environment and
// where the server program lies.
struct ConnectAiContext {
    ClientProcessControl* control = nullptr;
    EnvLookup env = process_env();
    std::string server_program;  // the full path of kg-pptx-mcp.exe
    std::function<void(const std::string&)> warn;  // a WARN line of the log (none: dropped)
};

// The add-in's server entry; fails with "USERPROFILE is not set" (only when
// the home folder is needed).
Result<mcp::McpServerSpec> build_server_spec(const ConnectAiContext& context, bool need_home = true);
// The connected-clients record: %LOCALAPPDATA%/Korvagraph/PowerPoint
// add-in/connected-ai-clients.json; none without LOCALAPPDATA.
std::optional<std::string> connected_clients_file_path(const EnvLookup& env);
// The snippet a user pastes into a client configured by hand.
std::string config_snippet_for_copy(const ConnectAiContext& context);
// One action for one client (refresh ignores the client), then every row
// read again.
ConnectAiResult run_connect_ai_action(ConnectAiAction action, std::uint8_t provider, const ConnectAiContext& context);

}  // namespace kg::addin::connect
