// The Settings window on the window stand-in: creation, placement, its
// messages, keys and clicks, and painting into its layered frame.
#include "src-pptx-com-addin/src/server/settings_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/window/uia.h"
#include "src-pptx-com-addin/excel-link/excel_automation.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/overlay/kit_accessibility.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"
#include "src-pptx-com-addin/src/server/account_host.h"
#include "src-pptx-com-addin/src/server/window_paint.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

// Messages and answers of the system the stand-in does not name.
constexpr std::uint32_t kSettingsWmActivateApp = 0x001C;
constexpr std::uint32_t kSettingsWmGetObject = 0x003D;
constexpr std::uint32_t kSettingsWmWindowPosChanged = 0x0047;
constexpr std::uint32_t kSettingsWmGetDlgCode = 0x0087;
constexpr pw::LResult kSettingsHtCaption = 2;
constexpr pw::LResult kSettingsDlgcWantAllKeys = 0x0004;
constexpr std::uint32_t kSettingsVkTab = 0x09, kSettingsVkReturn = 0x0D, kSettingsVkSpace = 0x20;
// The strip at the top that moves the window.
constexpr double kSettingsCaptionHeight = 52;

// One thread's whole Settings window state. A hwnd of 0 stands for no window. The painter can
// outlive a window that went away by itself: only destroy_settings_window drops it.
struct SettingsWindowPart {
    pw::Hwnd hwnd = 0;
    std::unique_ptr<kit::KitPainter> painter;
    LayeredFrameCache frames;  // the window's last picture
    SettingsUiState ui;
    double scale = 1;  // PowerPoint's window's at the last opening
    std::optional<SettingsServices> services;
};

// Built on a thread's first call, so another thread gets an empty part of its own and sees neither
// this window nor its services.
SettingsWindowPart& settings_part() {
    thread_local SettingsWindowPart part;
    return part;
}

const SettingsServices& settings_services() {
    SettingsWindowPart& part = settings_part();
    // Filled on first use, and again after use_settings_services_for_tests was given none. The
    // result refers into the part, so it must not be held while the services are replaced.
    if (!part.services) part.services = machine_settings_services();
    return *part.services;
}

// A DPI below 96, including a 0, counts as 96, so the scale is never under 1 and can be divided
// by; 144 DPI gives 1.5.
double settings_scale_of(pw::Hwnd hwnd) { return std::max(pw::GetDpiForWindow(hwnd), 96) / 96.0; }

// Client pixels of a mouse message in DIPs.
std::pair<double, double> settings_dips(pw::LParam l) {
    const pw::Point p = pw::UnpackPoint(l);
    // Uses the scale stored at the last opening, the one the picture was painted with, so hits
    // match what is on screen: at 1.5 the pixel (300, 150) is (200, 100) in DIPs.
    const double s = settings_part().scale;
    return {p.x / s, p.y / s};
}

pw::LResult settings_handle_message(pw::Hwnd hwnd, std::uint32_t message, pw::WParam wparam, pw::LParam lparam) {
    SettingsWindowPart& part = settings_part();
    switch (message) {
        case kSettingsWmActivateApp:
            // The stand-in keeps no top-most band: the window stays where it is.
            return 0;
        case kSettingsWmGetObject:
            // A screen reader asks for the window's elements: the kit's
            // provider, which reads the snapshot afresh on every call.
            if (std::int32_t(lparam) != pw::UiaRootObjectId) return 0;
            return pw::UiaReturnRawElementProvider(hwnd, wparam, lparam, make_kit_root_provider(hwnd));
        case kSettingsWmWindowPosChanged:
            if (pw::IsWindowVisible(hwnd)) paint_settings_window(hwnd);
            return 0;
        case pw::WM_NCHITTEST: {
            // This message carries screen pixels, unlike the mouse messages below, so the window's
            // corner is subtracted before scaling. With the top edge at 100 and scale 1.5, a
            // pointer at 160 lies 40 DIPs down, inside the strip.
            const pw::Point p = pw::UnpackPoint(lparam);
            const auto at = pw::GetWindowRect(hwnd);
            if (!at) return pw::HTCLIENT;
            const double x = (p.x - at->left) / part.scale, y = (p.y - at->top) / part.scale;
            // Answering caption lets the system drag the window. An enabled item inside the strip
            // must stay client area, or its clicks would never arrive as WM_LBUTTONUP.
            if (y < kSettingsCaptionHeight && !settings_window_hit(x, y)) return kSettingsHtCaption;
            return pw::HTCLIENT;
        }
        // Claims every key for the window, so that dialog-style handling does not take Tab, Return
        // or Escape before settings_window_key sees them.
        case kSettingsWmGetDlgCode: return kSettingsDlgcWantAllKeys;
        case pw::WM_KEYDOWN: (void)settings_window_key(hwnd, std::uint32_t(wparam)); return 0;
        case pw::WM_MOUSEMOVE: {
            const auto [x, y] = settings_dips(lparam);
            const std::optional<SettingsAction> hit = settings_window_hit(x, y);
            // Repaints only when the pointer crosses onto another action or off all of them, not
            // on every move.
            if (hit != part.ui.hovered) {
                part.ui.hovered = hit;
                paint_settings_window(hwnd);
            }
            return 0;
        }
        case pw::WM_LBUTTONUP: {
            const auto [x, y] = settings_dips(lparam);
            if (const auto hit = settings_window_hit(x, y)) settings_window_click(hwnd, *hit);
            return 0;
        }
        case WM_SETTINGS_INVOKE_ITEM: {
            const SettingsContent content = build_settings_content(read_settings_model());
            // The index comes from an earlier snapshot, while the layout is rebuilt here and may
            // have changed since. An index past its end, or an item disabled by now, is ignored.
            if (wparam < content.items.size() && content.items[wparam].enabled)
                settings_window_click(hwnd, settings_item_action(content.items[wparam]));
            return 0;
        }
        default: return 0;  // the default answer of every other message
    }
}

}  // namespace

// The callbacks capture nothing and look up their source at each call, so building the set reads
// no state and starts nothing.
SettingsServices machine_settings_services() {
    SettingsServices s;
    s.account = [] { return account::process_sign_in_state().signed_in_account(); };
    s.last_sign_in_error = [] { return account::process_sign_in_state().last_sign_in_error(); };
    s.update_status = [] { return ui_update_checker().read_update_status(); };
    s.switches = general_switches;
    s.start_sign_in = [](bool force) { account::process_sign_in_state().start_sign_in(force); };
    s.cancel_sign_in = [] { account::process_sign_in_state().cancel_sign_in(); };
    s.sign_out = [] { account::process_sign_in_state().sign_out(); };
    s.set_update_switch = [](bool on) { ui_update_checker().set_update_switch(on); };
    s.start_update_check_now = [] { ui_update_checker().start_update_check_now(); };
    s.restart_powerpoint_for_update = [] { ui_update_checker().restart_powerpoint_for_update(); };
    return s;
}

void use_settings_services_for_tests(std::optional<SettingsServices> services) { settings_part().services = std::move(services); }

SettingsUiState& settings_ui_state_for_tests() { return settings_part().ui; }

pw::Hwnd settings_window_hwnd() { return settings_part().hwnd; }

SettingsModel read_settings_model() {
    const SettingsServices& s = settings_services();
    SettingsModel m;
    // A service left empty leaves its field at the default, so a test can supply just the ones it
    // needs. The tab comes from the window's own state, not from a service.
    if (s.account) m.account = s.account();
    if (s.last_sign_in_error) m.last_sign_in_error = s.last_sign_in_error();
    if (s.switches) m.switches = s.switches();
    if (s.update_status) m.update = s.update_status();
    m.tab = settings_part().ui.tab;
    return m;
}

std::optional<SettingsAction> settings_window_hit(double x, double y) {
    // Tests the point against a layout built now, not the one last painted, so an item disabled
    // since the last paint is no longer hit.
    return settings_content_hit(build_settings_content(read_settings_model()), x, y);
}

Result<void> open_settings_window(std::uint8_t tab) {
    SettingsWindowPart& part = settings_part();
    // A stored handle whose window is gone counts as no window, and a new one is created in its
    // place.
    if (part.hwnd == 0 || !pw::IsWindow(part.hwnd)) {
        pw::WindowDesc desc;
        desc.class_name = kSettingsWindowClass;
        desc.title = "Settings";
        desc.style = pw::WS_POPUP;
        desc.ex_style = pw::WS_EX_LAYERED | pw::WS_EX_TOOLWINDOW;
        desc.proc = settings_window_proc;
        const pw::Hwnd hwnd = pw::CreateWindow(desc);
        if (hwnd == 0) return Error{"no_window", "the settings window could not be created"};
        // Kept from an earlier window if there was one. On failure the new window is destroyed and
        // its handle never stored, so the next opening starts over.
        if (!part.painter) {
            auto painter = kit::KitPainter::create();
            if (!painter) {
                write_log("WARN", "settings: Direct2D is not available (" + painter.error().message + ")");
                pw::DestroyWindow(hwnd);
                return Error{"no_painter", "the settings window has no fonts to paint with"};
            }
            part.painter = std::move(*painter);
        }
        part.hwnd = hwnd;
        // What the kit's providers read: the tree of the window as it is
        // now; an item's activation (WM_APP+75) carries out its action.
        register_accessibility_source(hwnd, [] { return kit_accessibility_snapshot(settings_accessibility_tree()); });
    }
    const pw::Hwnd frame = find_main_window();
    // Hover and focus from the last showing are dropped also when the window is reused. A tab past
    // 2 falls back to 0.
    part.ui = SettingsUiState{};
    part.ui.tab = tab < 3 ? tab : 0;
    // Without a PowerPoint window the scale is 1 and the corner (200, 200); both are replaced
    // below when there is a frame.
    part.scale = 1;
    std::int32_t x = 200, y = 200;
    if (frame != 0) {
        part.scale = settings_scale_of(frame);
        pw::SetOwner(part.hwnd, frame);
    }
    const auto width = std::int32_t(kSettingsWidth * part.scale), height = std::int32_t(kSettingsHeight * part.scale);
    if (frame != 0)
        if (const auto r = pw::GetWindowRect(frame)) {
            // Centres on the frame: for one spanning 0 to 1920 by 0 to 1080 at scale 1.5, the 960
            // by 600 window lands at (480, 240).
            x = (r->left + r->right) / 2 - std::int32_t(width * 0.5);
            y = (r->top + r->bottom) / 2 - std::int32_t(height * 0.5);
        }
    (void)pw::SetWindowRect(part.hwnd, pw::Rect{x, y, x + width, y + height});
    // Must follow the placement, since painting reads the window's rectangle. It is called
    // outright because the position message paints only a window that is already visible.
    paint_settings_window(part.hwnd);
    pw::SetForegroundWindow(part.hwnd);
    pw::SetFocus(part.hwnd);  // what activation does on the system: keys come here
    return {};
}

pw::LResult settings_window_proc(pw::Hwnd hwnd, std::uint32_t message, pw::WParam wparam, pw::LParam lparam) {
    // The handler runs under the guard with 0 as its fallback answer, so a failure in it is not
    // meant to leave the procedure.
    return run_guarded_or("settings window procedure", pw::LResult(0),
                          [&] { return settings_handle_message(hwnd, message, wparam, lparam); });
}

// The one place where actions are carried out: mouse release, Return or Space and UI Automation's
// invoke all end here. Services that are not set are skipped.
void settings_window_click(pw::Hwnd hwnd, const SettingsAction& action) {
    SettingsWindowPart& part = settings_part();
    const SettingsServices& s = settings_services();
    auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    switch (action.tag) {
        case SettingsAction::show_tab:
            if (action.payload < 3) part.ui.tab = std::uint8_t(action.payload);
            break;
        case SettingsAction::sign_in:
        case SettingsAction::open_browser_again:
            if (s.start_sign_in) s.start_sign_in(false);
            break;
        case SettingsAction::cancel_sign_in: call(s.cancel_sign_in); break;
        case SettingsAction::sign_out: call(s.sign_out); break;
        case SettingsAction::switch_auto_update:
            // Flips the state as read at this moment rather than as painted. With no status
            // service the switch is taken as on, so the click turns it off.
            if (s.set_update_switch) s.set_update_switch(!(s.update_status ? s.update_status().auto_update_on : true));
            break;
        case SettingsAction::check_now: call(s.start_update_check_now); break;
        case SettingsAction::restart_now: call(s.restart_powerpoint_for_update); break;
        case SettingsAction::flip_switch: {
            // The payload indexes a list fetched anew, so the service must return the switches in
            // the same order as it did for the layout. An index past the end does nothing.
            std::vector<GeneralSwitch> switches = s.switches ? s.switches() : std::vector<GeneralSwitch>{};
            if (action.payload < switches.size()) {
                GeneralSwitch& sw = switches[action.payload];
                if (sw.get && sw.set) sw.set(!sw.get());
            }
            break;
        }
        // Returns before the repaint below, which is for a window that stays open.
        case SettingsAction::close: hide_window_to_main(hwnd); return;
        default: return;
    }
    // The action ran code outside this window, so the handle is checked again before the new state
    // is shown.
    if (pw::IsWindow(hwnd)) paint_settings_window(hwnd);
}

// Returns whether the key was used; the window procedure ignores the answer and treats every key
// as handled.
bool settings_window_key(pw::Hwnd hwnd, std::uint32_t key) {
    SettingsWindowPart& part = settings_part();
    if (key == kSettingsVkTab) {
        const SettingsContent content = build_settings_content(read_settings_model());
        std::vector<SettingsAction> order;
        for (const SettingsItem& item : content.items)
            if (item.enabled) order.push_back(settings_item_action(item));
        // The order holds enabled items only, but the result is an index into the whole layout.
        // With A, a disabled B and C, Tab from A focuses C and gives 2, the child a screen reader
        // knows it by.
        const std::optional<std::size_t> focused =
            cycle_settings_focus(part.ui, order, pw::GetKeyState(pw::VK_SHIFT), content);
        paint_settings_window(hwnd);
        // A screen reader follows the focus to the item at that index.
        if (focused) excel::raise_uia_focus_changed(std::uintptr_t(hwnd), std::int32_t(*focused));
        return true;
    }
    if (key == kSettingsVkReturn || key == kSettingsVkSpace) {
        // With nothing focused the key does nothing, yet still counts as used.
        if (part.ui.focused) settings_window_click(hwnd, *part.ui.focused);
        return true;
    }
    if (key == pw::VK_ESCAPE) {
        hide_window_to_main(hwnd);
        return true;
    }
    return false;
}

void paint_settings_window(pw::Hwnd hwnd) {
    SettingsWindowPart& part = settings_part();
    if (!part.painter || !pw::IsWindow(hwnd)) return;
    const auto at = pw::GetWindowRect(hwnd);
    if (!at) return;
    const double s = part.scale;
    // Read once and used for both layout and drawing, so that the two cannot disagree within one
    // picture.
    const SettingsModel model = read_settings_model();
    const SettingsContent content = build_settings_content(model);
    // Drawn from origin (0, 0), in the window's own pixels; the screen position goes in separately
    // through the rectangle below.
    const kit::DrawList list = settings_draw_list(content, model, part.ui, s, 0, 0);
    const auto width = std::int32_t(std::ceil(kSettingsWidth * s)), height = std::int32_t(std::ceil(kSettingsHeight * s));
    (void)paint_window_content("settings", part.painter.get(), part.frames, hwnd, pw::Rect{at->left, at->top, at->left + width, at->top + height},
                               list, true);
}

void repaint_settings_if_visible() {
    const pw::Hwnd hwnd = settings_window_hwnd();
    // A hidden window is left alone, because opening it paints it afresh.
    if (hwnd != 0 && pw::IsWindowVisible(hwnd)) paint_settings_window(hwnd);
}

SettingsAccessTree settings_accessibility_tree() {
    SettingsWindowPart& part = settings_part();
    if (part.hwnd == 0 || !pw::IsWindow(part.hwnd)) return {};
    const SettingsModel model = read_settings_model();
    // A window whose rectangle cannot be read is described at an empty one rather than failing the
    // request.
    const pw::Rect window = pw::GetWindowRect(part.hwnd).value_or(pw::Rect{});
    return settings_access_tree_of(build_settings_content(model), model, part.ui, window, part.scale);
}

void destroy_settings_window() {
    SettingsWindowPart& part = settings_part();
    if (part.hwnd != 0) {
        // The source is withdrawn before the window goes, so no provider asks for the tree of a
        // destroyed window. Without a window both steps are skipped, which makes a second call
        // harmless.
        register_accessibility_source(part.hwnd, {});
        pw::DestroyWindow(part.hwnd);
    }
    part.hwnd = 0;
    part.painter.reset();
    part.ui = SettingsUiState{};
}

const LayeredFrameCache& settings_frames_for_tests() { return settings_part().frames; }

}  // namespace kg::addin
