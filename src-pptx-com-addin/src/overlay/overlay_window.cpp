#include "src-pptx-com-addin/src/overlay/overlay_window.h"

#include <utility>

#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/timed_step.h"
#include "src-pptx-com-addin/src/overlay/chart_gesture.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/chart_menu.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/overlay/convert_badge.h"
#include "src-pptx-com-addin/src/overlay/group_repair.h"
#include "src-pptx-com-addin/src/overlay/overlay_drag.h"
#include "src-pptx-com-addin/src/overlay/keyboard.h"
#include "src-pptx-com-addin/src/overlay/overlay_messages.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/press_between_parts.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/engine/markup/text_targets.h"
#include "toolkit/paint/renderer.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

constexpr double kAwakeMs = 400;
constexpr std::uint32_t kFrameMs = 16;

// Virtual keys the keyboard hook looks at.
constexpr std::uint32_t VK_BACK = 0x08, VK_TAB = 0x09, VK_DELETE = 0x2E;
constexpr std::uint32_t VK_LEFT = 0x25, VK_DOWN = 0x28;
constexpr std::uint32_t VK_LSHIFT = 0xA0, VK_RMENU = 0xA5;

bool is_modifier(std::uint32_t vk) { return (vk >= pw::VK_SHIFT && vk <= pw::VK_MENU) || (vk >= VK_LSHIFT && vk <= VK_RMENU); }

// The keyboard focus lies in the host's slide pane (the chart map's
// document window or one of its children).
bool focus_in_pane() {
    const pw::Hwnd focus = pw::GetFocus();
    const pw::Hwnd doc = chart_map().document_window;
    return focus && doc && (focus == doc || pw::IsChild(doc, focus));
}

// A key for the overlay: taken when charts are selected and the focus is in
// the pane; Escape clears the selection, anything else becomes a chart key.
bool forward_key_to_overlay(std::uint32_t vk) {
    // Escape during a handle drag drops the drag and nothing else.
    bool dragging = false;
    if (vk == pw::VK_ESCAPE) read_overlay_state([&](const OverlayState& s) { dragging = overlay_drag_running(s); });
    if (dragging) {
        cancel_overlay_drag();
        if (pw::GetCapture() == overlay_hwnd()) pw::ReleaseCapture();
        with_overlay_state_presenting([](OverlayState& s) { return run_sync(s, "drag_cancel"); });
        return true;
    }
    if (selected_chart_keys().empty() || !focus_in_pane()) return false;
    const pw::Hwnd hwnd = overlay_hwnd();
    if (vk == pw::VK_ESCAPE) {
        clear_selected_charts();
        pw::PostMessage(hwnd, kOverlayInput, 0, 0);
        return true;
    }
    const pw::LParam flags = (pw::GetKeyState(pw::VK_CONTROL) ? 1 : 0) | (pw::GetKeyState(pw::VK_SHIFT) ? 2 : 0);
    pw::PostMessage(hwnd, kOverlayChartKey, vk, flags);
    return true;
}

// The host's Undo or Redo key pressed (`host_undo_key`), or a digit that
// may run either from its Quick Access Toolbar (`quick_access_key`): either
// may take a chart away or bring one back with the selection as it was, and
// the host raises no event for it. The key counts as a host event, so that the tick
// after it (the key keeps the overlay awake) looks for the chart the data
// sheet edits; the host has carried the key out by then.
HostUndoKey note_host_undo_key(std::uint32_t vk, bool pressed) {
    const bool quick_access = quick_access_key(vk, pressed);
    const HostUndoKey key = pressed ? host_undo_key(vk) : HostUndoKey::none;
    if (key != HostUndoKey::none || quick_access) note_host_undo();
    return key;
}

// A release of the left button on the host's own controls outside the
// slide pane (its Quick Access Toolbar, the ribbon, their menus; none of
// the add-in's windows): its Undo or Redo may have run there, for which
// the host raises no event.
bool release_on_host_controls(pw::Hwnd hwnd) {
    if (!hwnd) return false;
    const pw::Hwnd pane = chart_map().pane_window;
    if (pane && (hwnd == pane || pw::IsChild(pane, hwnd))) return false;
    return !pw::GetClassName(pw::GetAncestorRoot(hwnd)).starts_with("Korvagraph");
}

// The last right press was taken by the add-in: its release opens the
// menu the press chose instead of reaching the host.
bool& swallow_right_up() {
    thread_local bool taken = false;
    return taken;
}

// The release of a taken right press: the menu the press chose opens (+3);
// false, and nothing posted, when no press was taken.
bool open_taken_right_press_menu() {
    if (!std::exchange(swallow_right_up(), false)) return false;
    with_overlay_state([](OverlayState& s) { pw::PostMessage(s.hwnd, kOverlayRightClick, 0, 0); });
    return true;
}

void group_off_hide() {
    with_overlay_state([](OverlayState& s) {
        pw::KillWindowTimer(s.hwnd, kFrameTimer);
        pw::KillWindowTimer(s.hwnd, kWatchTimer);
        pw::KillWindowTimer(s.hwnd, kRevealTimer);
        pw::KillWindowTimer(s.hwnd, kNoticeTimer);
        hide_overlay(s);
    });
    if (pw::Hwnd h = overlay_hwnd()) pw::ShowWindow(h, false);
    overlay_wake().frame_timer_running = false;
}

}  // namespace

void keep_overlay_awake() {
    const pw::Hwnd hwnd = overlay_hwnd();
    if (!hwnd) return;
    OverlayWake& w = overlay_wake();
    w.deadline_ms = pw::message_clock_now_ms() + kAwakeMs;
    if (!w.frame_timer_running) {
        w.frame_timer_running = true;
        pw::SetWindowTimer(hwnd, kFrameTimer, kFrameMs);
    }
}

void wake_overlay() {
    const pw::Hwnd hwnd = overlay_hwnd();
    if (!hwnd) return;
    keep_overlay_awake();
    pw::PostMessage(hwnd, kOverlayInput, 0, 0);
}

Result<void> install_overlay(IDispatch* application) {
    if (overlay_state_present()) return {};
    // Per-monitor aware while it installs: the window is made per-monitor
    // aware and every pixel read is physical; the caller's context comes
    // back on every way out.
    const pw::DpiAwarenessScope per_monitor(pw::DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    pw::WindowDesc desc;
    desc.class_name = kOverlayClass;
    desc.style = pw::WS_POPUP;
    desc.ex_style = pw::WS_EX_LAYERED | pw::WS_EX_TOOLWINDOW | pw::WS_EX_NOACTIVATE;
    desc.owner = find_main_window();
    desc.proc = overlay_window_proc;
    const pw::Hwnd hwnd = pw::CreateWindow(desc);
    if (!hwnd) return Error{"no_window", "the overlay window could not be created"};

    OverlayState state;
    state.application = ComPtr<IDispatch>::share(application);
    state.hwnd = hwnd;
    // The painter's fonts: the first installed UI family is enough for the
    // overlay's few labels.
    std::vector<toolkit::FontFamilySpec> families = toolkit::installed_font_families();
    if (families.size() > 1) families.resize(1);
    if (auto fonts = toolkit::FontSet::create(families))
        state.painter = std::make_shared<toolkit::Renderer>(std::move(*fonts));
    else
        write_log("WARN", "overlay: Direct2D is not available (" + fonts.error().message + "); nothing will be drawn");
    state.hooks.push_back(pw::SetWindowsHook(pw::HookKind::mouse, overlay_mouse_hook));
    state.hooks.push_back(pw::SetWindowsHook(pw::HookKind::keyboard, overlay_keyboard_hook));
    state.hooks.push_back(pw::SetWindowsHook(pw::HookKind::character, overlay_character_hook));
    state.hooks.push_back(pw::SetWindowsHook(pw::HookKind::call_wnd_proc_ret, overlay_cursor_hook));
    state.win_event_hooks.push_back(pw::SetWinEventHook(overlay_winevent_hook));
    if (auto events = connect_application_events(application))
        state.events_connection = std::move(*events);
    else
        write_log("WARN", "overlay: no application events (" + events.error().message + ")");
    put_overlay_state(std::move(state));
    set_overlay_hwnd(hwnd);
    install_overlay_text_edit_watch();
    install_overlay_selection_watch();
    install_overlay_rename_follower();
    run_guarded(GuardArea::overlay, "overlay install", [] {
        with_overlay_state_presenting([](OverlayState& s) { return run_sync(s, "install"); });
    });
    return {};
}

void destroy_overlay() {
    // A text edit under way ends first, as its end message ends it: the
    // chart is left stored or as it was, and keeps no mark of the edit.
    end_overlay_text_edit_before_teardown();
    std::optional<OverlayState> state = take_overlay_state();
    if (!state) return;
    // Nothing of this overlay's drags, gestures, menu or toolbar presses
    // outlives it (a later overlay of the thread starts with none).
    reset_overlay_drag();
    reset_chart_menu();
    reset_module_toolbar_press();
    reset_overlay_press_mark();
    for (pw::HookHandle h : state->hooks) pw::UnhookWindowsHook(h);
    for (pw::HookHandle h : state->win_event_hooks) pw::UnhookWinEvent(h);
    if (state->events_connection) disconnect_application_events(*state->events_connection);
    pw::KillWindowTimer(state->hwnd, kFrameTimer);
    pw::KillWindowTimer(state->hwnd, kWatchTimer);
    pw::KillWindowTimer(state->hwnd, kRevealTimer);
    pw::KillWindowTimer(state->hwnd, kKeyboardDragTimer);
    pw::KillWindowTimer(state->hwnd, kResizeRelayoutTimer);
    pw::KillWindowTimer(state->hwnd, kNoticeTimer);
    destroy_convert_tooltip(*state);
    pw::DestroyWindow(state->hwnd);
    set_overlay_hwnd(0);
    overlay_wake() = OverlayWake{};
    reset_chart_map();
    reset_selection_follower();
    remove_overlay_rename_follower();
    reset_group_repair();
    reset_overlay_text_edit();
    state.reset();  // the painter and the Application go last
}

pw::LResult overlay_window_proc(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w, pw::LParam l) {
    if (msg == pw::WM_MOUSEACTIVATE) return pw::MA_NOACTIVATE;
    // A modal popup of the add-in has the mouse: presses go through.
    if (modal_popup_flag_tls()) {
        if (msg == pw::WM_NCHITTEST) return pw::HTTRANSPARENT;
        if (msg >= pw::WM_MOUSEMOVE && msg <= 0x020E) return 0;
    }
    auto handled = run_guarded(GuardArea::overlay, "overlay window procedure", [&] {
        const pw::DpiAwarenessScope per_monitor(pw::DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        return handle_overlay_message(hwnd, msg, w, l);
    });
    if (handled) return handled->value_or(0);
    // The group is off: hidden, and every click goes to the host.
    if (guard_area_off(GuardArea::overlay)) group_off_hide();
    return msg == pw::WM_NCHITTEST ? pw::HTTRANSPARENT : 0;
}

pw::LResult overlay_keyboard_hook(int code, pw::WParam vk_param, pw::LParam l) {
    if (code != pw::HC_ACTION || modal_popup_flag_tls()) return 0;
    const auto vk = std::uint32_t(vk_param);
    const bool pressed = (std::uint32_t(l) & 0x80000000u) == 0;
    auto swallow = run_guarded(GuardArea::overlay, "overlay keyboard hook", [&]() -> bool {
        // Also in a text edited in place: the host's Undo there goes back
        // past the typing to the entries before it.
        const HostUndoKey undo_key = note_host_undo_key(vk, pressed);
        // An in-place text edit's keys are all the host's own editing's
        // (Enter a new paragraph, Escape leaving the text).
        if (overlay_text_edit_passes_keys()) {
            if (pressed && !is_modifier(vk))
                note_text_edit_key(vk, pw::GetKeyState(pw::VK_CONTROL), undo_key == HostUndoKey::undo);
            return false;
        }
        const pw::DpiAwarenessScope per_monitor(pw::DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        keep_overlay_awake();
        if (is_modifier(vk)) {
            bool moving = false;
            read_overlay_state([&](const OverlayState& s) { moving = s.dragging; });
            if (moving) pw::PostMessage(overlay_hwnd(), kOverlayModifiers, 0, 0);
            return false;
        }
        if (auto taken = offer_key_to_overlay(vk, pressed)) return *taken;
        if (!pressed) return false;
        const bool ctrl = pw::GetKeyState(pw::VK_CONTROL), alt = pw::GetKeyState(pw::VK_MENU);
        const bool shift = pw::GetKeyState(pw::VK_SHIFT);
        if (vk == VK_BACK || vk == VK_DELETE || vk == pw::VK_ESCAPE || (vk >= VK_LEFT && vk <= VK_DOWN))
            return forward_key_to_overlay(vk);
        if (vk == VK_TAB && !ctrl && !alt) {
            const auto& entries = chart_map().entries;
            const bool any_chart = std::any_of(entries.begin(), entries.end(), [](const ChartMapEntry& e) { return e.key.has_value(); });
            if (!any_chart || !focus_in_pane() || text_selection_active()) return false;
            pw::PostMessage(overlay_hwnd(), kOverlayTab, shift ? 1 : 0, 0);
            return true;
        }
        if (vk == 'D' && ctrl && shift && !alt) {
            bool shown = false;
            read_overlay_state([&](const OverlayState& s) { shown = s.model && s.model->selected && s.other_charts.empty(); });
            if (!shown || !focus_in_pane() || text_selection_active()) return false;
            pw::PostMessage(overlay_hwnd(), kOverlayOpenSheet, 0, 0);
            return true;
        }
        if (vk == 'A' && ctrl && !alt && !shift) return ctrl_a_in_slide_pane();
        if ((vk == 'C' || vk == 'V' || vk == 'X' || vk == 'D') && ctrl && !alt) return forward_key_to_overlay(vk);
        return false;
    });
    if (!swallow && guard_area_off(GuardArea::overlay)) group_off_hide();
    return swallow.value_or(false) ? 1 : 0;
}

pw::LResult overlay_mouse_hook(int code, pw::WParam msg, pw::LParam l) {
    if (code != pw::HC_ACTION || !overlay_hwnd() || modal_popup_flag_tls()) return 0;
    const auto* info = reinterpret_cast<const pw::MouseHookInfo*>(l);
    if (!info) return 0;
    // Every right press starts without a taken press before it.
    if (msg == pw::WM_RBUTTONDOWN) swallow_right_up() = false;
    // The overlay's own messages come through its procedure; only the
    // release of a right press taken off it (the pointer moved onto the
    // overlay meanwhile) is the hook's.
    const bool taken_release = msg == pw::WM_RBUTTONUP && swallow_right_up();
    if (info->hwnd == overlay_hwnd() && !taken_release) return 0;
    bool swallowed = false;
    auto ran = run_guarded(GuardArea::overlay, "overlay mouse hook", [&] {
        if (taken_release) {
            swallowed = open_taken_right_press_menu();
            return;
        }
        const pw::DpiAwarenessScope per_monitor(pw::DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        if (msg == pw::WM_MOUSEMOVE) {
            keep_overlay_awake();
            // Off the overlay window: the Convert badge is no longer hovered;
            // over the slide pane the controller's hover follows the pointer
            // (another chart under it is outlined), while no button is held.
            const pw::Hwnd pane = chart_map().pane_window;
            const bool over_pane = pane && (info->hwnd == pane || pw::IsChild(pane, info->hwnd));
            with_overlay_state_for_pointer([&](OverlayState& s) {
                if (s.tc_button.hover != BadgePart::none) update_convert_hover(s, info->pt);
                if (over_pane && !s.press_held && !s.dragging && !overlay_drag_running(s) &&
                    !pw::GetKeyState(pw::VK_LBUTTON))
                    if (overlay_hover_at(s, info->pt, info->hwnd)) present_on_repaint(s);
            });
            return;
        }
        // While a text edit runs, a press on the edited text is the host's
        // (its caret goes there); anywhere else on the slide it ends the
        // edit, and a left press on the edited chart is kept for the chart
        // as drawn after the edit (its release is the overlay's too).
        thread_local bool kept_press_up = false;
        const bool left_press = msg == pw::WM_LBUTTONDOWN || msg == pw::WM_LBUTTONDBLCLK;
        // The press is the add-in's: it and its release are kept from the host.
        const auto swallow_press = [&] {
            kept_press_up = msg == pw::WM_LBUTTONDOWN;
            wake_overlay();
            swallowed = true;
        };
        bool double_click = false;
        if (left_press) {
            kept_press_up = false;
            // A button of the edited text's format bar (the overlay's own
            // window has it where the overlay lies over it): its command.
            if (press_text_format_bar_button(info->pt)) {
                swallow_press();
                return;
            }
            const std::optional<bool> second = hooked_press_is_double_click(msg, info->pt);
            if (!second) return;  // the add-in's own press, re-posted
            double_click = *second;
        }
        if (left_press || msg == pw::WM_RBUTTONDOWN) {
            const PressAgainstTextEdit against = classify_press_against_text_edit(info->hwnd, info->pt);
            if (against == PressAgainstTextEdit::inside) {
                // The host's caret goes where it lands: a run of typing ends.
                if (left_press) note_text_edit_caret_move();
                wake_overlay();
                return;
            }
            if (against == PressAgainstTextEdit::outside &&
                end_text_edit_for_host_press(info->hwnd, info->pt, msg == pw::WM_RBUTTONDOWN)) {
                swallow_press();
                return;
            }
            // A double-click on a text of the shown chart edits it in place.
            if (against == PressAgainstTextEdit::no_edit && double_click &&
                begin_text_edit_on_host_press(info->hwnd, info->pt, msg == pw::WM_LBUTTONDBLCLK)) {
                swallow_press();
                return;
            }
        }
        if (msg == pw::WM_LBUTTONUP && std::exchange(kept_press_up, false)) {
            wake_overlay();
            swallowed = true;
            return;
        }
        if (msg == pw::WM_LBUTTONDOWN) {
            // A press on one of the charts held together, with or without
            // Ctrl or Shift, is the controller's press of several charts (the
            // pressed one becomes the shown one). Ctrl or Shift with a press
            // on another chart: the controller's press changes the chart
            // selection. On the shown chart off the overlay's window (a part
            // outside its frame, such as a legend dragged onto the slide):
            // the overlay's press there, which selects the element under it
            // or starts its drag, as on the overlay. PowerPoint sees neither
            // the press nor its release.
            bool taken = false;
            with_overlay_state([&](OverlayState& s) {
                taken = chart_gesture_press_several(s, info->pt, info->hwnd) ||
                        press_other_chart_with_modifier(s, info->pt, info->hwnd) ||
                        left_press_shown_chart(s, info->pt, info->hwnd);
            });
            if (taken) {
                swallow_press();
                return;
            }
        }
        // A right press the add-in takes, in this order; the host sees
        // neither it nor its release, which opens the menu the press chose
        // (+3 with the right-press target; above):
        // - on another of the held charts: the controller's press answers it
        //   with the charts' "Match size" popup, at the press point;
        // - on a chart other than the shown one: the press selects it (the
        //   sync it asks for shows it), and its replay, posted first, picks
        //   the element under it on that chart for the chart's menu;
        // - on the shown chart off the overlay's window (a part outside its
        //   frame, such as a legend dragged onto the slide; after a text
        //   edit it ends, anywhere on the chart): the element under it is
        //   the menu's, as on the overlay.
        if (msg == pw::WM_RBUTTONDOWN) {
            bool match_size = false, on_chart = false;
            with_overlay_state([&](OverlayState& s) {
                if (s.model && s.model->selected && right_press_asks_match_size(s, info->pt, info->hwnd)) {
                    s.right_press = RightPress{info->pt, std::optional<std::string>("match-size")};
                    match_size = true;
                } else {
                    on_chart = right_press_other_chart(s, info->pt, info->hwnd) ||
                               right_press_shown_chart(s, info->pt, info->hwnd);
                }
            });
            if (on_chart) wake_overlay();
            swallow_right_up() = match_size || on_chart;
            if (swallow_right_up()) {
                swallowed = true;
                return;
            }
        }
        if (msg == pw::WM_LBUTTONDOWN || msg == pw::WM_LBUTTONDBLCLK || msg == pw::WM_RBUTTONDOWN) {
            // A press on the slide beside the overlay: the overlay's selection
            // ends and the host's own selection follows the press. So does a
            // right press where no chart lies (the host's menu is then the
            // slide's, with nothing selected); one on the chart of a text
            // edit it ends keeps the chart.
            const bool right = msg == pw::WM_RBUTTONDOWN;
            if (const auto at = screen_to_slide_point(info->hwnd, info->pt);
                at && !(right && chart_at_screen_point(info->hwnd, info->pt))) {
                if (!right) with_overlay_state([](OverlayState& s) { s.press_held = true; });
                clear_selected_charts();
                // With nothing selected, a chart of the other add-in under
                // this press is the one to convert.
                if (msg == pw::WM_LBUTTONDOWN) note_slide_press(at->first, at->second);
            }
            if (msg == pw::WM_LBUTTONDOWN) note_gap_press(info->hwnd, info->pt);
            // A right press between a chart's parts: the host's selection
            // follows it at once (what lies beneath, or nothing), so that
            // the host's menu is for that; no element nor hovered chart is
            // left of the overlay's.
            if (right && right_press_in_gap(info->hwnd, info->pt))
                with_overlay_state([](OverlayState& s) {
                    s.selection.reset();
                    s.hover_chart.reset();
                });
        }
        if (msg == pw::WM_LBUTTONUP) note_gap_release(info->pt);
        // The host carries the command out as it handles the release: the
        // mark waits for a tick after that, which the awake frame timer runs
        // (a sync message posted now could come first).
        if (msg == pw::WM_LBUTTONUP && release_on_host_controls(info->hwnd)) {
            note_host_undo();
            keep_overlay_awake();
            return;
        }
        if (msg == pw::WM_LBUTTONDOWN || msg == pw::WM_LBUTTONUP || msg == pw::WM_LBUTTONDBLCLK ||
            msg == pw::WM_RBUTTONDOWN || msg == pw::WM_RBUTTONUP)
            wake_overlay();
    });
    if (!ran && guard_area_off(GuardArea::overlay)) group_off_hide();
    return swallowed ? 1 : 0;
}

std::optional<std::uint32_t> overlay_cursor_correction(pw::Point p, pw::Hwnd window) {
    std::optional<std::uint32_t> cursor;
    read_overlay_state([&](const OverlayState& s) {
        // The selected text element of the shown chart, where the overlay
        // lets the host's pane have the pointer.
        if (s.model && s.model->selected && s.model->model && s.visible && s.hidden_reason.empty() && !s.dragging &&
            !overlay_drag_running(s) && s.selection && s.selection->chart_ref == s.model->chart_ref &&
            chart::parse_text_target_id(s.selection->element)) {
            const ShownChart& shown = *s.model;
            const pw::Rect& pane = shown.pane_rect;
            const bool in_pane = p.x >= pane.left && p.x < pane.right && p.y >= pane.top && p.y < pane.bottom;
            if (in_pane && !chart_covered_at_screen_point(p, shown.chart)) {
                const double sx = shown.mapping.scale_x, sy = shown.mapping.scale_y;
                const double x = (p.x - shown.mapping.origin_x) / sx, y = (p.y - shown.mapping.origin_y) / sy;
                const double g = 4 / std::max(sx, 0.01);
                for (const overlay::OverlayElement& e : shown.model->elements) {
                    if (e.id != s.selection->element) continue;
                    auto inside = [&](double grow) {
                        return x >= e.x - grow && x <= e.x + e.width + grow && y >= e.y - grow && y <= e.y + e.height + grow;
                    };
                    if (inside(-g)) cursor = pw::IDC_IBEAM;
                    else if (inside(g)) cursor = pw::IDC_SIZEALL;
                    break;
                }
                if (cursor) return;
            }
        }
        if (point_in_chart_gap(p, window)) cursor = pw::IDC_ARROW;
    });
    return cursor;
}

pw::LResult overlay_cursor_hook(int code, pw::WParam, pw::LParam l) {
    const auto* info = reinterpret_cast<const pw::CallWndProcRetInfo*>(l);
    if (code != pw::HC_ACTION || !info || info->message != pw::WM_SETCURSOR || (info->lparam & 0xFFFF) != pw::HTCLIENT)
        return 0;
    const pw::Hwnd overlay = overlay_hwnd();
    if (!overlay || info->hwnd == overlay) return 0;
    // No guard entry of its own: a failure is only logged.
    run_guarded_or("overlay cursor hook", false, [&] {
        if (auto cursor = overlay_cursor_correction(pw::GetCursorPos(), info->hwnd)) pw::SetCursor(*cursor);
        return true;
    });
    return 0;
}

// Every host window event counts and wakes the frame timer; the counter is
// not what the overlay shows, so it leaves no change to present: the tick's
// sync reads the host and presents only when what it reads differs (a
// moved pane, a new selection).
void overlay_winevent_hook(std::uint32_t, pw::Hwnd hwnd, std::int32_t object_id) {
    if (object_id == pw::OBJID_CURSOR || object_id == pw::OBJID_CARET) return;
    if (hwnd && hwnd == overlay_hwnd()) return;
    run_guarded(GuardArea::overlay, "overlay WinEvent hook", [] {
        with_overlay_state_counters([](OverlayState& s) { s.win_events += 1; });
        keep_overlay_awake();
    });
}

}  // namespace kg::addin
