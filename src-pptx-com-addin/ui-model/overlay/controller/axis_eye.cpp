/*
 * Places a knob beyond the end of the selected value axis and tracks hover, press and release on
 * it. Each hit test works the centre out afresh from the model, the selection and the view, so the
 * knob stops reacting once a handle drag, corner resize or chart move runs. A press sets a flag
 * and requests capture; the release clears both before testing the point again. The axis preview
 * takes the same centre as its first condition, then turns the axis' handle record into a layout
 * to draw.
 */
#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/model/axis_line_targets.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

constexpr double kAxisEyeReach = 22;  // chart pixels beyond the axis' end
constexpr double kAxisEyeHalf = 8;    // pixels × DPI scale

// A missing path or a value that is not a string reads as empty text, so the comparisons made with
// it simply fail.
std::string axis_eye_text(const Json& document, const std::string& path) {
    const Json* v = get_path_value(document, path);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

const AxisHandleInfo* axis_handles_for(const OverlayModel& model, const ElementSelection* selection) {
    if (selection && model.secondary_axis_handles) {
        const AxisHandleInfo& second = *model.secondary_axis_handles;
        if (selection->form == ElementSelection::Form::Axis && selection->text == second.side) return &second;
        if (axis_eye_text(model.document, "axes." + second.side + ".id") == "secondaryRange" &&
            selection_axis_binding(*selection, model.elements, model.series_on_secondary) == 1)
            return &second;
    }
    return model.primary_axis_handles ? &*model.primary_axis_handles : nullptr;
}

const AxisHandleInfo* axis_handles_for_selection(const OverlayController& c) {
    if (!c.model || !c.selection) return nullptr;
    const OverlayModel& m = *c.model;
    const std::string type = axis_eye_text(m.document, "chartType");
    if (type == "pie" || type == "doughnut" || type == "donut") return nullptr;
    if (!selected_chart_frame(m) || !m.has_plot_insets) return nullptr;
    // Binding 2 is a selection across both axes. It has to be ruled out here, because
    // axis_handles_for does not test for it and could hand back the primary record.
    if (selection_axis_binding(c.selection->spec, m.elements, m.series_on_secondary) == 2)
        return nullptr;
    return axis_handles_for(m, &c.selection->spec);
}

std::optional<OverlayPoint> axis_eye_center(const OverlayController& c) {
    if (c.handle_drag || c.corner_resize || c.chart_move == ChartMoveState::Moving || !c.enabled || !c.model ||
        !c.placement.view.engaged)
        return std::nullopt;
    const AxisHandleInfo* info = axis_handles_for_selection(c);
    if (!info) return std::nullopt;
    const std::string line = "axisLine-" + info->side;
    // The line has to be among the model's elements. An axis listed in `undrawn_axis_lines` can
    // pass this test too, which eye_axis_preview depends on.
    bool drawn = false;
    for (const OverlayElement& e : c.model->elements) drawn = drawn || e.id == line;
    if (!drawn) return std::nullopt;
    const handles::AxisGeometry& g = info->geometry;
    const bool vertical = handles::axis_side_is_vertical(g.side);
    // `offset` shifts the ends of a horizontal axis only; a vertical one uses its start and end as
    // they are.
    const OverlayPoint s = vertical ? OverlayPoint{g.axis_x, g.pixel_start} : OverlayPoint{g.pixel_start + g.offset, g.axis_y};
    const OverlayPoint e = vertical ? OverlayPoint{g.axis_x, g.pixel_end} : OverlayPoint{g.pixel_end + g.offset, g.axis_y};
    // The floor avoids a division by zero: an axis of no length has direction 0, and the eye then
    // sits on its end.
    const double length = std::max(std::hypot(e.x - s.x, e.y - s.y), 1e-9);
    // A vertical axis running from y 300 to y 50 has length 250 and points upwards, so the eye
    // lands at 50 - 22 = 28.
    const OverlayPoint at{e.x + kAxisEyeReach * (e.x - s.x) / length, e.y + kAxisEyeReach * (e.y - s.y) / length};
    // A chart pixel is 0.75 points: with `left_pt` 100, a chart x of 40 lies at slide x 130.
    const OverlayPoint pt{c.model->left_pt + 0.75 * at.x, c.model->top_pt + 0.75 * at.y};
    const OverlayPoint px = c.placement.view.to_px(pt);
    // Kept as the window's 32-bit floats.
    return OverlayPoint{static_cast<float>(px.x), static_cast<float>(px.y)};
}

bool axis_eye_hit(const OverlayController& c, std::int32_t x, std::int32_t y) {
    const std::optional<OverlayPoint> at = axis_eye_center(c);
    if (!at) return false;
    const float half = static_cast<float>(kAxisEyeHalf * controller_dpi_scale(c));
    return std::fabs(static_cast<float>(x) - static_cast<float>(at->x)) <= half &&
           std::fabs(static_cast<float>(y) - static_cast<float>(at->y)) <= half;
}

bool press_axis_eye(OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!axis_eye_hit(c, x, y)) return false;
    c.axis_eye_pressed = true;
    c.capture_request = 1;
    return true;
}

bool release_axis_eye(OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.axis_eye_pressed) return false;
    // The flag and the capture go before the hit test, so a release away from the eye also ends
    // the press, just without a click.
    c.axis_eye_pressed = false;
    c.capture_request = 0;
    return c.model && axis_eye_hit(c, x, y);
}

void hover_axis_eye(OverlayController& c, std::int32_t x, std::int32_t y) {
    const bool h = c.model && axis_eye_hit(c, x, y);
    if (h == c.axis_eye_hover) return;
    c.axis_eye_hover = h;
    c.needs_repaint = true;
}

HiddenAxisLayout hidden_axis_layout_of(const AxisHandleInfo& info) {
    const handles::AxisGeometry& g = info.geometry;
    HiddenAxisLayout out;
    out.axis_id = info.side;
    out.side = g.side;
    // The span is copied without the offset, unlike the ends in axis_eye_center; the offset
    // travels in its own field.
    out.span_start = g.pixel_start;
    out.span_end = g.pixel_end;
    out.cross_x = g.axis_x;
    out.cross_y = g.axis_y;
    out.offset = g.offset;
    out.minimum = g.lo;
    out.maximum = g.hi;
    out.ticks = info.ticks;
    return out;
}

std::optional<HiddenAxisPreview> eye_axis_preview(const OverlayController& c, const PreviewMeasurer& measure) {
    // A centre exists only with a model and a selection, so `c.model` can be dereferenced below.
    if (!axis_eye_center(c)) return std::nullopt;
    const AxisHandleInfo* info = axis_handles_for_selection(c);
    const OverlayModel& m = *c.model;
    if (!info || std::find(m.undrawn_axis_lines.begin(), m.undrawn_axis_lines.end(), info->side) ==
                     m.undrawn_axis_lines.end())
        return std::nullopt;
    const OverlayView& view = c.placement.view;
    return hidden_axis_preview(m.document, hidden_axis_layout_of(*info), {m.left_pt, m.top_pt},
                               [&view](OverlayPoint pt) { return view.to_px(pt); }, 0.75 * view.per_point_y,
                               controller_dpi_scale(c), measure);
}

}  // namespace kg::addin::overlay
