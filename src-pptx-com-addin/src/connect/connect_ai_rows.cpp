/*
 * Turns the state of the AI clients' configuration files into rows, texts and button boxes, and
 * runs the actions that change those files. An action enters through run_connect_ai_action, which
 * puts the outcome in the result's note and then reads the rows from the files again, so they show
 * what the files hold after the change. merge_connect_ai_rows lays that result over the rows on
 * screen. The provider byte is an index into mcp::all_providers throughout, and the table of hints
 * below depends on the same order. Heights, tops and buttons come from one box function fed with
 * one text, so they agree with each other.
 */
#include "src-pptx-com-addin/src/connect/connect_ai_rows.h"

#include <algorithm>
#include <set>

#include "components/kg-mcp-connect/client_config.h"
#include "components/kg-mcp-connect/client_status.h"
#include "components/kg-mcp-connect/config_paths.h"
#include "src-pptx-com-addin/ui-model/window_text/word_wrap.h"

namespace kg::addin::connect {

namespace {

constexpr const char* kConnectAiHubSentence = "Hub is connected too (both servers active).";
constexpr double kConnectAiButtonHeight = 28;

// Hints shown after a change when the client's application is not running.
constexpr const char* kConnectAiClientHints[6] = {
    "Quit Claude Desktop fully and reopen it.",
    "Restart Claude Code or run /reload-plugins",
    "Restart ChatGPT or Codex, then start a new Codex task.",
    "Restart Cursor (or refresh MCP).",
    "Restart OpenCode to load the new server.",
    "Restart Antigravity or start a new conversation.",
};

// The maker's other servers whose entries mean "the hub is connected too".
constexpr const char* kConnectAiHubNames[3] = {"Korvagraph-Hub", "korvagraph", "ovrane"};

// Refuses kNoClient (255) and any other byte past the end of the list.
bool connect_ai_has_client(std::uint8_t provider) { return provider < mcp::all_providers.size(); }

// Indexes without a check: a byte from outside must pass connect_ai_has_client first, while the
// loops over all_providers are in range by themselves.
mcp::McpProvider connect_ai_provider_of(std::uint8_t provider) { return mcp::all_providers[provider]; }

void connect_ai_warn(const ConnectAiContext& context, const std::string& text) {
    if (context.warn) context.warn(text);
}

// Every client's row read from its files.
std::vector<ConnectAiRow> connect_ai_read_rows(const ConnectAiContext& context) {
    std::vector<ConnectAiRow> rows;
    auto spec = build_server_spec(context);
    // Without a spec no file can be looked at, yet each client still gets its row, carrying the
    // reason as its message and keeping the default unknown status.
    if (!spec) {
        for (std::uint8_t i = 0; i < mcp::all_providers.size(); ++i) {
            ConnectAiRow row;
            row.provider = i;
            row.message = spec.error().message;
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // Stays empty without LOCALAPPDATA; then no row can be marked for reconnecting.
    std::set<mcp::McpProvider> connected;
    if (auto record = connected_clients_file_path(context.env)) connected = mcp::read_connected_clients(*record);
    for (std::uint8_t i = 0; i < mcp::all_providers.size(); ++i) {
        const mcp::McpProvider p = connect_ai_provider_of(i);
        const mcp::ProviderStatus status = mcp::provider_status(*spec, p);
        ConnectAiRow row;
        row.provider = i;
        // The enum's value becomes the status byte directly, so the kStatus constants must keep
        // the same numbers as McpConnectionState.
        row.status = std::uint8_t(status.state);
        row.installed = status.installed;
        row.message = status.note.value_or("");
        // Without process control this stays empty, and the button's label promises no restart.
        if (context.control) row.restart_with = running_claude_app(*context.control, p);
        for (const char* name : kConnectAiHubNames)
            if (mcp::server_entry_present(*spec, p, name)) row.hub_connected = true;
        // The record follows each successful connect and disconnect made here. A client it still
        // names although its entry is gone is therefore taken to have dropped the entry itself;
        // the text replaces the note from the status.
        if (status.state == mcp::McpConnectionState::NotConnected && connected.count(p) != 0) {
            row.reconnect = true;
            row.message = "Removed by " + connect_ai_client_name(i) + ".";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The server spec an action writes, when it can run: a spec and the
// machine's processes to read; else none, the note saying why.
std::optional<mcp::McpServerSpec> connect_ai_action_spec(ConnectAiResult& result, const ConnectAiContext& context) {
    auto spec = build_server_spec(context);
    if (!spec) {
        result.note = spec.error().message;
        return std::nullopt;
    }
    if (!context.control) {
        result.note = "the machine's processes cannot be read";
        return std::nullopt;
    }
    return std::move(*spec);
}

// Connect or disconnect, and the note that tells the user what to do next.
void connect_ai_apply(ConnectAiResult& result, bool connect, std::uint8_t provider, const ConnectAiContext& context) {
    const mcp::McpProvider p = connect_ai_provider_of(provider);
    const std::optional<mcp::McpServerSpec> spec = connect_ai_action_spec(result, context);
    if (!spec) return;
    // Asked before the change, because the call below may close and start that application; the
    // name is needed afterwards for the note.
    const std::optional<std::string> claude = running_claude_app(*context.control, p);
    auto applied = apply_with_claude_restart(*context.control, *spec, p, connect, spec->product);
    if (!applied) {
        result.note = applied.error().message;
        return;
    }
    // Recorded only once the change has gone through. A record that cannot be written costs a
    // warning and not the action, since the client's configuration is already changed by then.
    if (auto record = connected_clients_file_path(context.env)) {
        if (auto written = mcp::update_connected_clients(*record, p, connect); !written)
            connect_ai_warn(context, "connect AI agents: " + written.error().message);
    }
    if (claude) {
        result.note = "Done; " + *claude + " restarted with the change.";
        return;
    }
    // These two get their fixed hint without a look at the running processes, so they are never
    // offered a restart button.
    if (provider == 1 || provider == 4) {
        result.note = kConnectAiClientHints[provider];
        return;
    }
    const ClientApp app = client_app(*context.control, p);
    // A running application gets both the note and restart_app, which the merge turns into a
    // second button on the row. One that is not running only gets the hint.
    if (app.running) {
        result.note = "Restart " + app.name + " to load the change.";
        result.restart_app = app.name;
    } else {
        result.note = kConnectAiClientHints[provider];
    }
}

// Leaves result.restart_app unset on failure as on success, so the merge takes the restart button
// off the row once the action has ended.
void connect_ai_restart(ConnectAiResult& result, std::uint8_t provider, const ConnectAiContext& context) {
    const std::optional<mcp::McpServerSpec> spec = connect_ai_action_spec(result, context);
    if (!spec) return;
    auto repaired = restart_and_repair(*context.control, *spec, connect_ai_provider_of(provider), spec->product);
    if (!repaired) {
        result.note = repaired.error().message;
        return;
    }
    // An empty list means that no entry went missing while the client closed.
    if (repaired->empty()) {
        result.note = "Restarted.";
        return;
    }
    std::string names;
    // Two names A and B read "Restarted; put the entry back in A and B."
    for (mcp::McpProvider p : *repaired) {
        if (!names.empty()) names += " and ";
        names += std::string(mcp::provider_display_name(p));
    }
    result.note = "Restarted; put the entry back in " + names + ".";
}

}  // namespace

std::string connect_ai_client_name(std::uint8_t provider) {
    return connect_ai_has_client(provider) ? std::string(mcp::provider_display_name(connect_ai_provider_of(provider)))
                                           : std::string();
}

// With the hub connected, the message "Removed by X." becomes "Removed by X. Hub is connected too
// (both servers active)."
std::string client_status_with_hub_note(const ConnectAiRow& row) {
    if (!row.hub_connected) return row.message;
    return row.message.empty() ? std::string(kConnectAiHubSentence) : row.message + " " + kConnectAiHubSentence;
}

// Status 2 with restart_with "X" gives "Update & restart X". An unknown status falls to the
// default and reads like a client that is not connected.
std::string connect_ai_button_label(const ConnectAiRow& row) {
    std::string label;
    switch (row.status) {
        case kStatusConnected: label = "Disconnect"; break;
        case kStatusUpdateNeeded:
        case kStatusBrokenEntry: label = "Update"; break;
        default: label = row.reconnect ? "Reconnect" : "Connect"; break;
    }
    if (row.restart_with) label += " & restart " + *row.restart_with;
    return label;
}

// Needs the row as it was before the action: the old status tells what the click does, so
// Connected reads as disconnecting. An explicit restart comes first and names restart_app, not
// restart_with.
std::string connect_ai_activity_text(const ConnectAiRow& row, bool restarting) {
    if (restarting) return "Restarting " + row.restart_app.value_or("the app") + "…";
    if (row.restart_with) return "Restarting " + *row.restart_with + "…";
    switch (row.status) {
        case kStatusConnected: return "Disconnecting…";
        case kStatusUpdateNeeded:
        case kStatusBrokenEntry: return "Updating…";
        default: return "Connecting…";
    }
}

// The row may be null: kinds 2 and 3 never read it, and the row kinds then give an empty text.
std::string connect_ai_button_text(std::uint8_t kind, const ConnectAiRow* row) {
    switch (kind) {
        case 2: return "Copy config";
        case 3: return "Close";
        case 1: return row && row->restart_app ? "Restart " + *row->restart_app : std::string();
        default: return row ? connect_ai_button_label(*row) : std::string();
    }
}

std::string connect_ai_status_word(const ConnectAiRow& row) {
    if (row.busy) return "Working…";
    switch (row.status) {
        case kStatusConnected: return "Connected";
        case kStatusNotConnected: return "Not connected";
        case kStatusUpdateNeeded: return "Update needed";
        case kStatusBrokenEntry: return "Broken entry";
        default: return "Checking…";
    }
}

// Wraps the same string that connect_ai_row_boxes measures; a different text here could need more
// lines than the row has room for.
std::vector<std::string> connect_ai_detail_lines(const ConnectAiRow& row) {
    return ui_model::wrap_words_to_lines(client_status_with_hub_note(row), 44, 4);
}

namespace {

// The rows' boxes, the first below the header.
std::vector<ui_model::ClientRowBox> connect_ai_row_boxes(const std::vector<ConnectAiRow>& rows) {
    std::vector<std::string> statuses;
    statuses.reserve(rows.size());
    for (const ConnectAiRow& row : rows) statuses.push_back(client_status_with_hub_note(row));
    return ui_model::client_row_boxes(statuses, kConnectAiHeaderHeight);
}

}  // namespace

// Measured alone and from top 0, as only the height is used and that does not depend on the rows
// above.
double connect_ai_row_height(const ConnectAiRow& row) {
    return ui_model::client_row_boxes({client_status_with_hub_note(row)}, 0).front().height;
}

std::vector<double> connect_ai_row_tops(const std::vector<ConnectAiRow>& rows) {
    std::vector<double> tops;
    for (const ui_model::ClientRowBox& box : connect_ai_row_boxes(rows)) tops.push_back(box.top);
    return tops;
}

double connect_ai_content_height(const std::vector<ConnectAiRow>& rows) {
    // Also keeps back() below from being called on an empty list.
    if (rows.empty()) return 108;
    const ui_model::ClientRowBox last = connect_ai_row_boxes(rows).back();
    // One row with one line of text: 52 + 58 + 56 = 166.
    return last.top + last.height + 56;
}

std::vector<ConnectAiButton> layout_connect_ai_rows(const std::vector<ConnectAiRow>& rows) {
    std::vector<ConnectAiButton> out;
    const std::vector<ui_model::ClientRowBox> boxes = connect_ai_row_boxes(rows);
    double y = kConnectAiHeaderHeight;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ConnectAiRow& row = rows[i];
        // Centres the button in its row. A first row 58 high starts at 52, so its button runs from
        // 52 + 15 = 67 to 95.
        const double top = boxes[i].top + (boxes[i].height - kConnectAiButtonHeight) / 2,
                     bottom = top + kConnectAiButtonHeight;
        // Moved on before the skip below, so that a busy row without buttons still pushes the two
        // bottom buttons down.
        y = boxes[i].top + boxes[i].height;
        if (row.busy || !connect_ai_has_client(row.provider)) continue;
        const std::string client = connect_ai_client_name(row.provider);
        const std::string label = connect_ai_button_label(row);
        // The longer label takes the width of both buttons, 444 to 664, and no separate restart
        // button is added because the action restarts the application itself.
        if (row.restart_with) {
            out.push_back({{0, i}, 444, top, 664, bottom, label + " for " + client});
            continue;
        }
        out.push_back({{0, i}, 444, top, 540, bottom, label + " " + client});
        if (row.restart_app) out.push_back({{1, i}, 552, top, 664, bottom, "Restart " + *row.restart_app});
    }
    // After a single row 58 high, y is 110, so the bottom buttons run from 124 to 152 and leave 14
    // below them in a content height of 166. Without rows they run from 66 to 94, again 14 short
    // of 108.
    const double top = rows.empty() ? 66 : y + 14;
    out.push_back({{2, 0}, 16, top, 136, top + kConnectAiButtonHeight, "Copy config"});
    out.push_back({{3, 0}, 568, top, 664, top + kConnectAiButtonHeight, "Close"});
    return out;
}

// The busy mark keeps row buttons out of the layout until a first result is merged; a refresh
// carries no note and so clears it on each row it matches.
std::vector<ConnectAiRow> fresh_connect_ai_rows() {
    std::vector<ConnectAiRow> rows(mcp::all_providers.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].provider = std::uint8_t(i);
        rows[i].busy = true;
    }
    return rows;
}

std::vector<ConnectAiRow> merge_connect_ai_rows(const std::vector<ConnectAiRow>& old_rows, const ConnectAiResult& result) {
    // A result without rows keeps the old ones, and its note still reaches the acted-on client.
    std::vector<ConnectAiRow> rows = result.rows.empty() ? old_rows : result.rows;
    for (ConnectAiRow& row : rows) {
        const ConnectAiRow* old = nullptr;
        // Matched by provider and not by position, so the two lists may differ in order or length.
        for (const ConnectAiRow& o : old_rows)
            if (o.provider == row.provider) {
                old = &o;
                break;
            }
        // The outcome replaces whatever the fresh read said about this client, and the restart
        // button appears or goes with the result.
        if (result.note && row.provider == result.provider) {
            row.message = *result.note;
            row.restart_app = result.restart_app;
            row.busy = false;
        } else if (old) {
            // A fresh note wins over the old message; with none, the last outcome stays readable.
            if (row.message.empty()) row.message = old->message;
            row.restart_app = old->restart_app;
            // Another row's action ended: this row's own action still runs.
            row.busy = result.note ? old->busy : false;
        }
    }
    return rows;
}

// An empty environment function and an empty variable both count as not set. With need_home false
// the spec's home stays empty and nothing here fails.
Result<mcp::McpServerSpec> build_server_spec(const ConnectAiContext& context, bool need_home) {
    mcp::McpServerSpec spec;
    spec.env = context.env;
    if (need_home) {
        const std::optional<std::string> home = context.env ? context.env("USERPROFILE") : std::nullopt;
        if (!home || home->empty()) return mcp::config_failure("USERPROFILE is not set");
        spec.home = *home;
    }
    spec.command = mcp::config_command_path(context.server_program);
    return spec;
}

std::optional<std::string> connected_clients_file_path(const EnvLookup& env) {
    const std::optional<std::string> local = env ? env("LOCALAPPDATA") : std::nullopt;
    if (!local || local->empty()) return std::nullopt;
    return mcp::join_path(*local, {"Korvagraph", "PowerPoint add-in", "connected-ai-clients.json"});
}

std::string config_snippet_for_copy(const ConnectAiContext& context) {
    // Asks for no home folder, so the snippet can be copied even where USERPROFILE is missing.
    auto spec = build_server_spec(context, false);
    return spec ? mcp::config_snippet(*spec) : std::string();
}

ConnectAiResult run_connect_ai_action(ConnectAiAction action, std::uint8_t provider, const ConnectAiContext& context) {
    ConnectAiResult result;
    result.provider = provider;
    // An index without a client skips the action and leaves the note unset, but the rows are still
    // read.
    const bool client = connect_ai_has_client(provider);
    switch (action) {
        case ConnectAiAction::connect:
        case ConnectAiAction::disconnect:
            if (client) connect_ai_apply(result, action == ConnectAiAction::connect, provider, context);
            break;
        case ConnectAiAction::restart:
            if (client) connect_ai_restart(result, provider, context);
            break;
        case ConnectAiAction::refresh: break;
    }
    // Has to come after the action: read earlier, the rows would show the files before the change.
    // It also runs after a failed action, which may have left them as they were.
    result.rows = connect_ai_read_rows(context);
    return result;
}

}  // namespace kg::addin::connect
