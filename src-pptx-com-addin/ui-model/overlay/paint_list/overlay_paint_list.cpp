/*
 * Builds the overlay's whole paint list for one frame from the controller's state, together with
 * the rectangle that has to be repainted. build_overlay_paint_list runs the layer painters in a
 * fixed order, from the chart frame up to the grips and knobs, and each appends to the same
 * PaintListBuild, which holds the items, the view and the scale. It returns early in two cases: a
 * text edit that stands alone, and a running chart move. Painting also writes back to the
 * controller (the frame outline state, the hinted spacing id) and to the host (the text edit's
 * layout). A separate per-thread cell keeps one timed notice, which the notice pill reads.
 */
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/model/axis_break_geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_preview.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_groups.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/element_outline_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/gesture_preview_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/grip_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list_layers.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/spacing_hint.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"
#include "src-pptx-com-addin/plan/label_cap.h"

namespace kg::addin::overlay {

// The host's default hooks report nothing. Without a measured size the painters here fall back to
// a fixed size of their own, so a host without text measurement still gets its pills.
std::optional<std::pair<double, double>> OverlayPaintHost::measure_text(const std::string&, double) {
    return std::nullopt;
}
std::optional<double> OverlayPaintHost::measure_text_width(const std::string&, double, std::uint32_t) {
    return std::nullopt;
}
// A steady clock does not jump when the system time is changed. Notice deadlines are compared with
// this value, so they have to be given on the same clock, in milliseconds.
double OverlayPaintHost::now_ms() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
std::optional<std::string> OverlayPaintHost::chart_notice(const std::string&) { return std::nullopt; }
void OverlayPaintHost::mark_spacing_hint_seen() {}
std::optional<TextEditPaintSnapshot> OverlayPaintHost::text_edit_snapshot() { return std::nullopt; }
void OverlayPaintHost::store_text_edit_layout(FormatBarLayout) {}

// Maps two opposite corners through the view, so that the result holds edges (left, top, right,
// bottom) and not a width and height.
PaintRect PaintListBuild::px(const chart::Rect& r) const {
    const OverlayPoint a = view.to_px({r.x, r.y});
    const OverlayPoint b = view.to_px({r.x + r.width, r.y + r.height});
    return PaintRect{float(a.x), float(a.y), float(b.x), float(b.y)};
}
PaintPoint PaintListBuild::px(OverlayPoint pt) const {
    const OverlayPoint p = view.to_px(pt);
    return PaintPoint{float(p.x), float(p.y)};
}
// The returned measurer holds the host by reference and must not outlive it. Its height is not
// measured but taken as 1.2 times the font size: a label of size 10 counts as 12 high.
PreviewMeasurer axis_label_measurer(OverlayPaintHost& host) {
    const TextWidthProbe probe = [&host](std::string_view text, double size, int weight) {
        return host.measure_text_width(std::string(text), size, std::uint32_t(weight));
    };
    return [probe](const std::string& text, double font_size) {
        return std::pair<double, double>{text_width_or_estimate(probe, text, font_size), 1.2 * font_size};
    };
}

// Goes from chart pixels to slide points by the fixed factor and the chart's left and top offset,
// then through the view to overlay pixels.
PaintPoint PaintListBuild::chart_px(const OverlayModel& m, double x, double y) const {
    return px(OverlayPoint{x * chart::kPointsPerPixel + m.left_pt, y * chart::kPointsPerPixel + m.top_pt});
}
void PaintListBuild::grow(const PaintRect& r, double margin) {
    grow_dirty_rect(out.dirty_rect, r.left, r.top, r.right, r.bottom, margin);
}
// Adds the item only. The caller has to grow the dirty rectangle itself, unlike with pill, which
// does both.
void PaintListBuild::fill_box(const PaintRect& r, PaintColour colour) {
    RoundRectItem item;
    item.fill = true;
    item.fill_colour = colour;
    item.rect = r;
    out.items.emplace_back(item);
}
// The size is used for the repaint area alone and the item carries only text, place and scale, so
// a size that is too small would leave part of the pill outside the repainted area.
void PaintListBuild::pill(const std::string& text, PaintColour background, double x, double y,
                          std::pair<double, double> size) {
    out.items.emplace_back(PillLabelItem{text, background, PaintPoint{float(x), float(y)}, float(s)});
    grow_dirty_rect(out.dirty_rect, x, y, x + size.first, y + size.second, 1);
}
void PaintListBuild::append(std::vector<PaintItem> items) {
    for (PaintItem& item : items) out.items.push_back(std::move(item));
}

// Paints a chart drawing at the place of the model's chart. Without a chart box, or when the
// preview yields no items, both the list and the dirty rectangle stay as they were.
void PaintListBuild::drawing_over_chart(const OverlayModel& m, const chart::ChartDrawing& drawing) {
    const std::optional<chart::Rect> chart_box = overlay_chart_rect(m);
    if (!chart_box) return;
    BlueprintContext place;
    // These two functions take slide points straight to overlay pixels, so the chart box below is
    // handed over in points and not mapped beforehand.
    place.map_x = [this](double x) { return x * view.per_point_x + view.origin_x; };
    place.map_y = [this](double y) { return y * view.per_point_y + view.origin_y; };
    place.chart_left = chart_box->x, place.chart_top = chart_box->y;
    place.chart_width = chart_box->width, place.chart_height = chart_box->height;
    place.scale = s;
    std::vector<PaintItem> drawn = build_chart_preview(drawing, place);
    if (drawn.empty()) return;
    append(std::move(drawn));
    grow(px(*chart_box), 1);
}

std::pair<double, double> paint_list_text_size(OverlayPaintHost& host, const std::string& text, double s,
                                               std::pair<double, double> fallback) {
    // A non-finite size counts as no measurement, since callers compute pill positions and dirty
    // rectangles from the result.
    const std::optional<std::pair<double, double>> measured = host.measure_text(text, s);
    if (measured && std::isfinite(measured->first) && std::isfinite(measured->second)) return *measured;
    return fallback;
}

namespace {

struct PaintListNotice {
    std::string key;
    double deadline_ms = 0;
    std::string message;
};

// One notice for each thread, whichever chart it belongs to: setting a notice for a second chart
// replaces the first chart's.
std::optional<PaintListNotice>& paint_list_notice_cell() {
    thread_local std::optional<PaintListNotice> cell;
    return cell;
}

constexpr std::uint8_t kPaintListAllGrips[] = {0, 1, 2, 3, 4, 5, 6, 7};

// The parts of `frame` outside `inner` (clamped into it): above, below,
// left and right, each kept only with a positive width and height.
std::vector<chart::Rect> paint_list_bands(const chart::Rect& frame, const chart::Rect& inner) {
    const double fl = frame.x, ft = frame.y, fr = frame.x + frame.width, fb = frame.y + frame.height;
    // The far edges are clamped with the near ones as lower bound, so an inner box that is
    // inverted or lies outside the frame shrinks to nothing and never gives il > ir. For a frame
    // from 0 to 100 and an inner box from 10 to 90, the side bands are 10 wide each.
    const double il = std::clamp(inner.x, fl, fr), it = std::clamp(inner.y, ft, fb);
    const double ir = std::clamp(inner.x + inner.width, il, fr), ib = std::clamp(inner.y + inner.height, it, fb);
    // The upper and lower bands take the full width and the side bands only the height between
    // them. They do not overlap, so a translucent tint is not laid twice in the corners.
    const chart::Rect bands[] = {{fl, ft, fr - fl, it - ft},
                                 {fl, ib, fr - fl, fb - ib},
                                 {fl, it, il - fl, ib - it},
                                 {ir, it, fr - ir, ib - it}};
    std::vector<chart::Rect> out;
    for (const chart::Rect& b : bands)
        if (b.width > 0 && b.height > 0) out.push_back(b);
    return out;
}

// Frame, spacing tint, invisible cover and outline; writes the outline state.
void paint_list_frame(OverlayController& c, PaintListBuild& b) {
    // Set before the first return, so that a model without a selected frame also leaves the state
    // at 2; it becomes 0 further down only when the outline is painted.
    c.frame_outline_state = 2;
    const OverlayModel& m = *c.model;
    const std::optional<chart::Rect> frame = selected_chart_frame(m);
    if (!frame) return;
    const bool engaged = c.placement.view.engaged;
    // Blue marks the chart itself as the target: its text is being edited, or it is engaged with
    // no element selected.
    const bool blue = c.mode_text == "editing" || (engaged && !c.selection);
    const double w = blue ? 2 * b.s : b.s;
    // With an element selected in an engaged chart, the frame is due only while the pointer is
    // over the frame area.
    const bool due = engaged && c.selection ? c.over_frame_area : true;
    PaintRect outline = b.px(*frame);
    // Widens the box by half the line width on each side: at scale 1.5 a blue line is 3 pixels
    // wide and each edge moves out by 1.5.
    outline.left -= float(w / 2), outline.top -= float(w / 2);
    outline.right += float(w / 2), outline.bottom += float(w / 2);

    bool tint_due = false, tint_blue = false;
    if (!c.mode_text && c.enabled && !c.handle_drag && chart_move_idle_or_pressed(c)) {
        // An engaged chart without a selection is tinted blue wherever the pointer is; otherwise
        // the pointer has to be over the chart, and the tint is grey.
        if (engaged && !c.selection) tint_due = tint_blue = true;
        else if (c.pointer_over_chart) tint_due = true;
    }
    // A corner resize skips the fill but leaves tint_due set, so the outline below stays unpainted
    // as well.
    if (tint_due && !c.corner_resize) {
        std::vector<chart::Rect> bands;
        // With plot insets only the margin around the inner area is tinted; without them the whole
        // frame is, at a lower alpha because it covers more.
        if (m.has_plot_insets)
            bands = paint_list_bands(*frame, chart::Rect{frame->x + m.plot_inset_origin[0], frame->y + m.plot_inset_origin[1],
                                                         frame->width - m.plot_inset_origin[0] - m.plot_inset_far[0],
                                                         frame->height - m.plot_inset_origin[1] - m.plot_inset_far[1]});
        else
            bands.push_back(*frame);
        const float alpha = tint_blue ? (m.has_plot_insets ? 0.1f : 0.06f) : (m.has_plot_insets ? 0.08f : 0.05f);
        for (const chart::Rect& band : bands)
            b.fill_box(b.px(band), paint_colour(tint_blue ? kSpacingBlue : kNeutralGrey, alpha));
        // The dirty rectangle grows by the whole outline once instead of by each band, as the
        // bands lie inside the frame.
        b.grow(outline, 1);
    }
    // A moving chart's outline is its preview's, at the place it moves to.
    const bool painted = blue && due && !tint_due && (!c.outside_frame_hover || engaged) &&
                         c.chart_move != ChartMoveState::Moving;
    c.frame_outline_state = painted ? 0 : 2;
    // The cover has zero alpha and adds no colour, yet it is an item of the list and its box
    // counts towards the repaint area.
    if (!blue && due) {
        RoundRectItem cover;
        cover.fill = true;
        cover.fill_colour = PaintColour{0, 0, 0, 0};
        cover.rect = outline;
        b.out.items.emplace_back(cover);
        b.grow(outline, w);
    }
    if (painted) {
        RectItem r;
        r.rect = outline;
        r.stroke_colour = paint_colour(kSelectionBlue);
        r.stroke_width = float(2 * b.s);
        b.out.items.emplace_back(r);
        b.grow(outline, b.s);
    }

}

// The text of the chart's notice pill, by preference: the label cap's
// notice, the host's notice of the chart, the module's own. `edit_only`:
// only the host's (the text edit's notice of what a save could not store),
// the one that shows while the overlay hides for the edit.
std::optional<std::string> paint_list_notice_text(const OverlayController& c, OverlayPaintHost& host, bool edit_only) {
    const OverlayModel& m = *c.model;
    // paint_list_notice dereferences the frame on the strength of this check; loosening it here
    // means adding a check there.
    if (!selected_chart_frame(m) || !c.placement.view.engaged) return std::nullopt;
    std::optional<std::string> notice;
    // The label cap's text comes first. When it gives none, the host is asked, and the module's
    // own notice comes last.
    if (m.dense_labels && !edit_only)
        notice = plan::label_cap_notice(m.flagged_label_count, m.data_label_count);
    if (!notice) notice = host.chart_notice(m.chart_id);
    // This read also drops a notice whose deadline has passed.
    if (!notice && !edit_only) notice = overlay_chart_notice(m.chart_id, host.now_ms());
    return notice;
}

void paint_list_notice(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host, bool edit_only = false) {
    const std::optional<std::string> notice = paint_list_notice_text(c, host, edit_only);
    if (!notice) return;
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    // The engaged test used for the frame's colour is left out, because a notice text exists only
    // for an engaged chart.
    const bool blue = c.mode_text == "editing" || !c.selection;
    const double half = (blue ? 2 * b.s : b.s) / 2;
    const PaintRect box = b.px(*frame);
    const std::pair<double, double> size = paint_list_text_size(host, *notice, b.s, {300, 20});
    // Sits 6 scaled pixels inside the outline's lower left corner. For a frame with left 100 and
    // bottom 400, at scale 1 while editing, half is 1; a 20 high pill then starts at x = 105 and y
    // = 375.
    b.pill(*notice, paint_colour(kHintPillRgb, kHintPillAlpha), box.left - half + 6 * b.s,
           box.bottom + half - 6 * b.s - size.second, size);
}

// The selected axis break: the chart as laid out without the break painted
// over it (so that the break's range shows on a whole axis), then the chart
// beyond the break's range veiled.
void paint_list_break_veils(const OverlayController& c, PaintListBuild& b) {
    const std::shared_ptr<const BreakTrialLayout> trial = selected_axis_break_layout(c);
    if (!trial || !trial->layout) return;
    const OverlayModel& m = *c.model;
    const std::optional<chart::Rect> chart_box = overlay_chart_rect(m);
    // The whole-axis drawing has to go in before the veils, which are translucent white and are
    // meant to dim it. It is painted even when no span follows.
    if (trial->drawing) b.drawing_over_chart(m, *trial->drawing);
    const std::optional<BreakSpan> span = selected_axis_break_span(c, *trial);
    if (!span) return;
    if (!chart_box || !std::isfinite(span->start) || !std::isfinite(span->end)) return;
    const AxisBreakGeometry& g = trial->geometry;
    const double p0 = break_value_to_pixel(g, span->start), p1 = break_value_to_pixel(g, span->end);
    if (!std::isfinite(p0) || !std::isfinite(p1)) return;
    // The start value can map to the larger pixel, as on an axis whose values rise upwards: p0 =
    // 300 and p1 = 120 give lo = 120 and hi = 300.
    const double lo = std::min(p0, p1), hi = std::max(p0, p1);
    const chart::Rect plot = trial->layout->plot_frame();
    // The break's geometry is in chart pixels and the chart box in points, so the box's size is
    // converted before the two are combined.
    const double width = chart_box->width / chart::kPointsPerPixel, height = chart_box->height / chart::kPointsPerPixel;
    std::vector<handles::PixelBox> veils;  // chart pixels: before and beyond the break's range
    if (g.horizontal) {
        // Along the axis the veils reach to the chart's edges, past the plot; across it they keep
        // to the plot's extent.
        veils.push_back({0, plot.y, lo, plot.bottom()});
        veils.push_back({hi, plot.y, width, plot.bottom()});
    } else {
        veils.push_back({plot.x, 0, plot.right(), lo});
        veils.push_back({plot.x, hi, plot.right(), height});
    }
    for (const handles::PixelBox& v : non_empty_rects(veils)) {
        // Back from chart pixels to slide points, with the chart's offset added, which is the unit
        // that px expects.
        const chart::Rect pt{v.left * chart::kPointsPerPixel + m.left_pt, v.top * chart::kPointsPerPixel + m.top_pt,
                             (v.right - v.left) * chart::kPointsPerPixel, (v.bottom - v.top) * chart::kPointsPerPixel};
        const PaintRect r = b.px(pt);
        b.fill_box(r, paint_colour(0xFFFFFF, 0.7f));
        b.grow(r, 1);
    }
}

// The level arrow (a member of `annotations.levelArrows`) an element id is
// linked to, when the selection takes the element in.
std::optional<std::string> level_arrow_owner(const OverlayModel& m, const ElementSelection* selection,
                                             const std::string& id) {
    // A link alone proves nothing, as other elements can be linked too. The linked id has to be a
    // key of the document's level arrow collection; a missing or non-object step on the way there
    // gives no owner.
    if (!hit_axis_or_legend_part(selection, id)) return std::nullopt;
    const auto linked = m.linked_ids.find(id);
    if (linked == m.linked_ids.end() || !m.document.is_object()) return std::nullopt;
    const auto annotations = m.document.find("annotations");
    if (annotations == m.document.end() || !annotations->is_object()) return std::nullopt;
    const auto arrows = annotations->find(std::string(chart::arrow_kind_collection(chart::ArrowKind::Level)));
    if (arrows == annotations->end() || !arrows->is_object() || !arrows->contains(linked->second)) return std::nullopt;
    return linked->second;
}

// Selection outlines (each id once), then the hovered element's group.
void paint_list_outlines(const OverlayController& c, PaintListBuild& b) {
    const OverlayModel& m = *c.model;
    const std::vector<OverlayElement>& elements = live_elements(c);
    // The context refers to the build's own items and dirty rectangle, so outlines land directly
    // in the list.
    const OutlinePaintContext context{m, b.view, b.out.dirty_rect, b.out.items};
    std::unordered_set<std::string> selected_ids;
    // Selection is gathered into a set and the elements are then walked in list order, so outlines
    // are painted in that order and not in the order of selection.
    for (const OverlayElement* e : current_selection_elements(c)) selected_ids.insert(e->id);
    std::unordered_set<std::string> done;
    const ElementSelection* selection = c.selection ? &c.selection->spec : nullptr;
    // A dragged break is shown by its ghost (where it was at the press) and
    // by its veils and edge lines (where the drag has it); its parts in the
    // element list, the range it had at the press, get no outline of their own.
    const bool break_dragged = is_axis_break_drag(c);
    for (const OverlayElement& e : elements) {
        if (!selected_ids.contains(e.id)) continue;
        if (break_dragged && axis_break_number_of_id(e.id)) continue;
        // A level arrow's part stands for its whole arrow.
        if (const std::optional<std::string> owner = level_arrow_owner(m, selection, e.id)) {
            // Parts linked to the arrow are outlined even if they are not selected themselves. The
            // done set keeps an arrow with two selected parts from being outlined twice.
            for (const OverlayElement* part : related_element_ids(m.linked_ids, elements, e.id))
                if (done.insert(part->id).second) paint_element_outline(context, *part, true);
            continue;
        }
        if (done.insert(e.id).second) paint_element_outline(context, e, true);
    }
    // Hover outlines come after the selection's and do not consult the done set, so a hovered
    // element that is also selected gets both.
    if (c.hovered_element_id)
        for (const OverlayElement* e : related_element_ids(m.linked_ids, elements, *c.hovered_element_id))
            paint_element_outline(context, *e, false);
}

void paint_list_axis_knob(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host) {
    const std::optional<OverlayPoint> eye = axis_eye_center(c);
    if (!eye) return;
    const double r = 10 * b.s;
    // A switched-off axis is previewed where it would be, under its eye: its
    // labels measured as the window measures text, one line high.
    const PreviewMeasurer measure = axis_label_measurer(host);
    // The axis preview is appended before the eye, which keeps the button on top where the two
    // overlap.
    if (std::optional<HiddenAxisPreview> preview = eye_axis_preview(c, measure)) {
        grow_dirty_rect(b.out.dirty_rect, preview->bounds.left, preview->bounds.top, preview->bounds.right,
                        preview->bounds.bottom, 1);
        b.append(std::move(preview->items));
    }
    b.append(show_axis_button_shapes(float(eye->x), float(eye->y), float(b.s), c.axis_eye_hover || c.axis_eye_pressed));
    grow_dirty_rect(b.out.dirty_rect, eye->x - r, eye->y - r, eye->x + r, eye->y + r, 1);
    if (!c.axis_eye_hover) return;
    const std::string text = "Show axis";
    const std::pair<double, double> size = paint_list_text_size(host, text, b.s, {80, 20});
    // The label starts 4 scaled pixels right of the button's edge and is centred on it: with the
    // eye at x = 50 and scale 1 it begins at 50 + 10 + 4 = 64.
    b.pill(text, paint_colour(kHintPillRgb, kHintPillAlpha), eye->x + r + 4 * b.s, eye->y - size.second / 2, size);
}

void paint_list_spacing_hint(OverlayController& c, PaintListBuild& b, OverlayPaintHost& host,
                             const std::vector<HandleTarget>& targets) {
    if (c.handle_drag) return;  // the kept id and `once_done` stay as they are
    // The step works on a copy of the controller's two values. The hinted id is written back
    // before the return below, so it is kept even when no hint is shown.
    SpacingHintState state{c.once_done, c.hinted_spacing_id};
    const SpacingHintStep step = spacing_hint_step(state, targets, false);
    c.hinted_spacing_id = state.hinted_id;
    // Marking the hint as seen and showing it are separate results of the step; one can come
    // without the other.
    if (step.mark_seen) run_once(c, [&] { host.mark_spacing_hint_seen(); });
    if (!step.shown) return;
    const OverlayPoint at = b.view.to_px(step.shown->at);
    const std::string text = kSpacingHintText;
    const std::pair<double, double> size = paint_list_text_size(host, text, b.s, {210, 20});
    // Centred below the spacing's point: a point at (400, 200) and a size of 210 by 20 at scale 1
    // put the pill at x = 295, y = 210.
    b.pill(text, paint_colour(kHintPillRgb, kHintPillAlpha), at.x - size.first / 2, at.y + 10 * b.s, size);
}

void paint_list_grips(const OverlayController& c, PaintListBuild& b) {
    // While a handle is dragged no grips are shown, neither the frames' nor the plot area's.
    if (c.handle_drag) return;
    const OverlayModel& m = *c.model;
    const std::optional<PlotAreaBox> plot = plot_area_box(c);
    const double s = b.s;
    const auto grow_box = [&](const handles::PixelBox& box) {
        // The margin makes room for grips that stand out beyond the box they belong to.
        grow_dirty_rect(b.out.dirty_rect, box.left, box.top, box.right, box.bottom, 8 * s);
    };
    // One state serves both kinds of corner resize; tracks_plot tells a resize of the plot area
    // from one of the chart frame.
    const bool resizing_frame = c.corner_resize && !c.corner_resize->tracks_plot;
    for (const ChartFrame& f : selected_chart_frames(c)) {
        handles::PixelBox box{f.top_left().x, f.top_left().y, f.bottom_right().x, f.bottom_right().y};
        const bool own = f.chart_id() == m.chart_id;
        // The resized chart's grips go with the box the pointer gives it.
        if (resizing_frame && c.corner_resize->chart_key == f.chart_id() && c.corner_resize->to) {
            const PaintRect to = b.px(*c.corner_resize->to);
            box = handles::PixelBox{to.left, to.top, to.right, to.bottom};
        }
        std::vector<std::uint8_t> codes(std::begin(kPaintListAllGrips), std::end(kPaintListAllGrips));
        // Only the model's own chart has a known plot box, so the other selected charts keep all
        // eight grips.
        if (own && plot) codes = handles::filter_side_grips(box, plot->plot_px, 11 * s);
        std::uint8_t active = handles::kNoFrameHandle;
        // During a frame resize the pressed corner is the active one and hover is ignored for
        // every selected chart, so a grip passed on the way does not light up.
        if (resizing_frame && c.corner_resize->chart_key == f.chart_id()) active = c.corner_resize->corner;
        else if (!resizing_frame && c.hover_grip && c.hover_grip->chart_key == f.chart_id()) active = c.hover_grip->grip;
        b.append(resize_grip_paint(box, codes, active, true, s));
        grow_box(box);
    }
    // The chart's own frame grips, when this query gives them, are drawn in the variant that is
    // not blue, in contrast to the selected frames above.
    if (const std::optional<FrameGrips> own = chart_frame_grips(c)) {
        std::uint8_t active = handles::kNoFrameHandle;
        if (c.hover_grip && c.hover_grip->chart_key == m.chart_id) active = c.hover_grip->grip;
        b.append(resize_grip_paint(own->frame_px, own->codes, active, false, s));
        grow_box(own->frame_px);
    }
    if (!plot) return;
    const bool resizing_plot = c.corner_resize && c.corner_resize->tracks_plot;
    const bool blue = plot_area_selected(c) || resizing_plot;
    // The tint is left out while the plot area is resized, since plot_px is not replaced here by
    // the box under the pointer.
    if (!resizing_plot) {
        const RoundRectItem tint = plot_box_tint(plot->plot_px, plot_area_selected(c));
        b.out.items.emplace_back(tint);
        b.grow(tint.rect, 1);
    }
    // The pressed corner takes precedence over the hovered inner grip, as it does for the frames.
    const std::uint8_t active = resizing_plot ? c.corner_resize->corner : c.hover_inner_grip;
    b.append(resize_grip_paint(plot->plot_px, plot_area_grips(c, plot->plot_px), active, blue, s));
    grow_box(plot->plot_px);
}

}  // namespace

void set_overlay_chart_notice(std::string chart_key, double deadline_ms, std::string message) {
    // Overwrites any notice still pending, whichever chart it was for. The deadline is a point in
    // time on the host's clock, not a duration.
    paint_list_notice_cell() = PaintListNotice{std::move(chart_key), deadline_ms, std::move(message)};
}

std::optional<double> overlay_chart_notice_deadline_ms() {
    const std::optional<PaintListNotice>& cell = paint_list_notice_cell();
    // Can return a deadline that has already passed, because an expired notice stays in the cell
    // until overlay_chart_notice next reads it.
    return cell ? std::optional(cell->deadline_ms) : std::nullopt;
}

void rename_overlay_chart_notice(const std::string& old_key, const std::string& new_key) {
    std::optional<PaintListNotice>& cell = paint_list_notice_cell();
    // Keeps the text and the deadline, so a chart whose key changes goes on showing its notice. A
    // notice of another chart is left alone.
    if (cell && cell->key == old_key) cell->key = new_key;
}

std::optional<std::string> notice_pill_text(const OverlayController& c, OverlayPaintHost& host) {
    if (!c.model) return std::nullopt;
    const std::optional<TextEditPaintSnapshot> edit =
        c.mode_text == "editing" ? host.text_edit_snapshot() : std::nullopt;
    // Uses the same edit_only rule as build_overlay_paint_list, so the text given here matches the
    // pill that is painted.
    return paint_list_notice_text(c, host, edit && edit->alone);
}

std::optional<std::string> overlay_chart_notice(const std::string& chart_key, double now_ms) {
    std::optional<PaintListNotice>& cell = paint_list_notice_cell();
    if (!cell) return std::nullopt;
    // The notice ends at the deadline itself: with a deadline of 5000 it shows at 4999 and is gone
    // at 5000. The negated comparison also drops it when either value is NaN. Expiry is tested
    // before the key, so a read for any chart clears an outdated notice.
    if (!(now_ms < cell->deadline_ms)) {
        cell.reset();
        return std::nullopt;
    }
    if (cell->key != chart_key) return std::nullopt;
    return cell->message;
}

std::optional<OverlayPaintList> build_overlay_paint_list(OverlayController& c, OverlayPaintHost& host) {
    if (!c.model) return std::nullopt;
    // Starts with empty output and takes the view and the scale once, so all layers of this list
    // are placed alike.
    PaintListBuild b{{}, c.placement.view, controller_dpi_scale(c)};
    const OverlayModel& m = *c.model;
    // The in-place text edit's layer: under the element outlines and the
    // knobs; while the overlay hides for the edit, alone.
    const std::optional<TextEditPaintSnapshot> edit =
        c.mode_text == "editing" ? host.text_edit_snapshot() : std::nullopt;
    const auto paint_text_edit = [&] {
        if (!edit) return;
        // The bar's panel is read for the repaint area before the bar is moved to the host, which
        // must stay the last use of the layer.
        TextEditLayer layer = text_edit_layer(*edit);
        b.grow(edit->box, 6.75 * b.s);
        b.grow(layer.bar.panel, 1);
        b.append(std::move(layer.items));
        host.store_text_edit_layout(std::move(layer.bar));
    };
    if (edit && edit->alone) {
        // paint_list_frame does not run on this path, so the state it would write has to be set
        // here.
        c.frame_outline_state = 2;  // no outline painted
        paint_text_edit();
        paint_list_notice(c, b, host, true);
        return std::move(b.out);
    }

    // The frame goes first because its tint and cover span the chart and would otherwise lie over
    // the later layers. It also sets the outline state before the chart move's early return.
    paint_list_frame(c, b);
    paint_list_notice(c, b, host);
    // The badge belongs to the frame's layers: none without a frame.
    if (c.placement.view.engaged && selected_chart_frame(m))
        if (const std::optional<OverlayPoint> at = scale_link_badge_at(m, b.view)) {
            const std::string text = "Same scale";
            const std::pair<double, double> size = paint_list_text_size(host, text, b.s, {70, 20});
            b.pill(text, paint_colour(kSelectionBlue), at->x, at->y, size);
        }
    // The tint on the companion charts is dropped during a resize, a handle drag or a running
    // move.
    if (!c.corner_resize && !c.handle_drag && chart_move_idle_or_pressed(c))
        for (const SelectedChart& other : c.companions) {
            const PaintRect r = b.px(other.box);
            b.fill_box(r, paint_colour(kSpacingBlue, 0.06f));
            b.grow(r, 1);
        }
    // Returns nothing and does not end the list: during a resize the layers below are still
    // painted over the preview.
    paint_corner_resize_preview(c, host, {b.out.items, b.out.dirty_rect, b.view, b.s});
    // While charts are moved their previews are all the overlay shows.
    if (paint_chart_move_preview(c, host, {b.out.items, b.out.dirty_rect, b.view, b.s})) {
        return std::move(b.out);
    }

    if (c.hover_outline && !c.handle_drag) {
        const PaintRect r = b.px(*c.hover_outline);
        b.fill_box(r, paint_colour(kNeutralGrey, 0.05f));
        b.grow(r, 1);
    }
    // The veils come before the text edit and the outlines, so that neither is dimmed by them.
    paint_list_break_veils(c, b);
    paint_text_edit();
    // Collected once and shared by the boxes, region marks, glyphs and spacing hint, so these four
    // layers work from the same targets.
    const std::vector<HandleTarget> targets = collect_handle_targets(c);
    paint_list_drag_previews(c, b);
    paint_list_outlines(c, b);
    paint_list_drag_feedback(c, b);
    paint_list_target_boxes(c, b, targets);
    paint_list_hovered_text_box(c, b);
    paint_list_break_lines(c, b);
    paint_list_region_marks(c, b, targets);
    paint_list_axis_labels(c, b, host);
    paint_list_axis_knob(c, b, host);
    paint_list_handle_glyphs(c, b, targets);
    paint_list_readout(c, b, host);
    paint_list_value_tag(c, b, host);
    paint_list_spacing_hint(c, b, host, targets);
    // Grips come after the outlines, glyphs and hints so that these do not cover them; only the
    // two knobs follow.
    paint_list_grips(c, b);
    paint_list_series_label_knob(c, b, host);
    paint_list_orientation_knob(c, b, host);
    // The move is written out because b.out is a member, which a plain return would copy into the
    // optional.
    return std::move(b.out);
}

}  // namespace kg::addin::overlay
