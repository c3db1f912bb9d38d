/*
 * Turns a button press on the overlay into one outcome and resolves the releases that depend on
 * it. A left press goes to the knobs first; after that the chart under the pointer decides between
 * clearing the selection, arming a press on the bare slide, changing the set of selected charts,
 * or selecting inside the overlay's own chart. Nothing is moved here: the press leaves its intent
 * in controller fields such as `armed_press`, `chart_move` and `chart_press`, and the release
 * functions take it from there. Chart selection belongs to the slide host, which may be null,
 * while element selection lives on the controller.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_press.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/series_label_button.h"

namespace kg::addin::overlay {

namespace {

// The element selection goes; a repaint when there was one.
void press_drop_selection(OverlayController& c) {
    if (c.selection) c.needs_repaint = true;
    c.selection.reset();
}

// Resets the fields directly, so unlike the hover path it requests no repaint. The hovered element
// id and its times keep their values.
void press_clear_hover(OverlayController& c) {
    c.hovered_chart.reset();
    c.hover_outline.reset();
    c.over_frame_area = false;
    c.outside_frame_hover = false;
    c.pointer_over_chart = false;
}

}  // namespace

// The orientation knob is tried first and wins where both would accept the point. The armed kind
// is what lets `release_armed_knob` pair the release with the right control.
bool press_orientation_knob_or_eye(OverlayController& c, std::int32_t x, std::int32_t y) {
    if (c.enabled && press_orientation_knob(c, x, y)) {
        c.armed_press = ArmedPress{ArmedPress::Kind::OrientationKnob};
        return true;
    }
    if (c.model && press_axis_eye(c, x, y)) {
        c.armed_press = ArmedPress{ArmedPress::Kind::AxisEye};
        return true;
    }
    return false;
}

bool overlay_press_knobs(OverlayController& c, std::int32_t x, std::int32_t y) {
    if (press_orientation_knob_or_eye(c, x, y)) return true;
    if (!c.model) return false;
    // This knob acts on the press itself and arms nothing, so its release has no work to do. Its
    // box is in slide points, hence the conversion of the pointer; points on the edges count as
    // inside.
    const std::optional<chart::Rect> knob = series_label_knob_box(c);
    if (!knob) return false;
    const OverlayPoint pt = c.placement.view.to_pt({double(x), double(y)});
    if (pt.x < knob->x || pt.x > knob->right() || pt.y < knob->y || pt.y > knob->bottom()) return false;
    c.pending_command = toggle_direct_label_side_command(c.model->document);
    c.needs_repaint = true;
    return true;
}

// Only the two knob kinds are consumed here. Any other armed press stays in place and yields
// `NotPressed`, so `release_unmoved_chart_press` can still find it.
KnobRelease release_armed_knob(OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.armed_press) return KnobRelease::NotPressed;
    const ArmedPress::Kind kind = c.armed_press->kind;
    if (kind == ArmedPress::Kind::OrientationKnob) {
        c.armed_press.reset();
        return release_orientation_knob(c, x, y) ? KnobRelease::OrientationClick : KnobRelease::Off;
    }
    if (kind == ArmedPress::Kind::AxisEye) {
        c.armed_press.reset();
        return release_axis_eye(c, x, y) ? KnobRelease::AxisEyeClick : KnobRelease::Off;
    }
    return KnobRelease::NotPressed;
}

// Only the first three rules are read, for Ctrl, Shift and Alt in that order, and one match is
// enough. With only `rules[1]` set, Ctrl+Shift copies but Ctrl alone does not.
bool press_copy_flag(const std::array<bool, 9>& rules, std::uint32_t modifiers) {
    return ((modifiers & kCtrl) && rules[0]) || ((modifiers & kShift) && rules[1]) || ((modifiers & kAlt) && rules[2]);
}

void arm_chart_press(OverlayController& c, const ChartTarget& chart, std::int32_t x, std::int32_t y,
                     std::uint32_t modifiers) {
    c.hovered_chart.reset();
    c.hover_outline.reset();
    c.other_chart_press.reset();
    const bool copy = press_copy_flag(hooks_move_key_rules(c.hooks), modifiers);
    c.chart_move = ChartMoveState::Pressed;
    c.chart_press = ChartPress{chart, x, y, copy};
    c.post_sync = true;
}

// Charts are matched by identity: with A and B selected, toggling B leaves A, and toggling C gives
// A, B, C. Only an added chart becomes the shape select request. The element selection and range
// anchor go in both cases.
bool toggle_chart_in_selection(OverlayController& c, const ChartTarget& chart) {
    std::vector<ChartTarget> charts = c.slide_host ? c.slide_host->selected_charts() : std::vector<ChartTarget>{};
    const auto at = std::find_if(charts.begin(), charts.end(),
                                 [&](const ChartTarget& t) { return t.identity == chart.identity; });
    if (at != charts.end()) {
        charts.erase(at);
    } else {
        charts.push_back(chart);
        c.shape_select_request = chart;
    }
    if (c.slide_host) c.slide_host->select_charts(charts);
    c.selection.reset();
    c.range_anchor.reset();
    c.pressed_spacing.reset();
    c.hover_outline.reset();
    c.needs_repaint = true;
    return true;
}

bool release_unmoved_chart_press(OverlayController& c) {
    // The press state is taken off before any test, so it is gone even when the result is false.
    // The shape select request is cleared before the toggle because the toggle may set a new one.
    const std::optional<ArmedPress> armed = std::exchange(c.armed_press, std::nullopt);
    const bool pressed = std::exchange(c.chart_move, ChartMoveState::None) == ChartMoveState::Pressed;
    c.chart_press.reset();
    c.shape_select_request.reset();
    if (!pressed || !armed || armed->kind != ArmedPress::Kind::MultiChart || !armed->chart || !c.slide_host) return false;
    if (armed->with_modifier)
        (void)toggle_chart_in_selection(c, *armed->chart);
    else
        c.slide_host->select_chart(*armed->chart);
    return true;
}

bool overlay_pointer_press(OverlayController& c, std::int32_t x, std::int32_t y, std::uintptr_t window, bool right) {
    if (c.handle_drag) return false;
    if (!right && overlay_press_knobs(c, x, y)) return true;
    SlideHost* host = c.slide_host;
    if (host)
        if (const std::optional<OverlayPoint> pt = host->slide_point_at(x, y, window)) host->note_slide_press(*pt);

    const std::optional<ChartTarget> target = press_target_at(c, x, y, window);
    const std::uint32_t modifiers = hooks_modifiers_at(c.hooks, x, y);

    if (!target) {
        if (host && host->point_in_pane(x, y, window) && !host->selected_charts().empty()) {
            host->clear_chart_selection();
            c.hover_outline.reset();
            // Disengaging makes the engaged test below fail, so a press that empties the chart
            // selection also drops the element selection.
            c.placement.view.engaged = false;
        }
        if (!host || !host->chart_under_point(x, y, window)) {
            if (c.model && c.placement.view.engaged && !(host && host->chart_covered_at(x, y, c.placement.identity)))
                return right ? select_for_context_menu(c, x, y) : (select_at_pointer(c, x, y, modifiers) & 1) != 0;
            c.clicked_element_id.reset();
            press_drop_selection(c);
            return false;
        }
        // A chart lies here but offers nothing to press: the press is the slide's.
        c.clicked_element_id.reset();
        press_drop_selection(c);
        c.chart_move = ChartMoveState::None;
        c.context_target.reset();
        c.context_cleared = true;
        c.hovered_chart.reset();
        if (right)
            c.right_press = SlideRightPress{x, y, x, y, window};
        else
            c.armed_press = ArmedPress{ArmedPress::Kind::SlidePress, false, std::nullopt, x, y, window};
        return true;
    }

    const bool ctrl_or_shift = (modifiers & (kCtrl | kShift)) != 0;
    std::vector<ChartTarget> selected = host ? host->selected_charts() : std::vector<ChartTarget>{};
    const bool target_selected = host && host->is_chart_selected(target->identity);
    // A press on one of several selected charts keeps them all selected. Whether it narrows to
    // this chart or, with Ctrl or Shift, takes it out is settled on release, if the press never
    // became a move.
    if (selected.size() > 1 && target_selected) {
        if (right) {
            c.context_target = "match-size";
            c.context_cleared = false;
            c.context_press = OverlayPoint{double(x), double(y)};
            return true;
        }
        c.shape_select_request = *target;
        c.armed_press = ArmedPress{ArmedPress::Kind::MultiChart, ctrl_or_shift, *target};
        arm_chart_press(c, *target, x, y, modifiers);
        return true;
    }

    const bool own = c.model && target->identity == c.placement.identity;
    const bool kept = own && c.placement.view.engaged && target_selected;
    if (host) selected = host->selected_charts();
    if (!kept && !right && ctrl_or_shift && !selected.empty()) {
        toggle_chart_in_selection(c, *target);
        // The toggle may just have removed this chart, and a removed chart must not be armed for a
        // move.
        if (host && host->is_chart_selected(target->identity)) arm_chart_press(c, *target, x, y, modifiers);
        return true;
    }
    // Ctrl or Shift on the engaged, selected own chart leaves the host selection alone, so the
    // modifiers reach the element selection below.
    if (!(kept && ctrl_or_shift) && host) host->select_chart(*target);

    press_clear_hover(c);
    c.post_sync = true;
    const bool copy = !right && press_copy_flag(hooks_move_key_rules(c.hooks), modifiers);
    c.chart_move = right ? ChartMoveState::None : ChartMoveState::Pressed;
    c.chart_press = ChartPress{*target, x, y, copy};

    if (own) {
        c.placement.view.engaged = true;
        c.other_chart_press.reset();
        const bool taken = right ? select_for_context_menu(c, x, y) : (select_at_pointer(c, x, y, modifiers) & 1) != 0;
        // The selection step may have started a handle drag; the chart move is then withdrawn so
        // that one pointer motion does not drive both.
        if (c.handle_drag) c.chart_move = ChartMoveState::None;
        if (!taken) c.needs_repaint = true;
        return true;
    }
    press_drop_selection(c);
    c.other_chart_press = OtherChartPress{x, y, std::uint8_t(right ? 1 : 0), (modifiers & kCtrl) != 0,
                                          (modifiers & kShift) != 0, (modifiers & kAlt) != 0};
    return true;
}

}  // namespace kg::addin::overlay
