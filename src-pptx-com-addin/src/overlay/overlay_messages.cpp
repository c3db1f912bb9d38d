#include "src-pptx-com-addin/src/overlay/overlay_messages.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/active_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <utility>

#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/host/timed_step.h"
#include "src-pptx-com-addin/src/overlay/application_events.h"
#include "src-pptx-com-addin/src/overlay/chart_commands.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/overlay/group_repair.h"
#include "src-pptx-com-addin/src/overlay/keyboard.h"
#include "src-pptx-com-addin/src/overlay/chart_gesture.h"
#include "src-pptx-com-addin/src/overlay/chart_menu.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/src/overlay/convert_badge.h"
#include "src-pptx-com-addin/src/overlay/excel_marker.h"
#include "src-pptx-com-addin/src/overlay/match_size.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/overlay/overlay_drag.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/press_between_parts.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/engine/markup/text_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

constexpr std::uint32_t kLastPrivate = 0xBFFF;

// The screen point of a mouse message over the overlay window.
pw::Point screen_point(const OverlayState& s, pw::LParam l) {
    const pw::Point c = pw::UnpackPoint(l);
    return pw::Point{c.x + s.surface_px.left, c.y + s.surface_px.top};
}

bool in_rect(const pw::Rect& r, pw::Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A screen point in the shown chart's slide points.
std::pair<double, double> slide_point_of(const ShownChart& shown, pw::Point p) {
    return std::pair{(p.x - shown.mapping.origin_x) / shown.mapping.scale_x,
                     (p.y - shown.mapping.origin_y) / shown.mapping.scale_y};
}

// The selected chart shown, and a point inside its frame in slide points
// (under no other shape).
std::optional<std::pair<double, double>> point_in_shown_frame(const OverlayState& s, pw::Point p) {
    if (!s.model || !s.model->selected || !s.visible) return std::nullopt;
    const ShownChart& shown = *s.model;
    const pw::Rect frame = rect_pt_to_px(shown.mapping, shown.frame);
    const BoxF active{float(frame.left), float(frame.top), float(frame.right), float(frame.bottom)};
    if (!overlay::point_in_active_rect(s.visible, active, p.x, p.y) || !in_rect(shown.pane_rect, p)) return std::nullopt;
    if (chart_covered_at_screen_point(p, shown.chart)) return std::nullopt;
    return slide_point_of(shown, p);
}

// The same for a point on the shown chart: inside its frame, or beyond it
// on a part of the chart the chart map finds there (a legend dragged onto
// the slide; the slide between it and the frame is none), under no other
// shape either way.
std::optional<std::pair<double, double>> point_on_shown_chart(const OverlayState& s, pw::Point p) {
    if (auto inside = point_in_shown_frame(s, p)) return inside;
    if (!s.model || !s.model->selected || !s.visible || !in_rect(s.model->pane_rect, p)) return std::nullopt;
    const ShownChart& shown = *s.model;
    const pw::Hwnd pane = chart_map().pane_window;
    const std::optional<ChartAtPoint> part = pane ? chart_at_screen_point(pane, p) : std::nullopt;
    if (!part || part->key != shown.chart || chart_covered_at_screen_point(p, shown.chart)) return std::nullopt;
    return slide_point_of(shown, p);
}

// The hover at the cursor again, over the window hovered last: after input,
// so that what lies under a still pointer is hovered when the chart under
// it changed. Not while a button is held, a drag, a popup or a text edit
// runs.
bool hover_step_presents(OverlayState& s) {
    if (!s.hover_source || s.press_held || s.dragging || overlay_drag_running(s) || modal_popup_flag_tls() ||
        overlay_text_edit_running() || pw::GetKeyState(pw::VK_LBUTTON))
        return false;
    const pw::Point at = pw::GetCursorPos();
    if (s.tc_button.pressed == BadgePart::none) update_convert_hover(s, at);
    return overlay_hover_at(s, at, s.hover_source) && present_on_repaint(s);
}

// The hover step after a sync that took the state without counting a
// change: a hover it moved is a change, unless the step presented it.
void hover_step(OverlayState& s) {
    const OverlayHover hover = overlay_hover_of(s);
    count_hover_step(s, hover, hover_step_presents(s));
}

// The axis eye of the selected value axis or the orientation knob lies
// under a screen point.
bool knob_under(OverlayState& s, pw::Point p) {
    if (!s.model || !s.model->selected || !s.visible) return false;
    place_overlay_controller(s);
    return overlay::axis_eye_hit(s.controller, p.x, p.y) || overlay::orientation_knob_hit(s.controller, p.x, p.y);
}

// A handle of the selected chart lies under a screen point (a handle the
// chart's shapes cover counts only when it sets a value).
bool handle_under(OverlayState& s, pw::Point p) {
    if (!s.model || !s.model->selected || !s.visible) return false;
    place_overlay_controller(s);
    return overlay::overlay_target_at_unless_covered(s.controller, p.x, p.y).has_value();
}

std::optional<std::string> element_under(const OverlayState& s, pw::Point p) {
    auto pt = point_on_shown_chart(s, p);
    if (!pt || !s.model->model) return std::nullopt;
    const overlay::OverlayElement* e = overlay::element_at_point(s.model->model->elements, pt->first, pt->second);
    if (!e) return std::nullopt;
    return e->id;
}

// A press on the side button of selected direct labels flips them to the
// other side (written when +4 arrives, one undo entry); the label stays
// selected.
bool press_direct_label_side_button(OverlayState& s, pw::Point p) {
    const auto button = direct_label_side_button(s);
    if (!button || !in_rect(rect_pt_to_px(s.model->mapping, button->box), p)) return false;
    s.pending_delete = PendingDelete{s.model->chart_ref, overlay::toggle_direct_label_side_command(s.model->model->document),
                                     {s.selection->element}, pw::message_clock_now_ms(), "direct_label_side"};
    pw::PostMessage(s.hwnd, kOverlayPendingDelete, 0, 0);
    return true;
}

// A press on the shown chart (a part of it beyond its frame too, such as a
// legend dragged onto the slide, which the mouse hook hands here) selects
// the element under it (none: the whole chart); a press beside every chart
// drops the overlay's selection.
bool press(OverlayState& s, pw::Point p) {
    if (press_convert_badge(s, p)) return false;
    if (press_excel_marker(s, p)) return false;
    if (!overlay_text_edit_running() && press_overlay_knobs(s, p)) {
        present_on_repaint(s);
        return false;  // a knob's command runs on the release
    }
    // A press ends the hover: what lies under it is pressed now (a grip the
    // hovered plot area shows is still pressed: the hover ends after the
    // plot box's grips had their turn).
    const std::optional<overlay::ResizeGrip> grip = chart_gesture_grip_at(s, p);
    const auto end_hover = [&s] {
        s.controller.hovered_element_id.reset();
        s.controller.hover_since.reset();
    };
    s.click_ms = pw::message_clock_now_ms();
    if (press_text_format_bar(p)) {
        end_hover();
        return false;  // the edit goes on
    }
    if (overlay_text_edit_running()) {
        // A press on the edited text keeps the edit going; elsewhere it ends
        // the edit and goes on as a press of its own.
        const auto at = point_on_shown_chart(s, p);
        if (at && press_inside_overlay_text_edit(s, at->first, at->second)) {
            end_hover();
            hand_press_to_host(s, p);
            return false;
        }
        request_overlay_text_edit_end(TextEditRecord::End::none, "a press outside the text");
        // The overlay comes back for the press; the end's sync hides or
        // shows it afresh.
        if (s.hidden_reason == "editing") s.hidden_reason.clear();
        // On the edited chart the press waits for the edit's end: the
        // stored text may lay the chart out anew under it.
        if (at && overlay_text_edit_chart() == s.model->chart_ref) {
            end_hover();
            s.text_edit_press = stored_press_at(s, p);
            return false;
        }
    }
    const bool plot_grip = chart_gesture_plot_press(s, p, grip);  // a grip of the plot box
    end_hover();
    if (plot_grip) return false;
    if (chart_gesture_press_several(s, p, s.hwnd)) return false;  // a chart held with other charts
    const bool on_chart = point_on_shown_chart(s, p).has_value();
    if (on_chart && overlay_drag_press(s, p)) return false;
    if (chart_gesture_press(s, p, grip)) return false;  // a frame grip: the press starts a resize
    if (on_chart && press_direct_label_side_button(s, p)) return false;
    if (on_chart) {
        s.press_held = true;
        select_element_at_press(s, p);
        pw::SetCapture(s.hwnd);
        return request_sync(s, s.model->chart_ref, "press");
    }
    clear_selected_charts();
    return run_sync(s, "press");
}

// The last left press on the overlay or on a host window (the hook's), for
// double-click detection: a press within the system's double-click time of
// the last one, and within half its double-click rectangle either way, is
// the second press of a double-click (the first press of a double-click on
// a chart the overlay does not show yet is the host's, which selects it).
struct OverlayPressMark {
    double at_ms = 0;
    pw::Point at;
};
std::optional<OverlayPressMark>& overlay_last_press() {
    thread_local std::optional<OverlayPressMark> mark;
    return mark;
}
// Host presses up to this time are the add-in's own, re-posted: the hook
// passes them on untouched.
double& hooked_presses_pass_until() {
    thread_local double until = -std::numeric_limits<double>::infinity();
    return until;
}

bool second_press_of_double_click(pw::Point p) {
    const double now = pw::message_clock_now_ms();
    const std::optional<OverlayPressMark> last = overlay_last_press();
    overlay_last_press() = OverlayPressMark{now, p};
    if (!last) return false;
    const double since = now - last->at_ms;
    return since >= 0 && since <= double(pw::GetDoubleClickTime()) &&
           std::abs(p.x - last->at.x) <= pw::GetSystemMetrics(pw::SM_CXDOUBLECLK) / 2 &&
           std::abs(p.y - last->at.y) <= pw::GetSystemMetrics(pw::SM_CYDOUBLECLK) / 2;
}

// The selected element is an axis break the shown chart's model knows
// ("axisBreak-" and digits only, a break of the document behind it).
bool axis_break_selected(const OverlayState& s) {
    if (!s.selection || !s.model || !s.model->model) return false;
    const std::string& id = s.selection->element;
    if (!overlay::axis_break_number_of_id(id)) return false;
    return overlay::trial_layout_without_break(*s.model->model, id) != nullptr;
}

// The text a double-click at a screen point edits in place: none unless the
// selected chart is shown alone and visible (not hidden for any reason), no
// drag runs, the selection is no axis break, the point lies on the shown
// chart (in the pane, no shape above it) on an element naming a text with
// no handle, grip or control of the overlay there, and the presentation
// can be edited (else "text edit refused: ..." is logged).
std::optional<std::string> text_edit_target_at(OverlayState& s, pw::Point p) {
    if (!s.model || !s.model->selected || !s.model->model || !s.visible || !s.hidden_reason.empty() ||
        !s.other_charts.empty() || s.dragging || overlay_drag_running(s) || axis_break_selected(s))
        return std::nullopt;
    auto element = element_under(s, p);
    if (!element || !chart::parse_text_target_id(*element)) return std::nullopt;
    // A handle or grip there (the four-way arrow of an element dragged by
    // its body, as a free text box is, is no handle).
    const auto handle = [](std::optional<std::uint32_t> cursor) { return cursor && *cursor != pw::IDC_SIZEALL; };
    if (handle(overlay_drag_cursor(s, p)) || handle(chart_gesture_cursor(s, p)) || knob_under(s, p)) return std::nullopt;
    auto presentation = dispatch_get_object(s.application.get(), "ActivePresentation");
    if (!presentation) {
        write_log("INFO", "text edit refused: " + presentation.error().message);
        return std::nullopt;
    }
    if (auto editable = check_presentation_editable(s.application.get(), presentation->get()); !editable) {
        write_log("INFO", "text edit refused: " + editable.error().message);
        // The double-click asked for an edit: say why there is none.
        show_refused_change(s.model->chart_ref, editable.error().message);
        return std::nullopt;
    }
    return element;
}

// A double-click on a text of the shown chart edits it in place; false
// when the point holds no text to edit.
bool begin_text_edit_at(OverlayState& s, pw::Point p) {
    auto element = text_edit_target_at(s, p);
    if (!element || !begin_overlay_text_edit(s, *element, p)) return false;
    run_sync(s, "text_edit");
    return true;
}

std::uint32_t cursor_at(const OverlayState& s, pw::Point p) {
    if (s.tc_button.pressed != BadgePart::none || convert_badge_part_at(s, p) != BadgePart::none) return pw::IDC_HAND;
    if (s.excel_marker_pressed || excel_marker_at(s, p)) return pw::IDC_HAND;
    if (auto handle = overlay_drag_cursor(s, p)) return *handle;
    if (auto grip = chart_gesture_cursor(s, p)) return *grip;
    if (!point_on_shown_chart(s, p)) return pw::IDC_ARROW;
    return element_under(s, p) ? pw::IDC_ARROW : pw::IDC_SIZEALL;
}

// The idle geometry check of the frame tick and the watch timer: a chart the
// user turned, flipped or resized in the host is put right, but not while a
// press, drag, move or resize runs or a text is edited (changes of the
// chart's parts are the event check's: reading every part at each frame
// would cost more than the frame). True when the check changed a chart.
bool idle_geometry_check() {
    ComPtr<IDispatch> app;
    bool idle = false;
    read_overlay_state([&](const OverlayState& s) {
        idle = !s.dragging && !s.press_held && !overlay_drag_running(s);
        app = s.application;
    });
    if (!idle || !app || text_edit_active()) return false;
    return run_timed_step("watch.check_geometry",
                          [&] { return check_native_chart_geometry(app.get(), false).has_value(); });
}

// A press on the overlay goes on under the pointer (on the Convert badge,
// a handle, a corner's resize, a chart's move): a pointer move is its step.
bool press_under_way(const OverlayState& s) {
    const overlay::OverlayController& c = s.controller;
    return s.tc_button.pressed != BadgePart::none || c.handle_press || c.corner_resize ||
           c.chart_move != overlay::ChartMoveState::None;
}

// While the frame timer sleeps, a notice on the shown chart ends by a
// timer at its deadline (on the message clock, as the window timers run).
void set_notice_timer() {
    std::optional<double> deadline;
    read_overlay_state([&](const OverlayState& s) { deadline = notice_pill_deadline_ms(s); });
    const pw::Hwnd hwnd = overlay_hwnd();
    if (!hwnd) return;
    if (!deadline) {
        pw::KillWindowTimer(hwnd, kNoticeTimer);
        return;
    }
    const double wait = std::ceil(*deadline - pw::message_clock_now_ms());
    pw::SetWindowTimer(hwnd, kNoticeTimer, std::uint32_t(std::clamp(wait, 1.0, 60000.0)));
}

std::string hex(std::uint32_t v) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << v;
    return out.str();
}

}  // namespace

bool ctrl_a_in_slide_pane() {
    const pw::Hwnd pane = chart_map().pane_window;
    const pw::Hwnd focus = pw::GetFocus();
    if (!pane || !focus || (focus != pane && !pw::IsChild(pane, focus))) return false;
    if (text_selection_active()) return false;
    if (!selected_chart_keys().empty()) return true;
    note_select_all(host_clock().now_ms());
    return false;
}

void reset_overlay_press_mark() {
    overlay_last_press().reset();
    hooked_presses_pass_until() = -std::numeric_limits<double>::infinity();
}

std::optional<bool> hooked_press_is_double_click(std::uint32_t msg, pw::Point p) {
    if (msg == pw::WM_LBUTTONDBLCLK) {
        overlay_last_press() = OverlayPressMark{pw::message_clock_now_ms(), p};
        return true;
    }
    const bool reposted = pw::message_clock_now_ms() <= hooked_presses_pass_until();
    hooked_presses_pass_until() = -std::numeric_limits<double>::infinity();
    if (reposted) return std::nullopt;
    return second_press_of_double_click(p);
}

void press_shown_chart_off_overlay(OverlayState& s, pw::Point p) { (void)press(s, p); }

bool begin_text_edit_on_host_press(pw::Hwnd window, pw::Point p, bool double_click_message) {
    // Only on the slide pane (or a window of it): not on the add-in's
    // toolbars lying over a chart.
    const pw::Hwnd pane = chart_map().pane_window;
    if (!pane || (window != pane && !pw::IsChild(pane, window))) return false;
    bool begun = false;
    with_overlay_state([&](OverlayState& s) { begun = !overlay_text_edit_running() && begin_text_edit_at(s, p); });
    // The host's own press at the double-click, which the begin step posts,
    // passes the hook untouched.
    if (begun && double_click_message) hooked_presses_pass_until() = pw::message_clock_now_ms() + 500;
    return begun;
}

bool overlay_message_sender_allowed(std::uint32_t msg, pw::Sender sender) {
    if (sender.process_id != pw::GetCurrentProcessId()) return false;
    if (sender.thread_id == pw::GetCurrentThreadId()) return true;
    // Posted by the add-in's worker threads: the data-sheet reader and the
    // Excel watch.
    return msg == kOverlaySheetChange || msg == kOverlayExcelWatch;
}

std::optional<pw::LResult> handle_overlay_message(pw::Hwnd, std::uint32_t msg, pw::WParam w, pw::LParam l) {
    if (msg >= pw::WM_APP && msg <= kLastPrivate) {
        const pw::Sender sender = pw::CurrentMessageSender();
        if (!overlay_message_sender_allowed(msg, sender)) {
            write_log("WARN", "overlay: refused message " + hex(msg) + " from process " +
                                  std::to_string(sender.process_id) + " thread " + std::to_string(sender.thread_id));
            return pw::LResult(0);
        }
    }
    std::optional<pw::LResult> out;
    switch (msg) {
        case kOverlayExcelWatch: {
            if (!excel_watch_step()) return pw::LResult(0);
            ComPtr<IDispatch> app;
            with_overlay_state([&](OverlayState& s) { app = s.application; });
            run_guarded(GuardArea::overlay, "excel watch", [&] {
                run_timed_step("excel.watch", [&] { excel_watch_step()(app.get(), std::uintptr_t(w)); });
            });
            return pw::LResult(0);
        }
        case kOverlaySheetChange: {
            // An edit of the data sheet (or its request for a chart's
            // Excel source) waits in the link.
            keep_overlay_awake();
            ComPtr<IDispatch> app;
            with_overlay_state([&](OverlayState& s) { app = s.application; });
            if (const DataSheetSteps& sheet = data_sheet_steps(); sheet.apply_change && app)
                run_guarded(GuardArea::data_sheet, "data sheet change", [&] { sheet.apply_change(app.get()); });
            with_overlay_state_presenting([](OverlayState& s) { return run_sync(s, "sheet"); });
            return pw::LResult(0);
        }
        case kOverlayOpenSheet: {
            // Ctrl+Shift+D: the shown selected chart's data.
            keep_overlay_awake();
            ComPtr<IDispatch> app;
            std::string chart_ref;
            with_overlay_state([&](OverlayState& s) {
                app = s.application;
                if (s.model && s.model->selected) chart_ref = s.model->chart_ref;
            });
            if (app && !chart_ref.empty())
                run_guarded(GuardArea::data_sheet, "data sheet key", [&] { open_chart_data(app.get(), chart_ref, "data sheet key"); });
            return pw::LResult(0);
        }
        case pw::WM_NCHITTEST: {
            bool take = false;
            with_overlay_state_for_pointer([&](OverlayState& s) {
                // The frame grips reach a little beyond the chart. A part
                // of the chart beyond its frame (a legend dragged onto the
                // slide) is left to the pane, where the mouse hook has
                // its presses.
                take = text_format_bar_holds(pw::UnpackPoint(l)) ||
                       convert_badge_part_at(s, pw::UnpackPoint(l)) != BadgePart::none ||
                       excel_marker_at(s, pw::UnpackPoint(l)) || overlay_knob_pressed(s) ||
                       knob_under(s, pw::UnpackPoint(l)) || handle_under(s, pw::UnpackPoint(l)) ||
                       point_in_shown_frame(s, pw::UnpackPoint(l)).has_value() ||
                       chart_gesture_cursor(s, pw::UnpackPoint(l)).has_value();
            });
            return take ? pw::HTCLIENT : pw::HTTRANSPARENT;
        }
        case pw::WM_SETCURSOR:
            read_overlay_state([](const OverlayState& s) { pw::SetCursor(cursor_at(s, pw::GetCursorPos())); });
            return pw::LResult(1);
        case pw::WM_TIMER:
            if (w == kFrameTimer) {
                (void)idle_geometry_check();
                // The tick knows by its own reads whether anything changed;
                // the hover step that follows it counts as a change when it
                // moved the hover and did not present it.
                with_overlay_state_for_frame_tick([](OverlayState& s) {
                    run_sync(s, "settle");
                    hover_step(s);
                });
                if (pw::message_clock_now_ms() > overlay_wake().deadline_ms) {
                    pw::KillWindowTimer(overlay_hwnd(), kFrameTimer);
                    overlay_wake().frame_timer_running = false;
                    set_notice_timer();
                }
                return pw::LResult(0);
            }
            if (w == kNoticeTimer) {
                // A notice's deadline passed while the frame timer slept:
                // one sync shows the chart without its pill.
                pw::KillWindowTimer(overlay_hwnd(), kNoticeTimer);
                with_overlay_state_for_frame_tick([](OverlayState& s) { run_sync(s, "notice"); });
                set_notice_timer();
                return pw::LResult(0);
            }
            if (w == kWatchTimer) {
                bool moved = idle_geometry_check();
                if (!moved) read_overlay_state([&](const OverlayState& s) {
                    if (s.model && !s.dragging)
                        moved = run_timed_step("watch.moved", [&] { return slide_view_moved(s.application.get(), *s.model); });
                });
                if (moved) keep_overlay_awake();
                return pw::LResult(0);
            }
            if (w == kTextEditTimer) {
                text_edit_tick();
                return pw::LResult(0);
            }
            if (w == kKeyboardDragTimer) {
                // 600 ms after the arrow keys' last step: the gap's drag ends.
                (void)pw::KillWindowTimer(overlay_hwnd(), kKeyboardDragTimer);
                with_overlay_state([](OverlayState& s) { (void)end_keyboard_overlay_drag(s); });
                return pw::LResult(0);
            }
            if (w == kResizeRelayoutTimer) {
                with_overlay_state([](OverlayState& s) { run_delayed_model_step(s); });
                return pw::LResult(0);
            }
            if (w == kRevealTimer) {
                pw::KillWindowTimer(overlay_hwnd(), kRevealTimer);
                with_overlay_state_presenting([](OverlayState& s) { return run_sync(s, "reveal"); });
                return pw::LResult(0);
            }
            return std::nullopt;
        case pw::WM_MOUSEMOVE: {
            keep_overlay_awake();
            const auto move = [&](OverlayState& s) {
                if (s.tc_button.pressed != BadgePart::none) return update_convert_hover(s, screen_point(s, l));
                if (!overlay_drag_move(s, screen_point(s, l)) && !chart_gesture_move(s, screen_point(s, l))) {
                    if (!s.press_held && overlay_hover_at(s, screen_point(s, l), s.hwnd)) present_on_repaint(s);
                    update_convert_hover(s, screen_point(s, l));
                }
            };
            // The state is taken once. A move that carries a press on (a
            // drag, a resize, a chart's move, the Convert badge held) is a
            // write, counted before and after it; with none under way the
            // move only hovers, a change when the hover moved.
            with_overlay_state_for_pointer([&](OverlayState& s) {
                const bool pressing = press_under_way(s);
                if (pressing) s.changes += 1;
                move(s);
                if (pressing) s.changes += 1;
            });
            return pw::LResult(0);
        }
        case pw::WM_LBUTTONDOWN:
            keep_overlay_awake();
            close_module_toolbar_choice();
            with_overlay_state_presenting([&](OverlayState& s) {
                const pw::Point p = screen_point(s, l);
                // The second press of a double-click on a chart text begins
                // its edit (the window gets no double-click message of its own).
                if (second_press_of_double_click(p) && !overlay_text_edit_running() && !text_format_bar_holds(p) &&
                    begin_text_edit_at(s, p))
                    return false;
                return press(s, p);
            });
            return pw::LResult(0);
        case pw::WM_RBUTTONDOWN:
            keep_overlay_awake();
            return pw::LResult(0);
        case pw::WM_RBUTTONUP:
            // A right-click on the shown chart: the element under it is kept
            // as the right-press target and +3 opens its menu.
            keep_overlay_awake();
            with_overlay_state([&](OverlayState& s) {
                const pw::Point p = screen_point(s, l);
                if (!point_on_shown_chart(s, p)) return;
                // With several charts held, their "Match size" menu; else
                // the element the menu is for is the controller's context
                // target (on a selected axis break's own handles, the break).
                // The controller answers a press on a chart held with others
                // with its "match-size" target.
                if (s.model && s.model->selected && right_press_asks_match_size(s, p, s.hwnd))
                    s.right_press = RightPress{p, std::optional<std::string>("match-size")};
                else
                    pick_context_target_at(s, p);
                pw::PostMessage(s.hwnd, kOverlayRightClick, 0, 0);
            });
            return pw::LResult(0);
        case kOverlayRightClick: {
            keep_overlay_awake();
            bool view = false, target = false;
            std::optional<pw::Point> match_size_at, menu_at;
            pw::Hwnd owner = 0;
            double scale = 1;
            with_overlay_state([&](OverlayState& s) {
                std::optional<RightPress> press = std::exchange(s.right_press, std::nullopt);
                if (press && press->element == "match-size") {
                    match_size_at = press->at;
                    return;
                }
                view = s.model && s.model->selected;
                target = press.has_value();
                if (!view || !target) return;
                // The plot area stands for the chart: the chart's own menu.
                std::optional<std::string> element = press->element;
                if (element && *element == "plotArea") element.reset();
                // The menu's drawing has the chart's parts at their places
                // inside the frame: a part beyond it (a legend dragged onto
                // the slide) is the menu's by its element alone.
                if (!open_chart_menu(s, element, point_in_shown_frame(s, press->at))) {
                    view = false;
                    return;
                }
                menu_at = press->at;
                owner = s.model->frame_window;
                scale = s.model->ui_scale();
            });
            // The popups run their own loops with the state free.
            if (match_size_at) {
                run_match_size_popup(*match_size_at);
                return pw::LResult(0);
            }
            if (menu_at) {
                run_chart_menu_popup(*menu_at, owner, scale);
                return pw::LResult(0);
            }
            if (!view || !target)
                write_log("WARN", std::string("overlay: right-click menu not shown (chart view ") + (view ? "true" : "false") +
                                      ", press point " + (target ? "true" : "false") + ")");
            return pw::LResult(0);
        }
        case pw::WM_LBUTTONDBLCLK:
            // A double-click on a chart text edits it in place.
            keep_overlay_awake();
            with_overlay_state([&](OverlayState& s) {
                if (press_text_format_bar(screen_point(s, l))) return;  // a second press on a bar button
                overlay_last_press().reset();
                (void)begin_text_edit_at(s, screen_point(s, l));
            });
            return pw::LResult(0);
        case pw::WM_LBUTTONUP: {
            keep_overlay_awake();
            // A handle drag commits before the capture goes (losing it cancels).
            std::optional<pw::Point> at;
            std::optional<BadgePart> badge;
            std::optional<std::string> marker;
            overlay::KnobRelease knob = overlay::KnobRelease::NotPressed;
            ComPtr<IDispatch> app;
            with_overlay_state([&](OverlayState& s) {
                at = screen_point(s, l);
                if (overlay_knob_pressed(s)) {
                    knob = release_overlay_knob(s, *at);
                    return;
                }
                badge = release_convert_badge(s, *at);
                if (!badge) marker = release_excel_marker(s, *at);
                app = s.application;
            });
            if (knob != overlay::KnobRelease::NotPressed) {
                if (pw::GetCapture() == overlay_hwnd()) pw::ReleaseCapture();
                if (knob == overlay::KnobRelease::AxisEyeClick) run_axis_eye_command();
                if (knob == overlay::KnobRelease::OrientationClick) run_orientation_arrow_command();
                return pw::LResult(0);
            }
            if (badge) {
                run_convert_badge_action(*badge);
                return pw::LResult(0);
            }
            if (marker) {
                // The Excel link's action runs with the overlay state free (it asks, writes, re-syncs).
                run_excel_marker_action(app.get(), *marker);
                with_overlay_state_presenting([](OverlayState& s) { return run_sync(s, "excel marker"); });
                return pw::LResult(0);
            }
            const bool dragged = at && (finish_overlay_drag(*at) || finish_chart_gesture(*at));
            if (pw::GetCapture() == overlay_hwnd()) pw::ReleaseCapture();
            if (dragged) return pw::LResult(0);
            with_overlay_state_presenting([](OverlayState& s) {
                s.press_held = false;
                return run_sync(s, "release");
            });
            return pw::LResult(0);
        }
        case pw::WM_CAPTURECHANGED:
            cancel_overlay_drag();
            cancel_chart_gesture();
            with_overlay_state([](OverlayState& s) {
                s.dragging = false;
                s.tc_button.pressed = BadgePart::none;
                s.excel_marker_pressed = false;
                s.controller.axis_eye_pressed = false;
                s.controller.orientation_pressed = false;
                s.controller.armed_press.reset();
            });
            return pw::LResult(0);
        case kOverlayEvent:
            keep_overlay_awake();
            if (const auto& mark = data_sheet_steps().host_changed) mark();
            with_overlay_state_presenting([&](OverlayState& s) {
                s.events += 1;
                IDispatch* app = s.application.get();
                // The window's selection change (2001) follows as one: an
                // unchanged read checks that the host did not keep charts the
                // overlay took over.
                run_timed_step("event.follow", [&] { follow_selection(app, w == pw::WParam(kEventWindowSelectionChange)); });
                // Charts the user broke apart or resized in the host are
                // mended, but not under a running edit, drag or gesture.
                if (!text_edit_active()) {
                    run_timed_step("event.check_selection", [&] { repair_chart_groups(app, followed_selection_shapes()); });
                    if (!s.dragging && !s.press_held && !overlay_drag_running(s))
                        run_timed_step("event.check_geometry", [&] { check_native_chart_geometry(app); });
                }
                return run_sync(s, "event");
            });
            return pw::LResult(0);
        case kOverlayInput:
            keep_overlay_awake();
            // A request to look again: it changes nothing itself (the steps
            // that post it counted theirs), so the sync knows by its reads
            // whether to present, as the frame tick's does, and so does the
            // hover step after it.
            with_overlay_state_for_frame_tick([](OverlayState& s) {
                run_sync(s, "input");
                hover_step(s);
            });
            return pw::LResult(0);
        case kOverlayChartKey:
            keep_overlay_awake();
            run_chart_key(std::uint32_t(w), (l & 1) != 0, (l & 2) != 0);
            return pw::LResult(0);
        case kOverlayModifiers:
            // Shift, Ctrl or Alt changed while a handle drag, a move or a
            // resize runs: the pointer's place is taken again under the
            // keys held now.
            keep_overlay_awake();
            with_overlay_state([](OverlayState& s) {
                const pw::Point at = pw::GetCursorPos();
                if (!overlay_drag_move(s, at)) chart_gesture_move(s, at, false);
            });
            return pw::LResult(0);
        case kOverlayTab:
            keep_overlay_awake();
            tab_to_next_object(w != 0);
            return pw::LResult(0);
        case kOverlayPendingDelete:
            keep_overlay_awake();
            apply_delete_command();
            return pw::LResult(0);
        case kOverlayTextEditEnd:
            keep_overlay_awake();
            end_overlay_text_edit();
            // The press that ended the edit goes to the chart as drawn now.
            with_overlay_state([](OverlayState& s) {
                if (overlay_text_edit_running()) return;
                if (s.text_edit_press) {
                    s.replay_press = std::exchange(s.text_edit_press, std::nullopt);
                    pw::PostMessage(s.hwnd, kOverlayReplayPress, 0, 0);
                }
            });
            return pw::LResult(0);
        case kOverlayReplayPress: {
            // The host's selection goes first (the press it was kept from
            // would have emptied it), then the press reaches the chart as
            // drawn now.
            keep_overlay_awake();
            ComPtr<IDispatch> application;
            with_overlay_state([&](OverlayState& s) { application = s.application; });
            if (application) empty_powerpoint_selection(application.get());
            with_overlay_state([](OverlayState& s) {
                run_sync(s, "press");
                // The keys held at the press count, not those held now.
                const std::optional<StoredPress> kept = std::exchange(s.replay_press, std::nullopt);
                if (kept && kept->right)
                    pick_context_target_at(s, kept->at);
                else if (kept && s.model && s.model->selected)
                    with_press_modifiers(s, kept->modifiers, [&] { press(s, kept->at); });
            });
            return pw::LResult(0);
        }
        case kOverlayToolbarPress:
            keep_overlay_awake();
            apply_module_toolbar_press();
            return pw::LResult(0);
        case kOverlayGapPress: {
            // A press between a chart's parts: the host's selection follows it.
            keep_overlay_awake();
            ComPtr<IDispatch> application;
            with_overlay_state([&](OverlayState& s) { application = s.application; });
            if (application) select_at_gap_press(application.get());
            with_overlay_state_presenting([](OverlayState& s) { return run_sync(s, "gap"); });
            return pw::LResult(0);
        }
        case kOverlayTextEditBegin:
            keep_overlay_awake();
            run_text_edit_begin_step();
            return pw::LResult(0);
        case kOverlayTextEditCaret:
            keep_overlay_awake();
            put_text_edit_caret(std::size_t(w));
            return pw::LResult(0);
        case kOverlayAdoptCopies: {
            // Not while a drag runs: its end reads the slide afresh, and the
            // copies are found again.
            ComPtr<IDispatch> app;
            with_overlay_state([&](OverlayState& s) {
                if (!s.dragging) app = s.application;
            });
            if (app && adopt_copied_charts(app.get()) > 0) with_overlay_state_presenting([](OverlayState& s) { return run_sync(s, "copies"); });
            return pw::LResult(0);
        }
        case kOverlayTextToolbar:
            keep_overlay_awake();
            run_text_toolbar_command(w);
            return pw::LResult(0);
        default:
            // The other private messages (+5 to +15, +40) belong to
            // commands this version does not have yet: taken and dropped.
            if ((msg > kOverlayRightClick && msg <= pw::WM_APP + 15) || msg == pw::WM_APP + 40) out = 0;
            return out;
    }
}

}  // namespace kg::addin
