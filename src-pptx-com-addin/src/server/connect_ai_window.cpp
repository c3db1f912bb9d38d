// The "Connect AI agents" window: its state steps, picture, hit test, keys,
// clicks, worker threads and messages on the window stand-in.
#include "src-pptx-com-addin/ui-model/window_records/window_records.h"
#include "src-pptx-com-addin/src/server/connect_ai_window.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>

#include "base/numbers.h"
#include "base/utf8.h"
#include "platform/window/clipboard.h"
#include "platform/window/message_loop.h"
#include "platform/window/uia.h"
#include "src-pptx-com-addin/excel-link/excel_automation.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/worker_threads.h"
#include "src-pptx-com-addin/src/overlay/kit_accessibility.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"
#include "src-pptx-com-addin/src/server/module_path.h"
#include "src-pptx-com-addin/src/server/window_paint.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"

namespace kg::addin {

namespace pw = platform::window;
using connect::ConnectAiAction;
using connect::ConnectAiButton;
using connect::ConnectAiButtonRef;
using connect::ConnectAiResult;
using connect::ConnectAiRow;

namespace {

constexpr std::uint32_t kConnectAiWmActivateApp = 0x001C;
constexpr std::uint32_t kConnectAiWmGetObject = 0x003D;
constexpr std::uint32_t kConnectAiWmWindowPosChanged = 0x0047;
constexpr std::uint32_t kConnectAiWmGetDlgCode = 0x0087;
constexpr pw::LResult kConnectAiHtCaption = 2;
constexpr pw::LResult kConnectAiDlgcWantAllKeys = 0x0004;
constexpr std::uint32_t kConnectAiVkTab = 0x09, kConnectAiVkReturn = 0x0D, kConnectAiVkSpace = 0x20;
// The accessibility invoke of item wParam (the kit's message).
constexpr std::uint32_t kConnectAiInvokeItem = pw::WM_APP + 75;
constexpr std::int32_t kConnectAiPaneType = 50033, kConnectAiButtonType = 50000, kConnectAiTextType = 50020;

// All the window needs on its UI thread. Only the post gate is shared with the workers, so nothing
// here takes a lock.
struct ConnectAiWindowPart {
    pw::Hwnd hwnd = 0;
    std::unique_ptr<kit::KitPainter> painter;
    LayeredFrameCache frames;  // the window's last picture
    ConnectAiWindowState state;
    double scale = 1;
    std::optional<ConnectAiServices> services;
};

ConnectAiWindowPart& connect_ai_part() {
    thread_local ConnectAiWindowPart part;
    return part;
}

const ConnectAiServices& connect_ai_services() {
    ConnectAiWindowPart& part = connect_ai_part();
    // Built at first use. Setting the services to nothing through the test hook makes the next use
    // build the machine's own again.
    if (!part.services) part.services = machine_connect_ai_services();
    return *part.services;
}

std::vector<ConnectAiButton> connect_ai_layout(const ConnectAiWindowState& state) {
    return connect::layout_connect_ai_rows(state.rows);
}

const ConnectAiRow* connect_ai_row_at(const ConnectAiWindowState& state, std::size_t row) {
    // Null for an index past the rows, so a caller can pass on a button's row without checking it
    // first.
    return row < state.rows.size() ? &state.rows[row] : nullptr;
}

bool connect_ai_row_has_client(const ConnectAiRow& row) { return row.provider != connect::kNoClient; }

// When the system setting cannot be read, animation counts as on.
bool connect_ai_animating() { return pw::GetClientAreaAnimation().value_or(true); }

// The busy marks turn every 30 ms while a row is busy and the system
// animates inside windows.
void update_connect_ai_animation(pw::Hwnd hwnd) {
    ConnectAiWindowState& state = connect_ai_part().state;
    const bool busy = std::any_of(state.rows.begin(), state.rows.end(), [](const ConnectAiRow& r) { return r.busy; });
    if (busy && connect_ai_animating()) {
        // Set only when the animation starts. A second row going busy keeps the first start time,
        // so the turning marks do not jump back to angle 0.
        if (!state.busy_since_ms) state.busy_since_ms = host_clock().now_ms();
        (void)pw::SetWindowTimer(hwnd, kConnectAiAnimationTimer, 30);
    } else {
        (void)pw::KillWindowTimer(hwnd, kConnectAiAnimationTimer);
    }
    // Cleared once no row is busy, so the next busy spell begins again at angle 0.
    if (!busy) state.busy_since_ms.reset();
}

// The window workers may post their results to: set while it is open and
// cleared, under the lock every post takes, before the window frees its
// queued results and goes; a worker that finds it closed frees its own.
struct ConnectAiPostGate {
    std::mutex mutex;
    // 0 means closed. Window handles here are nonzero, so no worker's handle matches a closed
    // gate.
    pw::Hwnd open = 0;
};

ConnectAiPostGate& connect_ai_post_gate() {
    static ConnectAiPostGate gate;
    return gate;
}

// One worker thread per action; it owns nothing of the window and reaches
// it only through the post of its result.
void start_connect_ai_worker(pw::Hwnd hwnd, ConnectAiAction action, std::uint8_t provider) {
    // Reads the rows, so the caller must have marked the row busy before starting its worker.
    update_connect_ai_animation(hwnd);
    // Copied on the UI thread. The services live in thread-local state, so a lookup from the
    // worker would find another thread's empty part, and replacing the services later must not
    // disturb a running action.
    auto run = connect_ai_services().run_action;
    const platform::Clock& clock = pw::message_clock();
    // Counted before the thread starts, so there is no moment when the work is under way but
    // unknown to the clock. Each path ends the count once: the thread's last step, or the catch
    // when no thread came up.
    clock.worker_begins();
    try {
        start_worker_thread("kg-connect-ai", [hwnd, action, provider, run, &clock] {
            auto result = std::make_unique<ConnectAiResult>();
            // A failed action answers the window with an empty result.
            if (!run_thread_body("kg-connect-ai", [&] { if (run) *result = run(action, provider); }))
                *result = ConnectAiResult{};
            // The pointer crosses the message queue as a plain number. Once posted it belongs to
            // the window, which takes it over in place_connect_ai_window or frees it in
            // destroy_connect_ai_window.
            ConnectAiResult* raw = result.release();
            bool posted = false;
            {
                ConnectAiPostGate& gate = connect_ai_post_gate();
                std::lock_guard lock(gate.mutex);
                // Test and post share the lock that closing the window takes. A post therefore
                // either lands before the gate closes, and is drained there, or is refused and
                // freed here.
                posted = gate.open == hwnd &&
                         pw::PostMessage(hwnd, WM_CONNECT_AI_RESULT, 0, pw::LParam(reinterpret_cast<std::intptr_t>(raw)));
            }
            if (!posted) delete raw;  // the window is gone or going
            clock.worker_ends();
        });
    } catch (const std::exception& e) {
        clock.worker_ends();
        write_log("WARN", std::string("connect AI agents: no worker thread (") + e.what() + ")");
    }
}

void copy_config_snippet_to_clipboard() {
    ConnectAiWindowState& state = connect_ai_part().state;
    const auto& snippet = connect_ai_services().config_snippet;
    const std::string text = snippet ? snippet() : std::string();
    // An empty answer means the copy succeeded; otherwise it holds the reason, which the note
    // shows to the user.
    const std::optional<std::string> failed = pw::PutClipboardText(utf8_to_utf16(text));
    state.note = failed ? "Could not copy: " + *failed : "Copied the JSON for mcpServers.";
}

// What the kit's UI Automation providers read: the snapshot tree, fresh at
// every call; an item's activation (WM_APP+75) presses the button at its
// position.
AccessibilitySnapshot connect_ai_access_snapshot() { return kit_accessibility_snapshot(connect_ai_accessibility_tree()); }

pw::LResult connect_ai_handle_message(pw::Hwnd hwnd, std::uint32_t message, pw::WParam wparam, pw::LParam lparam) {
    ConnectAiWindowPart& part = connect_ai_part();
    switch (message) {
        case kConnectAiWmActivateApp: return 0;  // the stand-in keeps no top-most band
        case kConnectAiWmGetObject:
            // The root id is negative and may arrive widened without its sign, hence the
            // comparison in 32 bits. Other object requests get 0.
            if (std::int32_t(lparam) != pw::UiaRootObjectId) return 0;
            return pw::UiaReturnRawElementProvider(hwnd, wparam, lparam, make_kit_root_provider(hwnd));
        case kConnectAiWmWindowPosChanged:
            if (pw::IsWindowVisible(hwnd)) layout_connect_ai_window(hwnd);
            return 0;
        // The point is in screen pixels here, unlike in the mouse messages below, so the window's
        // corner has to be taken off first.
        case pw::WM_NCHITTEST: {
            const pw::Point p = pw::UnpackPoint(lparam);
            const auto at = pw::GetWindowRect(hwnd);
            if (!at) return pw::HTCLIENT;
            const double y = (p.y - at->top) / part.scale;
            // The header strip counts as a title bar, by which the window can be dragged. A button
            // lying in it must stay client area, or it would receive no clicks.
            if (y < connect::kConnectAiHeaderHeight && !connect_ai_hit_test(p)) return kConnectAiHtCaption;
            return pw::HTCLIENT;
        }
        // Asks for every key, so Tab, Enter and Escape reach connect_ai_window_key and are not
        // used up by dialog navigation.
        case kConnectAiWmGetDlgCode: return kConnectAiDlgcWantAllKeys;
        case pw::WM_KEYDOWN: (void)connect_ai_window_key(hwnd, std::uint32_t(wparam)); return 0;
        case pw::WM_TIMER:
            // The tick only repaints. The angle comes from the clock, so late or missed ticks do
            // not slow the marks down.
            if (wparam == kConnectAiAnimationTimer && pw::IsWindowVisible(hwnd)) layout_connect_ai_window(hwnd);
            return 0;
        case pw::WM_MOUSEMOVE: {
            const pw::Point p = pw::UnpackPoint(lparam);
            // Mouse positions are window pixels and the layout is unscaled: at scale 1.5 the point
            // (300, 150) is tested as (200, 100).
            const auto hit = connect_ai_button_at(part.state, p.x / part.scale, p.y / part.scale);
            // Repaints only when the pointer enters or leaves a button, not at every move.
            if (hit != part.state.hovered) {
                part.state.hovered = hit;
                layout_connect_ai_window(hwnd);
            }
            return 0;
        }
        case pw::WM_LBUTTONUP: {
            const pw::Point p = pw::UnpackPoint(lparam);
            // The release alone decides: the button under the pointer then is clicked, wherever
            // the press began.
            if (const auto hit = connect_ai_button_at(part.state, p.x / part.scale, p.y / part.scale))
                connect_ai_window_click(hwnd, *hit);
            return 0;
        }
        case kConnectAiInvokeItem:
            // The accessibility tree lists the buttons first and the row texts after them, so an
            // element's position is also its button's index. A text's position lies past the
            // buttons and does nothing.
            if (const auto button = connect_ai_button_by_position(part.state, std::size_t(wparam)))
                connect_ai_window_click(hwnd, *button);
            return 0;
        case WM_CONNECT_AI_RESULT: {
            // lParam is an address: only this process's workers may hand one over.
            if (pw::CurrentMessageSender().process_id != pw::GetCurrentProcessId() || lparam == 0) return 0;
            // Hands over ownership of the result; the null test above is what the callee relies
            // on.
            place_connect_ai_window(hwnd, reinterpret_cast<ConnectAiResult*>(static_cast<std::intptr_t>(lparam)));
            return 0;
        }
        default: return 0;
    }
}

}  // namespace

// ---- Pure steps ----

void reset_connect_ai_state(ConnectAiWindowState& state) {
    // Also drops the focus, hover, note and busy time of an earlier opening.
    state = ConnectAiWindowState{};
    state.rows = connect::fresh_connect_ai_rows();
}

double connect_ai_busy_angle(const ConnectAiWindowState& state, double now_ms, bool animate) {
    if (!state.busy_since_ms || !animate) return 0;
    // One turn takes 900 ms. After 2025 ms that is 2.25 turns, of which the fraction 0.25 gives an
    // angle of pi / 2.
    const double turns = (now_ms - *state.busy_since_ms) / 900.0;
    return 2 * std::numbers::pi * (turns - std::floor(turns));
}

pw::Rect connect_ai_window_rect(const ConnectAiWindowState& state, double s, double ox, double oy) {
    const double h = connect::connect_ai_content_height(state.rows);
    const auto px = [](double v) { return saturating_cast<std::int32_t>(v); };
    // Right and bottom are rounded up so that a part pixel of content is not cut off: 301 units at
    // scale 1.25 are 376.25 pixels and give 377. The cast clamps values beyond 32 bits.
    return pw::Rect{px(ox), px(oy), px(std::ceil(connect::kConnectAiWidth * s + ox)), px(std::ceil(h * s + oy))};
}

// Builds the picture from the state alone, without touching the window. Positions are in unscaled
// layout units until the rect and text helpers multiply by s and add the origin. Shapes are
// painted in list order, so the background comes first and the buttons come after the rows.
kit::DrawList connect_ai_draw_list(const ConnectAiWindowState& state, double s, double ox, double oy,
                                   const kit::OverlayTheme& t, bool built_in, double angle) {
    const float line = float(kit::hairline(s));
    const double H = connect::connect_ai_content_height(state.rows);
    auto rect = [&](double x0, double y0, double x1, double y1) {
        return kit::KitRect{float(ox + x0 * s), float(oy + y0 * s), float(ox + x1 * s), float(oy + y1 * s)};
    };
    auto text = [&](std::string str, kit::KitColor color, double x, double y, double box, double size,
                    std::uint32_t weight, bool centred = false) {
        kit::TextShape shape;
        shape.text = std::move(str);
        shape.color = color;
        shape.x = float(ox + x * s);
        shape.y = float(oy + y * s);
        shape.box_height = float(box * s);
        shape.size = float(size * s);
        shape.weight = weight;
        shape.centred = centred;
        return shape;
    };
    auto status_color = [&](const ConnectAiRow& row) {
        // A busy row's status is about to change, so it takes a neutral colour whatever the status
        // says.
        if (row.busy) return t[13];
        switch (row.status) {
            // The fixed status colours belong to the built-in look; with any other theme the state
            // is told by the word alone, in the theme's own text colour.
            case connect::kStatusConnected: return built_in ? kit::KitColor::rgb(0x1E7B34) : t[3];
            case connect::kStatusNotConnected: return t[2];
            case connect::kStatusUpdateNeeded: return built_in ? kit::KitColor::rgb(0xB25E00) : t[3];
            case connect::kStatusBrokenEntry: return built_in ? kit::KitColor::rgb(0xC42B1C) : t[3];
            default: return t[13];
        }
    };

    kit::DrawList out;
    out.push_back(kit::RoundRectShape{t[0], t[1], line, rect(0, 0, connect::kConnectAiWidth, H), float(8 * s)});
    out.push_back(text("Connect AI agents to Korvagraph for PowerPoint", t[3], 16, 0, 52, 16, 600));
    const std::vector<double> tops = connect::connect_ai_row_tops(state.rows);
    for (std::size_t i = 0; i < state.rows.size(); ++i) {
        const ConnectAiRow& row = state.rows[i];
        // Skipped rows still have their entry in tops, so i indexes both lists.
        if (!connect_ai_row_has_client(row)) continue;
        const double e = tops[i], h = connect::connect_ai_row_height(row);
        if (row.busy) {
            const double cx = ox + 454 * s, cy = oy + (e + h / 2) * s, r = 7 * s;
            // The full circle has a fill of alpha 0 and serves as the track on which the arc below
            // turns.
            out.push_back(kit::CircleShape{kit::KitColor::rgb(0, 0.0f), t[5], float(cx), float(cy), float(r), float(2 * s)});
            // Three quarters of a turn from the spinner's angle, in 24 steps.
            std::vector<kit::KitPoint> arc;
            for (const auto& p : spinner_points(0, 24, angle, cx, cy, r)) arc.push_back({p[0], p[1]});
            out.push_back(kit::PathShape{{std::move(arc)}, std::nullopt, built_in ? t[7] : t[3], float(2 * s), false});
            out.push_back(text(row.activity.empty() ? "Working…" : row.activity, t[3], 468, e + h / 2 - 10, 20, 12, 400));
        }
        out.push_back(kit::RectShape{t[15], rect(0, e, connect::kConnectAiWidth, e + 1), {}, 0});
        out.push_back(text(connect::connect_ai_client_name(row.provider), t[3], 16, e + 8, 20, 13, 600));
        out.push_back(text(row.installed ? "Installed" : "Not found", t[2], 16, e + 28, 16, 11, 400));
        out.push_back(text(connect::connect_ai_status_word(row), status_color(row), 180, e + 8, 20, 13, 600));
        const std::vector<std::string> lines = connect::connect_ai_detail_lines(row);
        // Lines are 16 units apart: the first sits 28 below the row's top, the second 44.
        for (std::size_t k = 0; k < lines.size(); ++k)
            out.push_back(text(lines[k], t[2], 180, e + 28 + 16 * double(k), 16, 11, 400));
    }
    for (const ConnectAiButton& b : connect_ai_layout(state)) {
        const ConnectAiRow* row = connect_ai_row_at(state, b.ref.row);
        // Only a row's connect button is emphasised. On a connected row the same button
        // disconnects and is drawn plain.
        const bool primary = b.ref.kind == 0 && row && row->status != connect::kStatusConnected;
        const bool hovered = state.hovered && *state.hovered == b.ref;
        const kit::KitColor fill = primary ? (hovered ? t[8] : t[7]) : (hovered ? t[6] : t[4]);
        out.push_back(kit::RoundRectShape{fill, t[5], line, rect(b.left, b.top, b.right, b.bottom), float(4 * s)});
        // The ring lies 2 units outside the button and is added after its fill, so hover and focus
        // can show together.
        if (state.focused && *state.focused == b.ref)
            out.push_back(kit::RoundRectShape{std::nullopt, t[17], float(2 * s),
                                              rect(b.left - 2, b.top - 2, b.right + 2, b.bottom + 2), float(6 * s)});
        // For centred text the x passed is the middle of the button, not its left edge.
        out.push_back(text(connect::connect_ai_button_text(b.ref.kind, row), primary ? t[9] : t[3], (b.left + b.right) / 2,
                           b.top, b.bottom - b.top, 12, 400, true));
    }
    if (!state.note.empty()) out.push_back(text(state.note, t[2], 148, H - 42, 28, 11, 400));
    return out;
}

std::optional<ConnectAiButtonRef> connect_ai_button_at(const ConnectAiWindowState& state, double x, double y) {
    for (const ConnectAiButton& b : connect_ai_layout(state))
        if (b.left <= x && x < b.right && b.top <= y && y < b.bottom) return b.ref;
    return std::nullopt;
}

// The index is the button's place in the present layout, the same order that the Tab key and the
// accessibility tree use. It must not be kept across a change of the rows.
std::optional<ConnectAiButtonRef> connect_ai_button_by_position(const ConnectAiWindowState& state, std::size_t i) {
    const std::vector<ConnectAiButton> buttons = connect_ai_layout(state);
    if (i >= buttons.size()) return std::nullopt;
    return buttons[i].ref;
}

std::pair<bool, std::size_t> move_connect_ai_focus(ConnectAiWindowState& state, bool backwards) {
    const std::vector<ConnectAiButton> buttons = connect_ai_layout(state);
    if (buttons.empty()) {
        state.focused.reset();
        return {false, 0};
    }
    const std::size_t n = buttons.size();
    std::optional<std::size_t> at;
    // The focus is stored as a button reference, not an index, because the buttons change with the
    // rows. A focused button that no longer exists leaves at empty and counts as no focus.
    if (state.focused)
        for (std::size_t p = 0; p < n; ++p)
            if (buttons[p].ref == *state.focused) {
                at = p;
                break;
            }
    std::size_t next = backwards ? n - 1 : 0;
    // Wraps at both ends. With 5 buttons, Tab on the last goes from 4 to 0 and Shift+Tab on the
    // first from 0 to 4; without a focus they start at 0 and 4.
    if (at) next = backwards ? (*at + n - 1) % n : (*at + 1) % n;
    state.focused = buttons[next].ref;
    return {true, next};
}

std::optional<std::pair<ConnectAiAction, std::uint8_t>> begin_connect_ai_row_action(ConnectAiWindowState& state,
                                                                                   const ConnectAiButtonRef& button) {
    // Every press clears the old note, whichever button it was, so this has to run before a copy
    // writes a new one.
    state.note.clear();
    // Kinds 0 and 1 are the row buttons; others have no worker action and are left to the click
    // handler.
    if (button.kind > 1 || button.row >= state.rows.size()) return std::nullopt;
    ConnectAiRow& row = state.rows[button.row];
    if (!connect_ai_row_has_client(row)) return std::nullopt;
    const bool restart = button.kind == 1;
    // The one button both connects and disconnects. The row's status at the press decides, so any
    // status but connected, a broken entry included, leads to connect.
    const ConnectAiAction action = restart ? ConnectAiAction::restart
                                   : row.status == connect::kStatusConnected ? ConnectAiAction::disconnect
                                                                             : ConnectAiAction::connect;
    row.activity = connect::connect_ai_activity_text(row, restart);
    row.busy = true;
    row.restart_app.reset();
    // The focus leaves the row that goes busy and moves to the copy button, so the next Enter does
    // not press the same row again.
    if (state.focused && state.focused->kind <= 1 && state.focused->row == button.row) state.focused = ConnectAiButtonRef{2, 0};
    return std::pair{action, row.provider};
}

void apply_connect_ai_results(ConnectAiWindowState& state, ConnectAiResult result) {
    state.rows = connect::merge_connect_ai_rows(state.rows, result);
    if (!state.focused) return;
    // The merged rows may offer other buttons. A focus whose button is still there is kept;
    // otherwise it is dropped, so that Enter cannot press a button that is not shown.
    for (const ConnectAiButton& b : connect_ai_layout(state))
        if (b.ref == *state.focused) return;
    state.focused.reset();
}

ConnectAiAccessTree connect_ai_accessible_tree(const ConnectAiWindowState& state, double s, std::int32_t ox,
                                               std::int32_t oy) {
    ConnectAiAccessTree tree;
    const pw::Rect window = connect_ai_window_rect(state, s, ox, oy);
    tree.root = KitAccessibleElement{"Connect AI agents", window.left, window.top, window.right, window.bottom,
                                     kConnectAiPaneType, true, 2, 2};
    const auto px = [](double v) { return saturating_cast<std::int32_t>(v); };
    const std::vector<ConnectAiButton> buttons = connect_ai_layout(state);
    // Buttons go in before the row texts. The focus event, tree.focused and the invoke message all
    // use a child's position as a button index, so a new kind of element belongs after them.
    for (std::size_t p = 0; p < buttons.size(); ++p) {
        const ConnectAiButton& b = buttons[p];
        tree.children.push_back(KitAccessibleElement{b.name, ox + px(b.left * s), oy + px(b.top * s), ox + px(b.right * s),
                                                     oy + px(b.bottom * s), kConnectAiButtonType, true, 2, 2});
        if (state.focused && *state.focused == b.ref) tree.focused = p;
    }
    const std::vector<double> tops = connect::connect_ai_row_tops(state.rows);
    for (std::size_t i = 0; i < state.rows.size(); ++i) {
        const ConnectAiRow& row = state.rows[i];
        if (!connect_ai_row_has_client(row)) continue;
        // A busy row is announced as working, since its last known status may no longer hold.
        const std::string word = row.busy ? "Working" : connect::connect_ai_status_word(row);
        std::string name = connect::connect_ai_client_name(row.provider) + ", " + (row.installed ? "installed" : "not found") +
                           ": " + word + ".";
        const std::string detail = connect::client_status_with_hub_note(row);
        if (!detail.empty()) name += " " + detail;
        const double e = tops[i], h = connect::connect_ai_row_height(row);
        // The element ends at 440 units, short of the busy mark, whose circle is centred at 454
        // with radius 7.
        tree.children.push_back(KitAccessibleElement{std::move(name), ox, oy + px(e * s), ox + px(440 * s),
                                                     oy + px((e + h) * s), kConnectAiTextType, true, 2, 2});
    }
    return tree;
}

// ---- The window ----

std::string mcp_server_exe_path() {
    namespace fs = std::filesystem;
    // With the module in /app/build/bin, the program is looked for in /app/build/bin and then in
    // /app, two folders up.
    const fs::path dll = fs::path(addin_module_path()).parent_path();
    const fs::path beside = dll / "kg-pptx-mcp.exe";
    std::error_code ec;
    // The error_code form reports a missing or unreadable path as false and does not throw.
    if (fs::is_regular_file(beside, ec)) return beside.string();
    const fs::path root = dll.parent_path().parent_path() / "kg-pptx-mcp.exe";
    if (fs::is_regular_file(root, ec)) return root.string();
    // When neither file exists the path beside the module is still returned, so the caller gets a
    // full path but no promise that the program is there.
    return beside.string();
}

ConnectAiServices machine_connect_ai_services() {
    // Captures nothing and builds a new context at each call, so it can run on a worker thread,
    // and the server program's place is looked up afresh for every action.
    auto context = [] {
        connect::ConnectAiContext c;
        c.control = &connect::machine_client_control();
        c.server_program = mcp_server_exe_path();
        c.warn = [](const std::string& line) { write_log("WARN", line); };
        return c;
    };
    ConnectAiServices s;
    s.run_action = [context](ConnectAiAction action, std::uint8_t provider) {
        return connect::run_connect_ai_action(action, provider, context());
    };
    s.config_snippet = [context] { return connect::config_snippet_for_copy(context()); };
    return s;
}

void use_connect_ai_services_for_tests(std::optional<ConnectAiServices> services) { connect_ai_part().services = std::move(services); }

pw::Hwnd connect_ai_window_hwnd_for_tests() { return connect_ai_part().hwnd; }

ConnectAiWindowState& connect_ai_state_for_tests() { return connect_ai_part().state; }

Result<void> open_connect_ai_window() {
    ConnectAiWindowPart& part = connect_ai_part();
    // A window that still exists is used again, with its painter; one that was destroyed elsewhere
    // is replaced.
    if (part.hwnd == 0 || !pw::IsWindow(part.hwnd)) {
        // The painter comes before the window, so a failure here leaves no unpaintable window
        // behind. It is kept if creating the window fails, and the next attempt uses it.
        if (!part.painter) {
            auto painter = kit::KitPainter::create();
            if (!painter) {
                write_log("WARN", "connect AI agents: Direct2D is not available (" + painter.error().message + ")");
                return Error{"no_painter", "the connect-AI window has no fonts to paint with"};
            }
            part.painter = std::move(*painter);
        }
        pw::WindowDesc desc;
        desc.class_name = kConnectAiWindowClass;
        desc.title = "Connect AI agents";
        desc.style = pw::WS_POPUP;
        // A layered window shows the picture it is given and gets no paint messages, so each
        // change of state has to call layout_connect_ai_window. The tool-window style keeps it off
        // the taskbar.
        desc.ex_style = pw::WS_EX_LAYERED | pw::WS_EX_TOOLWINDOW;
        desc.proc = connect_ai_window_proc;
        part.hwnd = pw::CreateWindow(desc);
        if (part.hwnd == 0) return Error{"no_window", "the connect-AI window could not be created"};
        {
            ConnectAiPostGate& gate = connect_ai_post_gate();
            std::lock_guard lock(gate.mutex);
            // Must be set before the refresh worker below starts, or its result would be refused
            // at the gate.
            gate.open = part.hwnd;
        }
        register_accessibility_source(part.hwnd, connect_ai_access_snapshot);
    }
    const pw::Hwnd owner = find_main_window();
    // Has to come before the size is worked out, as the height depends on the rows.
    reset_connect_ai_state(part.state);
    // The owner's DPI sets the scale: 144 gives 1.5. Values under 96, such as a failed query's 0,
    // count as 96, and without an owner the scale is 1.
    part.scale = owner != 0 ? std::max(pw::GetDpiForWindow(owner), 96) / 96.0 : 1.0;
    const auto width = std::int32_t(connect::kConnectAiWidth * part.scale);
    const auto height = std::int32_t(connect::connect_ai_content_height(part.state.rows) * part.scale);
    std::int32_t x = 200, y = 200;
    if (owner != 0) {
        pw::SetOwner(part.hwnd, owner);
        if (const auto r = pw::GetWindowRect(owner)) {
            // Centred on the owner: one from 100 to 1300 with a window 600 wide gives 700 - 300 =
            // 400. Without an owner's rectangle the window opens at (200, 200).
            x = (r->left + r->right) / 2 - width / 2;
            y = (r->top + r->bottom) / 2 - height / 2;
        }
    }
    (void)pw::SetWindowRect(part.hwnd, pw::Rect{x, y, x + width, y + height});
    pw::BringWindowToTop(part.hwnd);
    // Painted while still hidden, so the window appears with its new content and not with the
    // picture of its last showing.
    layout_connect_ai_window(part.hwnd);
    pw::ShowWindow(part.hwnd, true);
    pw::SetForegroundWindow(part.hwnd);
    pw::SetFocus(part.hwnd);  // what activation does on the system: keys come here
    // The window opens with fresh rows and does not wait; the real states arrive later with this
    // worker's result.
    start_connect_ai_worker(part.hwnd, ConnectAiAction::refresh, connect::kNoClient);
    return {};
}

pw::LResult connect_ai_window_proc(pw::Hwnd hwnd, std::uint32_t message, pw::WParam wparam, pw::LParam lparam) {
    // An exception must not leave a window procedure, so a failure in any handler ends here and
    // answers 0.
    return run_guarded_or("connect AI agents window procedure", pw::LResult(0),
                          [&] { return connect_ai_handle_message(hwnd, message, wparam, lparam); });
}

// Returns whether the key was used. Enter and Space are not when no button has the focus.
bool connect_ai_window_key(pw::Hwnd hwnd, std::uint32_t key) {
    ConnectAiWindowState& state = connect_ai_part().state;
    if (key == kConnectAiVkTab) {
        const auto before = state.focused;
        const auto [focused, position] = move_connect_ai_focus(state, pw::GetKeyState(pw::VK_SHIFT));
        // With a single button the focus stays where it was, and neither an event nor a repaint
        // follows.
        if (state.focused != before) {
            if (focused) excel::raise_uia_focus_changed(std::uintptr_t(hwnd), std::int32_t(position));
            layout_connect_ai_window(hwnd);
        }
        return true;
    }
    if (key == kConnectAiVkReturn || key == kConnectAiVkSpace) {
        if (!state.focused) return false;
        connect_ai_window_click(hwnd, *state.focused);
        return true;
    }
    if (key == pw::VK_ESCAPE) {
        // Escape does the same as the close button, kind 3.
        hide_window_to_main(hwnd);
        return true;
    }
    return false;
}

void connect_ai_window_click(pw::Hwnd hwnd, const ConnectAiButtonRef& pressed) {
    ConnectAiWindowState& state = connect_ai_part().state;
    // A copy: the press may be the focus itself, which the row action moves.
    const ConnectAiButtonRef button = pressed;
    // Goes first because it clears the note, which the copy below then sets, and because it marks
    // the row busy before the worker's start looks for busy rows.
    const auto action = begin_connect_ai_row_action(state, button);
    if (button.kind == 2) copy_config_snippet_to_clipboard();
    if (button.kind == 3) {
        hide_window_to_main(hwnd);
        // A closing window needs no repaint. No action is lost by returning, as kind 3 never
        // yields one.
        return;
    }
    if (action) start_connect_ai_worker(hwnd, action->first, action->second);
    layout_connect_ai_window(hwnd);
}

std::optional<ConnectAiButtonRef> connect_ai_hit_test(pw::Point screen) {
    ConnectAiWindowPart& part = connect_ai_part();
    const auto at = pw::GetWindowRect(part.hwnd);
    if (!at) return std::nullopt;
    // At scale 1.5 a window at (200, 100) and a screen point (500, 250) give the layout point
    // (200, 100).
    return connect_ai_button_at(part.state, (screen.x - at->left) / part.scale, (screen.y - at->top) / part.scale);
}

void place_connect_ai_window(pw::Hwnd hwnd, ConnectAiResult* result) {
    // Takes the result over at once, so it is freed even if something below throws. The pointer
    // must not be null.
    std::unique_ptr<ConnectAiResult> owned(result);
    ConnectAiWindowPart& part = connect_ai_part();
    apply_connect_ai_results(part.state, std::move(*owned));
    if (const auto at = pw::GetWindowRect(hwnd)) {
        const auto height = std::int32_t(connect::connect_ai_content_height(part.state.rows) * part.scale);
        // The rows decide the height. The top left corner stays, so the window grows or shrinks at
        // its bottom edge.
        if (at->bottom - at->top != height) (void)pw::SetWindowRect(hwnd, pw::Rect{at->left, at->top, at->right, at->top + height});
    }
    // After the merge, so that the timer stops once the last busy row has its answer.
    update_connect_ai_animation(hwnd);
    layout_connect_ai_window(hwnd);
}

void layout_connect_ai_window(pw::Hwnd hwnd) {
    ConnectAiWindowPart& part = connect_ai_part();
    // Makes the call harmless before the window is set up and after it has been destroyed.
    if (!part.painter || !pw::IsWindow(hwnd)) return;
    const auto at = pw::GetWindowRect(hwnd);
    if (!at) return;
    const double s = part.scale;
    const double angle = connect_ai_busy_angle(part.state, host_clock().now_ms(), connect_ai_animating());
    // The list is drawn from origin 0, in the window's own pixels; the window's place on the
    // screen enters only through the rectangle passed to the paint call.
    const kit::DrawList list = connect_ai_draw_list(part.state, s, 0, 0, kit::current_kit_theme(), true, angle);
    const pw::Rect size = connect_ai_window_rect(part.state, s, 0, 0);
    (void)paint_window_content("connect AI agents", part.painter.get(), part.frames, hwnd,
                               pw::Rect{at->left, at->top, at->left + size.right, at->top + size.bottom}, list, false);
}

ConnectAiAccessTree connect_ai_accessibility_tree() {
    ConnectAiWindowPart& part = connect_ai_part();
    // An empty tree stands for no window. The tree uses screen pixels, hence the window's corner
    // below.
    if (part.hwnd == 0 || !pw::IsWindow(part.hwnd)) return {};
    const pw::Rect window = pw::GetWindowRect(part.hwnd).value_or(pw::Rect{});
    return connect_ai_accessible_tree(part.state, part.scale, window.left, window.top);
}

void destroy_connect_ai_window() {
    ConnectAiWindowPart& part = connect_ai_part();
    if (part.hwnd != 0) {
        // No worker posts from here on (it frees its own result); those
        // already queued are this window's to free.
        {
            ConnectAiPostGate& gate = connect_ai_post_gate();
            std::lock_guard lock(gate.mutex);
            // Cleared only if it still names this window, so the gate of another open window is
            // left alone.
            if (gate.open == part.hwnd) gate.open = 0;
        }
        // Runs after the gate is closed, so no result can join the queue behind the drain. As in
        // the message handler, only a message sent by this process is taken as a pointer to free.
        while (const auto msg = pw::PeekMessage(part.hwnd, WM_CONNECT_AI_RESULT, WM_CONNECT_AI_RESULT, true))
            if (msg->sender.process_id == pw::GetCurrentProcessId())
                delete reinterpret_cast<ConnectAiResult*>(static_cast<std::intptr_t>(msg->lparam));
        // Removed while the handle is still valid, so that accessibility requests stop before the
        // window goes.
        register_accessibility_source(part.hwnd, {});
        pw::DestroyWindow(part.hwnd);
    }
    part.hwnd = 0;
    part.painter.reset();
    // The services are kept, so ones set by a test also serve the next window.
    part.state = ConnectAiWindowState{};
}

const LayeredFrameCache& connect_ai_frames_for_tests() { return connect_ai_part().frames; }

}  // namespace kg::addin
