// The add-in's Settings window: its own layered, owner-drawn popup of
// 640 × 400 DIPs with three tabs in a left-hand column (Account, Updates,
// General), painted through the kit's painter in the overlay's colours,
// driven by mouse and keyboard, and described to UI Automation as a
// snapshot tree. It never changes a chart: its buttons start sign-in and
// sign-out, switch automatic updates, start an update check or the restart
// into a new version, and switch the Convert suggestion.
//
// Nothing of the content is cached: every paint, hit test and key press
// reads the model afresh and lays it out again, so sign-in progress, the
// update status and the switches are always current. Geometry is in DIPs
// from the window's top-left corner; drawing multiplies by the scale
// s = max(window DPI, 96) / 96 and adds the window's screen position.
//
// UI thread only: the window, its painter and its state are per thread and
// live until the add-in ends (the window is only hidden by Escape or Close).
#pragma once

#include "src-pptx-com-addin/ui/kit/frame_cache.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/account/sign_in_state.h"
#include "src-pptx-com-addin/src/automation/accessible_elements.h"
#include "src-pptx-com-addin/src/update/update_check.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::addin {

inline constexpr const char* kSettingsWindowClass = "KorvagraphSettings";
inline constexpr double kSettingsWidth = 640, kSettingsHeight = 400;
// The UI Automation Invoke pattern's request: wParam is an item's index in
// the current layout.
inline constexpr std::uint32_t WM_SETTINGS_INVOKE_ITEM = platform::window::WM_APP + 75;

// What an item does. Tags: 0 show tab (payload: the tab), 1 sign in, 2 open
// the browser again, 3 cancel the sign-in, 4 sign out, 5 switch automatic
// updates, 6 check for updates now, 7 restart PowerPoint now, 8 flip a
// General switch (payload: its index), 9 close. Two actions are the same
// when their tags are and, for tags 0 and 8, their payloads; the payload of
// any other tag is ignored. It is also the target of keyboard focus.
struct SettingsAction {
    enum : std::uint8_t {
        show_tab = 0, sign_in = 1, open_browser_again = 2, cancel_sign_in = 3, sign_out = 4,
        switch_auto_update = 5, check_now = 6, restart_now = 7, flip_switch = 8, close = 9,
    };
    std::uint8_t tag = close;
    std::size_t payload = 0;
    friend bool operator==(const SettingsAction& a, const SettingsAction& b) {
        return a.tag == b.tag && ((a.tag != show_tab && a.tag != flip_switch) || a.payload == b.payload);
    }
};
// The action of a laid-out item (its kind, tab and switch row).
SettingsAction settings_item_action(const SettingsItem& item);

// One line of text of a layout, at (x, y) DIPs.
struct SettingsText {
    std::string text;
    double x = 0, y = 0, size = 12;
    std::uint32_t weight = 400;
    bool dimmed = false;
    friend bool operator==(const SettingsText&, const SettingsText&) = default;
};

// The items (in layout and Tab order) and texts of one layout.
struct SettingsContent {
    std::vector<SettingsItem> items;
    std::vector<SettingsText> texts;
};

// A switch of the General tab.
struct GeneralSwitch {
    std::string label, description;
    std::function<bool()> get;
    std::function<void(bool)> set;
};
// The General tab's switches: "Convert charts from other add-ins" (the
// Convert suggestion beside a chart of another add-in; saving it wakes the
// overlay so that the badge follows at once).
std::vector<GeneralSwitch> general_switches();

// What one layout shows, read afresh each time.
struct SettingsModel {
    account::AccountSnapshot account;
    std::string last_sign_in_error;
    std::vector<GeneralSwitch> switches;
    update::UpdateStatus update;
    std::uint8_t tab = 0;  // 0 Account, 1 Updates, 2 General
};

// Hover, keyboard focus and the current tab; one per UI thread, reset at
// each opening.
struct SettingsUiState {
    std::optional<SettingsAction> hovered, focused;
    std::uint8_t tab = 0;
};

SettingsContent build_settings_content(const SettingsModel& model);
// The action of the first enabled item whose rectangle holds the point
// (left and top inclusive, right and bottom exclusive).
std::optional<SettingsAction> settings_content_hit(const SettingsContent& content, double x, double y);

// Tab's step: the next focus stop in `order` after the focused one (the
// previous going backwards), wrapping around; from no focus, or a focus not
// in the order, the first (the last going backwards); none with an empty
// order. Stores it in the state and returns the index in the layout of the
// item that carries it (none when no item does).
std::optional<std::size_t> cycle_settings_focus(SettingsUiState& state, const std::vector<SettingsAction>& order,
                                                bool backwards, const SettingsContent& layout);

// The window's paint list in screen pixels: the window at (ox, oy), scale s.
kit::DrawList settings_draw_list(const SettingsContent& content, const SettingsModel& model,
                                 const SettingsUiState& state, double s, double ox, double oy);

// The UI Automation snapshot: the root pane "Settings" over the window and
// one child per item in layout order; `focused` is the child whose action
// is the focused one.
using SettingsAccessTree = KitAccessTree;
SettingsAccessTree settings_access_tree_of(const SettingsContent& content, const SettingsModel& model,
                                           const SettingsUiState& state, platform::window::Rect window, double s);

// ---- The window ----

// What the window runs on: the model's sources and the actions' effects.
// The defaults are the add-in's sign-in state, this thread's update checker
// and the General switches.
struct SettingsServices {
    std::function<account::AccountSnapshot()> account;
    std::function<std::string()> last_sign_in_error;
    std::function<update::UpdateStatus()> update_status;
    std::function<std::vector<GeneralSwitch>()> switches;
    std::function<void(bool force_login)> start_sign_in;
    std::function<void()> cancel_sign_in;
    std::function<void()> sign_out;
    std::function<void(bool on)> set_update_switch;
    std::function<void()> start_update_check_now;
    std::function<void()> restart_powerpoint_for_update;
};
SettingsServices machine_settings_services();
// Replaces this thread's services (tests); none: the machine's again.
void use_settings_services_for_tests(std::optional<SettingsServices> services);

// Creates the window on first use (else reuses it) and shows it on the tab
// in front of PowerPoint, centred on its main window. Errors: "no_window",
// "no_painter" (logged at WARN; a later opening tries again).
Result<void> open_settings_window(std::uint8_t tab);
platform::window::Hwnd settings_window_hwnd();
platform::window::LResult settings_window_proc(platform::window::Hwnd hwnd, std::uint32_t message,
                                               platform::window::WParam wparam, platform::window::LParam lparam);
// This thread's state and the model as the window reads it now.
SettingsUiState& settings_ui_state_for_tests();
SettingsModel read_settings_model();
std::optional<SettingsAction> settings_window_hit(double x, double y);
void settings_window_click(platform::window::Hwnd hwnd, const SettingsAction& action);
bool settings_window_key(platform::window::Hwnd hwnd, std::uint32_t key);
void paint_settings_window(platform::window::Hwnd hwnd);
// Repaints the window when it is shown (the sign-in changed, a check ended).
void repaint_settings_if_visible();
// For tests: the window's frame cache, whose last_region_for_tests() is what the
// last paint painted (0, 0, 0, 0: the picture was the one shown) and whose
// stats() are that paint's times.
const LayeredFrameCache& settings_frames_for_tests();
// The snapshot tree of this thread's window; an empty root without one.
SettingsAccessTree settings_accessibility_tree();
// Disconnection: destroys the window and drops its painter.
void destroy_settings_window();

}  // namespace kg::addin
