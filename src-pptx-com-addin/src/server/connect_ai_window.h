// The "Connect AI agents" window (class "KorvagraphConnectAi"): a layered,
// owner-drawn popup 680 DIPs wide that lists the six AI clients with their
// state, a primary button per idle row (Connect, Disconnect, Update …), a
// restart button where a running client must load the change, and "Copy
// config" and "Close" under the rows. The ribbon's Connect AI opens it.
//
// Each button press starts one short worker thread ("kg-connect-ai") that
// runs the action and reads every client again; the worker posts its result
// to the window (WM_APP + 0x5C1, the result's address in lParam, accepted
// from this process only), whose rows it replaces. While any row is busy a
// 30 ms window timer turns the busy marks (when the system animates inside
// windows).
//
// The state below is per UI thread and reset at every opening; the pure
// steps take it as an argument so that tests can drive them directly.
// Geometry is in DIPs from the window's corner; drawing multiplies by the
// scale s (the owner's DPI / 96, at least 1) and adds the origin.
#pragma once

#include "src-pptx-com-addin/ui/kit/frame_cache.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/automation/accessible_elements.h"
#include "src-pptx-com-addin/src/connect/connect_ai_rows.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::addin {

inline constexpr const char* kConnectAiWindowClass = "KorvagraphConnectAi";
// The worker's result; lParam is a `connect::ConnectAiResult*` whose
// ownership passes to the window.
inline constexpr std::uint32_t WM_CONNECT_AI_RESULT = platform::window::WM_APP + 0x5C1;
inline constexpr std::uintptr_t kConnectAiAnimationTimer = 1473;

struct ConnectAiWindowState {
    std::optional<connect::ConnectAiButtonRef> hovered, focused;
    std::vector<connect::ConnectAiRow> rows;
    std::string note;                     // the footer line (empty: none)
    std::optional<double> busy_since_ms;  // the busy marks' rotation start
};

// ---- Pure steps over a state ----

// Six busy rows of unknown status, no hover, focus or note.
void reset_connect_ai_state(ConnectAiWindowState& state);
// The busy marks' start angle: 0 without a start or with animation off;
// else 2π × frac((now − start) / 900 ms).
double connect_ai_busy_angle(const ConnectAiWindowState& state, double now_ms, bool animate);
// The window's picture at origin (ox, oy) and scale s in the kit's theme
// (`built_in`: the theme is the built-in palette, whose status colours are
// fixed), with the busy marks at `angle`.
kit::DrawList connect_ai_draw_list(const ConnectAiWindowState& state, double s, double ox, double oy,
                                   const kit::OverlayTheme& theme, bool built_in, double angle);
// The window's rectangle for that origin and scale: trunc(ox), trunc(oy),
// ceil(680 s + ox), ceil(H s + oy), saturated to 32 bits.
platform::window::Rect connect_ai_window_rect(const ConnectAiWindowState& state, double s, double ox, double oy);
// The button under a DIP point (left and top inclusive).
std::optional<connect::ConnectAiButtonRef> connect_ai_button_at(const ConnectAiWindowState& state, double x, double y);
std::optional<connect::ConnectAiButtonRef> connect_ai_button_by_position(const ConnectAiWindowState& state, std::size_t i);
// Tab's step over the layout's buttons (wrapping; from no focus the first,
// or the last going backwards): whether a button has the focus and its
// position.
std::pair<bool, std::size_t> move_connect_ai_focus(ConnectAiWindowState& state, bool backwards);
// A row button's press: the note is cleared; for a primary or restart
// button of an idle row with a client the row turns busy with the action's
// text (the focus on it moves to "Copy config") and the action and client
// are answered.
std::optional<std::pair<connect::ConnectAiAction, std::uint8_t>> begin_connect_ai_row_action(
    ConnectAiWindowState& state, const connect::ConnectAiButtonRef& button);
// A worker's rows merged in; a focus whose button is gone is dropped.
void apply_connect_ai_results(ConnectAiWindowState& state, connect::ConnectAiResult result);

// The UI Automation snapshot: the pane "Connect AI agents", the buttons in
// layout order, then one text per client row; `focused` the focused
// button's position.
using ConnectAiAccessTree = KitAccessTree;
ConnectAiAccessTree connect_ai_accessible_tree(const ConnectAiWindowState& state, double s, std::int32_t ox,
                                               std::int32_t oy);

// ---- The window ----

// What the window runs on. The default runs the actions on this machine
// (its processes, USERPROFILE and LOCALAPPDATA, the server program beside
// the add-in) and copies through the system clipboard.
struct ConnectAiServices {
    std::function<connect::ConnectAiResult(connect::ConnectAiAction, std::uint8_t provider)> run_action;
    std::function<std::string()> config_snippet;
};
ConnectAiServices machine_connect_ai_services();
void use_connect_ai_services_for_tests(std::optional<ConnectAiServices> services);

// kg-pptx-mcp.exe beside the add-in library, else two folders up (the
// install root above versions/<version>), else the first path.
std::string mcp_server_exe_path();

// Creates the window on first use (else brings it back), resets its rows,
// centres it on PowerPoint's window, shows it in front and starts a
// refresh. Errors: "no_window", "no_painter" (logged at WARN).
Result<void> open_connect_ai_window();
platform::window::Hwnd connect_ai_window_hwnd_for_tests();
ConnectAiWindowState& connect_ai_state_for_tests();
platform::window::LResult connect_ai_window_proc(platform::window::Hwnd hwnd, std::uint32_t message,
                                                 platform::window::WParam wparam, platform::window::LParam lparam);
bool connect_ai_window_key(platform::window::Hwnd hwnd, std::uint32_t key);
void connect_ai_window_click(platform::window::Hwnd hwnd, const connect::ConnectAiButtonRef& button);
// The button under a screen point of the window.
std::optional<connect::ConnectAiButtonRef> connect_ai_hit_test(platform::window::Point screen);
// Takes the result's ownership: merges it, resizes the window to its
// content and repaints.
void place_connect_ai_window(platform::window::Hwnd hwnd, connect::ConnectAiResult* result);
void layout_connect_ai_window(platform::window::Hwnd hwnd);
// For tests: the window's frame cache, whose last_region_for_tests() is what the
// last paint painted (0, 0, 0, 0: the picture was the one shown) and whose
// stats() are that paint's times.
const LayeredFrameCache& connect_ai_frames_for_tests();
ConnectAiAccessTree connect_ai_accessibility_tree();
// Disconnection: destroys the window and drops its painter.
void destroy_connect_ai_window();

}  // namespace kg::addin
