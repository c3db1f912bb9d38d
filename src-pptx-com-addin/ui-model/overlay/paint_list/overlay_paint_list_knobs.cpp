// The paint list's handle glyphs, readouts and knobs: each handle target's
// glyph (the dragged handle where its drag has it), the readout pill beside
// the pointer (or the refusal of the last move) and an axis drag's value tag, the series-label knob and the
// orientation knob with their hint pills.
#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/axis_drag_report.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/model/hidden_axis.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/element_outline_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/grip_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/handle_glyph_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list_layers.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/series_label_button.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/shaded_region_drag.h"

namespace kg::addin::overlay {

namespace {

PaintColour hint_pill_colour() { return paint_colour(kHintPillRgb, kHintPillAlpha); }

// A hint pill beside a control: 4 s right of its right edge, centred on its middle.
void pill_beside(PaintListBuild& b, OverlayPaintHost& host, const std::string& text, double right, double middle,
                 std::pair<double, double> fallback) {
    const std::pair<double, double> size = paint_list_text_size(host, text, b.s, fallback);
    b.pill(text, hint_pill_colour(), right + 4 * b.s, middle - size.second / 2, size);
}

void glyph_at(PaintListBuild& b, const HandleTarget& t, PaintPoint at, bool active) {
    PaintRect bounds;
    std::vector<PaintItem> items = handle_target_glyph(t, at, b.s, active, &bounds);
    if (items.empty()) return;
    b.append(std::move(items));
    b.grow(bounds, t.index() == 15 ? 0 : 1.5 * b.s);
}

}  // namespace

PaintPoint readout_pill_origin(PaintPoint pointer, std::pair<double, double> size, const PaintRect& clip, double s) {
    const double o = std::round(14 * s);
    double x = pointer.x + o, y = pointer.y + o;
    if (x + size.first > double(clip.right) - 4) x = pointer.x - o - size.first;
    if (y + size.second > double(clip.bottom) - 4) y = pointer.y - o - size.second;
    // Inside the clip; a pill wider than the clip keeps to its left or top edge.
    x = std::fmax(double(clip.left), std::fmin(x, double(clip.right) - size.first));
    y = std::fmax(double(clip.top), std::fmin(y, double(clip.bottom) - size.second));
    return PaintPoint{float(x), float(y)};
}

void paint_list_handle_glyphs(const OverlayController& c, PaintListBuild& b, const std::vector<HandleTarget>& targets) {
    const HandleDrag* drag = c.handle_drag && c.handle_drag->drag ? c.handle_drag->drag.get() : nullptr;
    const HandleTarget* held = c.handle_drag ? &c.handle_drag->target : nullptr;
    const std::optional<OverlayPoint> held_at = c.handle_drag ? c.handle_drag->handle_at : std::nullopt;
    // A value handle the drag carries along is drawn where the drag has it;
    // axis handles and break edges are placed there by the target list.
    const bool carried = drag && held && !is_object_target(*held) && held->index() != 1 && held->index() != 2 &&
                         held->index() != 14;
    bool held_listed = false;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const HandleTarget& t = targets[i];
        // The dragged handle, or the axis end or interval moved to the drag's place.
        const bool dragged = held && (handle_targets_equal(t, *held) ||
                                      (held_at && t.index() == held->index() && target_anchor_point(t) == *held_at));
        if (dragged && carried) continue;
        held_listed |= dragged;
        const bool active = dragged || (c.hovered_target && *c.hovered_target == i);
        glyph_at(b, t, b.px(target_anchor_point(t)), active);
    }
    // Also a dragged handle the list no longer names (the selection it came
    // from is laid out anew by the drag).
    if (drag && held && !is_object_target(*held) && !held_listed) {
        if (held_at && (held->index() == 1 || held->index() == 2)) {
            glyph_at(b, *held, b.px(*held_at), true);
        } else {
            const OverlayPoint at = handle_drag_anchor(*drag);
            glyph_at(b, *held, b.chart_px(*c.model, at.x, at.y), true);
        }
    }
}

void paint_list_readout(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host) {
    if (!c.handle_drag || !c.handle_drag->pointer_px) return;
    std::optional<std::string> text;
    if (c.handle_drag->drag) text = drag_handle_readout(*c.handle_drag->drag);
    // A refused move says why beside the pointer (the handle stays at the
    // last bound taken).
    if ((!text || text->empty()) && c.handle_drag->drag)
        if (const std::optional<std::string_view> refusal = handle_drag_refusal(*c.handle_drag->drag))
            text = std::string(*refusal);
    if (!text || text->empty()) return;
    const std::pair<double, double> size = paint_list_text_size(host, *text, b.s, {60, 20});
    const PaintRect clip = c.handle_drag->clip_px.value_or(
        PaintRect{float(c.placement.box.left), float(c.placement.box.top), float(c.placement.box.right),
                  float(c.placement.box.bottom)});
    const OverlayPoint p = *c.handle_drag->pointer_px;
    const PaintPoint at = readout_pill_origin(PaintPoint{float(p.x), float(p.y)}, size, clip, b.s);
    b.pill(*text, hint_pill_colour(), at.x, at.y, size);
}

void paint_list_value_tag(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host) {
    if (!c.handle_drag || !c.handle_drag->drag) return;
    const HandleDrag& drag = *c.handle_drag->drag;
    if (drag.kind != DragKind::AxisTickInterval && drag.kind != DragKind::AxisBounds) return;
    const OverlayModel& m = *c.model;
    const Json document = apply_drag_writes_to_document(drag, m.document);
    const std::optional<AxisDragSnapshot> tag = axis_drag_snapshot(drag, document, m.left_pt, m.top_pt);
    if (!tag) return;
    const double s = b.s;
    const double w = host.measure_text_width(tag->text, 11 * s, 700).value_or(6.5 * s * double(tag->text.size()));
    const PaintPoint p = b.px(OverlayPoint{tag->x, tag->y});
    const double d = drag.kind == DragKind::AxisTickInterval ? 18 * s : 12 * s;
    double x = p.x - w / 2, y = p.y + 18 * s;  // a top axis
    if (tag->side == 0) x = p.x + d, y = p.y - 7 * s;
    else if (tag->side == 1) x = p.x - d - w, y = p.y - 7 * s;
    else if (tag->side == 3) y = p.y - 29 * s;
    RoundRectItem back;
    back.fill = true;
    back.fill_colour = paint_colour(0xFFFFFF, 0.82f);
    back.rect = PaintRect{float(x - 3 * s), float(y - 1.5 * s), float(x + w + 3 * s), float(y + 14 * s + 1.5 * s)};
    back.radius = float(3 * s);
    b.out.items.emplace_back(back);
    b.grow(back.rect, 1);
    TextItem text;
    text.text = tag->text;
    text.colour = paint_colour(0x7A2900);
    text.x = float(x);
    text.y = float(y);
    text.box_height = float(14 * s);
    text.font_size = float(11 * s);
    text.weight = 700;
    b.out.items.emplace_back(std::move(text));
}

void paint_list_series_label_knob(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host) {
    const std::optional<chart::Rect> box = series_label_knob_box(c);
    if (!box) return;
    const Json& document = c.model->document;
    const bool horizontal = document.is_object() && document.value("orientation", Json()) == Json("horizontal");
    const bool right = chart::direct_labels_side(chart::read_direct_label_options(document)) == chart::Side::Right;
    const PaintRect r = b.px(*box);
    b.append(series_label_knob_paint(r, b.s, series_label_knob_angle(document), c.series_label_knob_hover));
    b.grow(r, b.s);
    if (!c.series_label_knob_hover) return;
    const std::string text = horizontal ? (right ? "Move series labels above the bars" : "Move series labels below the bars")
                                        : (right ? "Move series labels to the left" : "Move series labels to the right");
    pill_beside(b, host, text, r.right, (double(r.top) + r.bottom) / 2, {140, 20});
}

void paint_list_orientation_knob(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host) {
    const std::optional<OrientationKnob> knob = orientation_knob(c);
    if (!knob) return;
    const double u = knob->unit;
    const float x = float(knob->at.x), y = float(knob->at.y);
    b.append(orientation_arrow_shapes(x, y, float(u), knob->horizontal, c.orientation_hover, overlay_accent()));
    // The arc of radius 16 u above and right of the grip, its stroke and head.
    grow_dirty_rect(b.out.dirty_rect, x - 4 * u, y - 20 * u, x + 20 * u, y + 4 * u, 2 * u);
    if (!c.orientation_hover) return;
    const std::string text = knob->horizontal ? "Switch to columns" : "Switch to bars";
    const std::pair<double, double> size = paint_list_text_size(host, text, b.s, {110, 20});
    b.pill(text, hint_pill_colour(), x + 25 * u + 4 * b.s, y - 25 * u - size.second / 2, size);
}

void paint_list_axis_labels(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host) {
    if (!c.model) return;
    const AxisHandleInfo* info = axis_handles_for_selection(c);
    const OverlayModel& m = *c.model;
    // Only a drawn axis: a switched-off one (its line only a click target
    // the model added) is previewed under its eye instead.
    if (!info || std::find(m.undrawn_axis_lines.begin(), m.undrawn_axis_lines.end(), info->side) !=
                     m.undrawn_axis_lines.end())
        return;
    const PreviewMeasurer measure = axis_label_measurer(host);
    const OverlayView& view = b.view;
    HiddenAxisPreview labels = paint_axis_labels(m.document, hidden_axis_layout_of(*info), {m.left_pt, m.top_pt},
                                                 [&view](OverlayPoint pt) { return view.to_px(pt); },
                                                 0.75 * view.per_point_y, measure);
    if (labels.items.empty()) return;
    grow_dirty_rect(b.out.dirty_rect, labels.bounds.left, labels.bounds.top, labels.bounds.right, labels.bounds.bottom,
                    2 * b.s);
    b.append(std::move(labels.items));
}

}  // namespace kg::addin::overlay
