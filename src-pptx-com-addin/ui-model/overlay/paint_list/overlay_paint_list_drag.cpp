// The paint list's element-level layers of a running drag and of the
// handles: preview outlines, drag feedback, handle-target and hovered-text
// boxes, the selected axis break's edge marks and the shaded regions'
// marks.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/shaded_region_options.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_context.h"
#include "src-pptx-com-addin/handles/tick_interval.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/geometry_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lookups.h"
#include "src-pptx-com-addin/ui-model/overlay/model/axis_break_geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/axis_drag_report.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/drag_ghosts.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing_bands.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/overlay_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/shaded_region_edits.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/element_outline_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list_layers.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/shaded_region_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/view/snap_guides.h"
#include "base/hex_colour.h"

namespace kg::addin::overlay {

namespace {

// Colours here are plain 0xRRGGBB values; the opacity is given at each use through `paint_colour`.
// In this file `kBandDefault` only fills in for a tick candidate whose own colour string can't be
// read.
constexpr std::uint32_t kDockZoneBlue = 0x4285F4;
constexpr std::uint32_t kSnapGuideRed = 0xE5245B;
constexpr std::uint32_t kBandDefault = 0xF57C00;

// Null both without a handle drag and while `handle_drag` exists but holds no `drag` object. The
// pointer is borrowed from the controller, so it must not outlive the build. Layers that need only
// the target or the previews test `c.handle_drag` itself instead.
const HandleDrag* running_drag(const OverlayController& c) {
    return c.handle_drag && c.handle_drag->drag ? c.handle_drag->drag.get() : nullptr;
}

// Ids are copied in the selection's own order; the ghosts take the list as it is, while the
// previews turn it into a set for lookups.
std::vector<std::string> selected_id_list(const OverlayController& c) {
    std::vector<std::string> out;
    for (const OverlayElement* e : current_selection_elements(c)) out.push_back(e->id);
    return out;
}

// One window point for each slide point, with nothing dropped, so callers check the point count
// themselves before painting.
PaintPath path_px(const PaintListBuild& b, const Polyline& points) {
    PaintPath out;
    for (const OverlayPoint& p : points) out.push_back(b.px(p));
    return out;
}

// A box of the element's outline: rounded where the element has a rounded side.
// A bar's outline over its box `r` in window pixels, rounded as the bar is.
void outline_box(PaintListBuild& b, const OverlayElement& e, const PaintRect& r, PaintColour fill, PaintColour stroke,
                 double width) {
    // The radius is held in slide points and scaled by the horizontal factor alone, so corners
    // stay circular: a radius of 4 at 1.5 px a point gives 6 px. An element without a rounded side
    // takes the cheaper rectangle item.
    if (e.rounded_side != kNoRoundedSide) {
        const float radius = float(e.rounded_side_radius * b.view.per_point_x);
        b.out.items.emplace_back(PolygonItem{rounded_corner_outline({r.left, r.top}, {r.right, r.bottom}, e.rounded_side, radius),
                                             stroke, true, fill, float(width)});
    } else {
        b.out.items.emplace_back(RectItem{true, fill, stroke, r, float(width)});
    }
    // Half of the stroke lies outside the box, and the extra pixel covers its soft edge. A 3 px
    // outline therefore grows the bounds by 2.5 px on each side.
    b.grow(r, width / 2 + 1);
}

// The closed border of a box with every corner rounded by `radius`
// (limited to half its sides), seven points a corner.
PaintPath rounded_box_border(const PaintRect& r, double radius) {
    // The limit keeps opposite corners from overlapping: a 20 x 6 box asked for radius 5 gets
    // min(5, 10, 3) = 3. The outer max turns the negative half side of an inverted box into 0,
    // which leaves square corners.
    const double k = std::max(0.0, std::min({radius, (double(r.right) - r.left) / 2, (double(r.bottom) - r.top) / 2}));
    const double pi = 3.14159265358979323846;
    // Corner centres in the order top right, bottom right, bottom left, top left. The angle
    // formula below depends on this order, so the two must change together.
    const double cx[] = {r.right - k, r.right - k, r.left + k, r.left + k};
    const double cy[] = {r.top + k, r.bottom - k, r.bottom - k, r.top + k};
    PaintPath out;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= 6; ++i) {
            // Each corner sweeps 90 degrees in 15-degree steps. Corner 0 runs from -90 degrees
            // (straight up, as y grows downwards) to 0 (right), and the next corner begins at the
            // angle where this one ended. The 28 points thus run clockwise on screen; the straight
            // sides are the jumps between corners, and the last one comes from the item's `closed`
            // flag.
            const double a = (corner - 1) * pi / 2 + i * pi / 12;
            out.push_back({float(cx[corner] + k * std::cos(a)), float(cy[corner] + k * std::sin(a))});
        }
    return out;
}

// A handle or text box: a faint fill and a rounded border.
void soft_box(PaintListBuild& b, const PaintRect& r, std::uint32_t rgb) {
    b.fill_box(r, paint_colour(rgb, 0.08f));
    PolylineItem border;
    border.paths = {rounded_box_border(r, 5 * b.s)};
    border.stroke_colour = paint_colour(rgb, 0.35f);
    border.stroke_width = float(1.5 * b.s);
    border.closed = true;
    b.out.items.emplace_back(std::move(border));
    // Half of the border's 1.5 s width, plus a pixel for its soft edge.
    b.grow(r, 0.75 * b.s + 1);
}

// A box in chart pixels as slide points.
chart::Rect chart_box_pt(const OverlayModel& m, double x, double y, double w, double h) {
    // The chart's offset on the slide applies to the position only; width and height are just
    // scaled.
    const double k = chart::kPointsPerPixel;
    return chart::Rect{x * k + m.left_pt, y * k + m.top_pt, w * k, h * k};
}

// Paints the marks at their place before the drag, from the model's elements rather than the
// drag's previews. Needs a model. Annotation drags get outlines without a fill, other drags a
// faint blue one.
void paint_ghosts(const OverlayController& c, PaintListBuild& b, const HandleDrag& drag) {
    const OverlayModel& m = *c.model;
    const std::vector<std::string> selected = selected_id_list(c);
    const PaintColour blue = paint_colour(kSelectionBlue);
    const bool arrow = drag.kind == DragKind::Annotation;
    const PaintColour fill = arrow ? PaintColour{0, 0, 0, 0} : paint_colour(kSelectionBlue, 0.22f);
    const float width = float(1.5 * b.s);
    // The ghost stands where the dragged marks were at the press, while the
    // preview shows them at their new place.
    if (const std::optional<chart::Rect> box = ghost_outlines_elements(drag.target, m.elements, selected)) {
        RoundRectItem r;
        r.fill = !arrow;
        r.fill_colour = fill;
        r.stroke = true;
        r.stroke_colour = blue;
        r.stroke_width = width;
        r.rect = b.px(*box);
        b.out.items.emplace_back(r);
        b.grow(r.rect, b.s);
    }
    const DragGhostPaths paths = ghost_outlines_labels(drag.target, m.elements, selected);
    // Fewer than three points enclose nothing, so such an area is left out.
    for (const Polyline& area : paths.areas) {
        if (area.size() < 3) continue;
        b.out.items.emplace_back(PolygonItem{path_px(b, area), blue, !arrow, fill, width});
    }
    // Puts all lines of one width into a single item. Lines that end up with fewer than two points
    // are dropped, and if none remain no item is added, so the list never gets an empty polyline
    // from here.
    const auto open_lines = [&](const std::vector<Polyline>& lines, float w) {
        PolylineItem item;
        for (PaintPath& line : points_to_screen(lines, b.view))
            if (line.size() >= 2) item.paths.push_back(std::move(line));
        if (item.paths.empty()) return;
        item.stroke_colour = blue;
        item.stroke_width = w;
        b.out.items.emplace_back(std::move(item));
    };
    open_lines(paths.lines, width);
    // Leaders are thinner than the other lines but never below one pixel: at s = 0.5 they are 1 px
    // wide, where the lines above are 0.75 px.
    open_lines(paths.leaders, float(std::max(b.s, 1.0)));
    if (arrow && paths.box) {
        RoundRectItem r;
        r.stroke = true;
        r.stroke_colour = blue;
        r.stroke_width = width;
        r.rect = b.px(*paths.box);
        b.out.items.emplace_back(r);
        b.grow(r.rect, b.s);
    }
    // Lines and areas stay inside the chart, whose box the frame layers grow by.
    if (const std::optional<chart::Rect> chart = overlay_chart_rect(m)) b.grow(b.px(*chart), 2 * b.s);
}

// The handle that moves along one arrow: every kind of annotation drag.
bool is_arrow_drag(const HandleDrag& drag) { return drag.kind == DragKind::Annotation; }

}  // namespace

// Kinds 14 and 15 are `target_kind` numbers, so renumbering the targets must be carried over here.
// The value 0 merely stands in when there is no drag; the result then is false anyway.
bool is_axis_break_drag(const OverlayController& c) {
    const std::size_t kind = c.handle_drag ? target_kind(c.handle_drag->target) : 0;
    return c.handle_drag && (kind == 14 || kind == 15);
}

// Works from `handle_drag` alone, without asking for a running `drag` or looking at its `keyboard`
// flag, so a keyboard drag shows its previews too, although `paint_list_drag_feedback` skips it.
// Needs a model as soon as there is a preview drawing.
void paint_list_drag_previews(const OverlayController& c, PaintListBuild& b) {
    if (!c.handle_drag || is_axis_break_drag(c)) return;
    // The chart as the drag leaves it (laid out again at the last move, or
    // a bar gap's two layouts blended) in its own colours over the chart;
    // the moved elements outlined on it. Before the first change the
    // outlines alone show.
    if (const std::shared_ptr<const chart::ChartDrawing> preview = c.handle_drag->preview_drawing)
        b.drawing_over_chart(*c.model, *preview);
    std::unordered_set<std::string> selected;
    for (std::string& id : selected_id_list(c)) selected.insert(std::move(id));
    const PaintColour fill = paint_colour(kSelectionBlue, 0.18f);
    // The moved bars' boxes come in the order of the bars in the list.
    const std::vector<OverlayElement>& preview_elements = c.handle_drag->preview_elements;
    // Boxes are worked out for the whole list at once and hold entries for the kind 1 elements
    // only. That is why `bar` is a counter of its own: it may advance only on those elements, or
    // each later outline would take another bar's box.
    const std::vector<PaintRect> bar_boxes = kind1_screen_rects(preview_elements, b.view.per_point_x, b.view.per_point_y,
                                                                b.view.origin_x, b.view.origin_y);
    std::size_t bar = 0;
    for (const OverlayElement& e : preview_elements) {
        if (e.kind != 1) continue;
        // The preview also holds elements that move along without being selected. Selected ones
        // get a full-strength outline of 1.5 s, the others a half-transparent one of 1 s: at s = 2
        // that is 3 px against 2 px.
        const bool own = selected.contains(e.id);
        outline_box(b, e, bar_boxes[bar++], fill, paint_colour(kSelectionBlue, own ? 1.0f : 0.5f), (own ? 1.5 : 1.0) * b.s);
    }
    // Slices have no usable box outline, so they are recognised by their id and drawn from the hit
    // polygon. They come after all bars and therefore paint over them.
    for (const OverlayElement& e : c.handle_drag->preview_elements) {
        if (!e.id.starts_with("slice-") || !e.hit_polygon || e.hit_polygon->size() < 3) continue;
        const bool own = selected.contains(e.id);
        b.out.items.emplace_back(PolygonItem{path_px(b, *e.hit_polygon), paint_colour(kSelectionBlue, own ? 1.0f : 0.5f),
                                             true, fill, float((own ? 1.5 : 1.0) * b.s)});
        // The bounds grow point by point because a polygon carries no rectangle; the 1.5 s margin
        // exceeds half of the widest stroke used here.
        for (const OverlayPoint& p : *e.hit_polygon) {
            const PaintPoint q = b.px(p);
            grow_dirty_rect(b.out.dirty_rect, q.x, q.y, q.x, q.y, 1.5 * b.s);
        }
    }
}

// Feedback for pointer drags only. The order of the blocks is the paint order: the veil has to
// come before the dock zones it sets off, and the ghosts come last, over everything else painted
// here.
void paint_list_drag_feedback(const OverlayController& c, PaintListBuild& b) {
    const HandleDrag* drag = running_drag(c);
    if (!drag || c.handle_drag->keyboard) return;
    const OverlayModel& m = *c.model;
    // Fetched ahead of the veil, because the chart is veiled only when there are zones to show on
    // it, though the zones themselves are painted further down.
    const std::vector<DockZoneMark> zones = legend_dock_marks(*drag, {m.left_pt, m.top_pt});
    // A legend docked by dragging: the chart veiled so that its zones stand out.
    if (drag->kind == DragKind::LegendDock && !zones.empty())
        if (const std::optional<chart::Rect> chart = overlay_chart_rect(m)) {
            const PaintRect r = b.px(*chart);
            b.fill_box(r, paint_colour(0xFFFFFF, 0.7f));
            b.grow(r, 1);
        }
    if (const auto* tick = std::get_if<TickIntervalAxisDrag>(&drag->state)) {
        // The candidates' strokes, from chart pixels onto the slide.
        std::vector<SnapTick> ticks;
        for (const handles::TickMarker& marker : handles::tick_candidate_markers(tick->tick))
            ticks.push_back({std::string(marker.colour), marker.x1, marker.y1, marker.x2, marker.y2, marker.width});
        for (const SnapTick& t : scale_snap_ticks(std::move(ticks), m.left_pt, m.top_pt)) {
            // A stroke becomes a filled box by widening its end points by half its width on all
            // sides, lengthwise too. At s = 1 a vertical stroke of width 2 at x 100 from y 50 to
            // 60 fills 99 to 101 by 49 to 61. The min and max allow the ends to come in either
            // order.
            const double half = t.width / 2 * b.s;
            const PaintPoint a = b.px(OverlayPoint{t.x1, t.y1}), z = b.px(OverlayPoint{t.x2, t.y2});
            const PaintRect r{float(std::fmin(a.x, z.x) - half), float(std::fmin(a.y, z.y) - half),
                              float(std::fmax(a.x, z.x) + half), float(std::fmax(a.y, z.y) + half)};
            b.fill_box(r, paint_colour(kg::hash_rrggbb_value(t.color).value_or(kBandDefault)));
            b.grow(r, 1);
        }
    }
    if (drag->kind == DragKind::LabelPlacement) {
        const OverlayPoint at = handle_drag_anchor(*drag);
        CircleItem dot;
        // The drag's anchor is in chart pixels, hence `chart_px`; plain `px` expects slide points
        // and would misplace the dot.
        dot.centre = b.chart_px(m, at.x, at.y);
        dot.radius = float(3.5 * b.s);
        dot.fill_colour = paint_colour(0xFFFFFF);
        dot.stroke_colour = paint_colour(kSelectionBlue);
        dot.stroke_width = float(1.25 * b.s);
        b.out.items.emplace_back(dot);
        grow_dirty_rect(b.out.dirty_rect, dot.centre.x - dot.radius, dot.centre.y - dot.radius,
                        dot.centre.x + dot.radius, dot.centre.y + dot.radius, 1);
    }
    for (const DockZoneMark& zone : zones) {
        RoundRectItem r;
        r.fill = true;
        r.fill_colour = paint_colour(kDockZoneBlue, zone.current ? 0.3f : 0.12f);
        r.stroke = true;
        r.stroke_colour = paint_colour(kDockZoneBlue, 0.5f);
        r.stroke_width = float(2 * b.s);
        // The corner radius follows the slide's zoom, like the zone itself, while the stroke
        // follows the ui scale.
        r.radius = float(7.5 * b.view.per_point_x);
        r.rect = b.px(zone.rect);
        b.out.items.emplace_back(r);
        b.grow(r.rect, b.s);
    }
    // The dashes of all candidate guides go into one rectangle set with a single fill, instead of
    // one item for each dash.
    if (const auto* legend = std::get_if<LegendDrag>(&drag->state); legend && legend->guides) {
        RectSetItem set;
        const PointMapping map = [&](OverlayPoint pt) { return b.view.to_px(pt); };
        for (const SnapGuide& g : legend->guides->candidates)
            for (const std::array<float, 4>& dash : dashed_guide_rects(g, map, b.s)) {
                set.rects.push_back(PaintRect{dash[0], dash[1], dash[2], dash[3]});
                b.grow(set.rects.back(), 2 * b.s);
            }
        if (!set.rects.empty()) {
            set.fill = true;
            set.fill_colour = paint_colour(kSnapGuideRed);
            b.out.items.emplace_back(std::move(set));
        }
    }
    if (is_arrow_drag(*drag))
        for (const SnapPoint& p : snap_candidates_for_drag(*drag, m.left_pt, m.top_pt)) {
            CircleItem dot;
            dot.centre = b.px(OverlayPoint{p.x, p.y});
            dot.radius = float(3.75 * b.s);
            dot.stroke_width = float(b.s);
            // Marked points are white with a blue rim, the rest grey with a white rim, so both
            // kinds stay visible on light and dark marks.
            dot.fill_colour = p.marked ? paint_colour(0xFFFFFF) : paint_colour(0x6B7280, 0.85f);
            dot.stroke_colour = p.marked ? paint_colour(kSelectionBlue) : paint_colour(0xFFFFFF);
            b.out.items.emplace_back(dot);
            grow_dirty_rect(b.out.dirty_rect, dot.centre.x, dot.centre.y, dot.centre.x, dot.centre.y,
                            b.s + 3.75 * b.s + 1);
        }
    paint_ghosts(c, b, *drag);
}

// A docked element's gap: its box, hatched with diagonal lines 6 s apart
// in the spacing blue, so that a gap reads as room rather than as a part.
void spacing_band(PaintListBuild& b, const chart::Rect& band) {
    // The hatch adds nothing to the bounds: it relies on `soft_box` having grown them by the band,
    // so its lines must stay within `r`.
    const PaintRect r = b.px(band);
    soft_box(b, r, kSelectionBlue);
    PolylineItem hatch;
    for (const HatchLine& line : hatch_lines(r.left, r.top, r.right, r.bottom, float(6 * b.s)))
        hatch.paths.push_back({{line.x0, line.y0}, {line.x1, line.y1}});
    if (hatch.paths.empty()) return;
    hatch.stroke_colour = paint_colour(kSpacingBlue, 0.45f);
    hatch.stroke_width = float(b.s);
    b.out.items.emplace_back(std::move(hatch));
}

// During a handle drag `targets` is ignored and the band comes from the held target, which carries
// the gap's current size; a drag of anything else paints nothing here.
void paint_list_target_boxes(const OverlayController& c, PaintListBuild& b, const std::vector<HandleTarget>& targets) {
    if (c.handle_drag) {
        // A gap dragged: its band only, as the drag has it now.
        const auto* spacing = std::get_if<SpacingTarget>(&c.handle_drag->target);
        if (spacing && spacing->band.width > 0 && spacing->band.height > 0) spacing_band(b, spacing->band);
        return;
    }
    // The gaps' bands (the spacing handles lead the list), then the boxes of
    // the dragged elements.
    for (const SpacingBandGeometry& gap : docked_spacing_geometries(targets))
        if (gap.band.width > 0 && gap.band.height > 0) spacing_band(b, gap.band);
    for (const HandleTarget& t : targets) {
        // Gaps were painted as hatched bands just above and would otherwise get a second box.
        if (std::holds_alternative<SpacingTarget>(t)) continue;
        const std::optional<chart::Rect> box = target_box(t);
        // Written as a negated comparison so that a NaN size is skipped along with zero and
        // negative ones.
        if (!box || !(box->width > 0) || !(box->height > 0)) continue;
        soft_box(b, b.px(*box), kSelectionBlue);
    }
}

void paint_list_hovered_text_box(const OverlayController& c, PaintListBuild& b) {
    if (c.handle_drag || !c.hovered_element_id) return;
    const std::string& id = *c.hovered_element_id;
    // A text that is itself the selected element gets no hover box.
    if (c.selection && c.selection->spec.form == ElementSelection::Form::Element && c.selection->spec.text == id) return;
    static constexpr std::string_view kTexts[] = {"title", "subtitle", "footnote", "legend"};
    const bool text = std::find(std::begin(kTexts), std::end(kTexts), id) != std::end(kTexts) ||
                      id.starts_with("axisTitle-");
    if (!text) return;
    // Stops at the first element with this id that has a real size; one with an empty box is
    // passed over and the search goes on.
    for (const OverlayElement& e : c.model->elements)
        if (e.id == id && e.width > 0 && e.height > 0) {
            soft_box(b, b.px(chart::Rect{e.x, e.y, e.width, e.height}), kNeutralGrey);
            return;
        }
}

void paint_list_break_lines(const OverlayController& c, PaintListBuild& b) {
    const std::shared_ptr<const BreakTrialLayout> trial = selected_axis_break_layout(c);
    if (!trial || !trial->layout || !c.placement.view.engaged) return;
    const OverlayModel& m = *c.model;
    const std::optional<BreakSpan> span = selected_axis_break_span(c, *trial);
    if (!span) return;
    // The glyphs at both ends (in the break's own style) in chart pixels,
    // placed on the slide, then on the screen; an end off the axis (not a
    // finite pixel) gets none.
    std::optional<AxisBreakHandleLayout> layout =
        axis_break_handle_layout(trial->geometry, trial->key, std::pair{span->start, span->end});
    if (!layout) return;
    std::vector<Polyline> glyphs;
    for (Polyline* glyph : {&layout->start_glyph, &layout->end_glyph})
        if (std::all_of(glyph->begin(), glyph->end(),
                        [](const OverlayPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
            glyphs.push_back(std::move(*glyph));
    PolylineItem dark, glow;
    for (PaintPath& path : points_to_screen(layout_polylines_to_overlay(glyphs, {m.left_pt, m.top_pt}), b.view)) {
        if (path.size() < 2) continue;
        // The margin must hold the glow, the widest part: 3 s is half of its 6 s stroke, and 8 s
        // is twice its 4 s spread, so 11 px at s = 1.
        for (const PaintPoint& p : path) grow_dirty_rect(b.out.dirty_rect, p.x, p.y, p.x, p.y, 3 * b.s + 4 * 4 * b.s / 2);
        dark.paths.push_back(std::move(path));
    }
    if (dark.paths.empty()) return;
    // Copied before `dark` is moved into the list, so both strokes follow the same paths. The glow
    // is added second and lies, half transparent, over the dark line.
    glow.paths = dark.paths;
    dark.stroke_colour = paint_colour(0x000000);
    dark.stroke_width = float(2 * b.s);
    glow.stroke_colour = paint_colour(0x005BFF, 0.5f);
    glow.stroke_width = float(6 * b.s);
    glow.glow = true;
    glow.glow_colour = paint_colour(0x005BFF, 0.5f);
    glow.glow_spread = float(4 * b.s);
    b.out.items.emplace_back(std::move(dark));
    b.out.items.emplace_back(std::move(glow));
}

void paint_list_region_marks(const OverlayController& c, PaintListBuild& b, const std::vector<HandleTarget>& targets) {
    const OverlayModel& m = *c.model;
    // While a region is dragged only its working copy is painted, as a filled box without edges or
    // grips; the selection code below is not reached.
    if (const ShadedRegionDrag* dragged = c.handle_drag && c.handle_drag->drag ? region_drag_of(*c.handle_drag->drag) : nullptr) {
        const ShadedRegionDrag& region = *dragged;
        const std::optional<sr::RegionRect> r = sr::shaded_region_rect(region.plot, region.working);
        if (!r) return;
        PaintColour fill = paint_colour(0x7F7F7F, 0.15f);
        if (const std::optional<sr::RegionFill>& own = region.working.fill) {
            // An opacity outside the range is clamped (1.7 becomes 1), but a non-finite one falls
            // back to 0.15, since clamping wouldn't remove a NaN.
            const double opacity = std::isfinite(own->opacity) ? std::clamp(own->opacity, 0.0, 1.0) : 0.15;
            fill = paint_colour(kg::hash_rrggbb_value(own->color).value_or(0x7F7F7F), float(opacity));
        }
        const PaintRect box = b.px(chart_box_pt(m, r->x0, r->y0, r->x1 - r->x0, r->y1 - r->y0));
        b.fill_box(box, fill);
        b.grow(box, 1);
        return;
    }
    // Any other handle drag hides the region marks altogether.
    if (!c.selection || c.handle_drag) return;
    // The regions the selection's elements belong to.
    std::unordered_set<std::string> regions;
    for (std::string& id : collect_shaded_region_ids(selection_element_texts(c.selection->spec)))
        regions.insert(std::move(id));
    if (regions.empty()) return;
    // Each selected region's grips as its edges give them, the part under
    // the pointer the active one.
    const ShadedRegionTarget* hovered =
        c.hovered_target && *c.hovered_target < targets.size() ? std::get_if<ShadedRegionTarget>(&targets[*c.hovered_target])
                                                               : nullptr;
    // Grips are collected first, keyed by region id and edge number, because they come from the
    // layout while the outlines come from `targets`. The second loop joins the two by that key;
    // without a layout context the map stays empty and only the edge outlines are painted.
    std::map<std::pair<std::string, std::uint8_t>, ShadedGrip> grips;
    if (const auto context = m.layout ? sr::shaded_region_context(*m.layout) : std::nullopt)
        for (const auto& [id, region] : sr::shaded_regions_list(m.document)) {
            if (!regions.contains(id)) continue;
            const std::vector<EdgeHandle> parts = shaded_region_edge_handles(*context, region);
            const std::optional<RegionPart> hovered_part =
                hovered && hovered->region_id == id ? region_part_of_name(hovered->part) : std::nullopt;
            // 255 stands for no active part; it is also passed for a selected region other than
            // the hovered one.
            const std::uint8_t active = hovered_part ? std::uint8_t(*hovered_part) : 255;
            const std::vector<ShadedGrip> painted =
                shaded_region_grip_rects(parts, {m.left_pt, m.top_pt}, c.placement.view, active);
            // `painted` matches `parts` by position, and the double bound stops at the shorter
            // list.
            for (std::size_t k = 0; k < parts.size() && k < painted.size(); ++k) grips[{id, parts[k].edge}] = painted[k];
        }
    for (const HandleTarget& t : targets) {
        const auto* region = std::get_if<ShadedRegionTarget>(&t);
        // The body covers the whole region rather than an edge, so it gets neither outline nor
        // grip.
        if (!region || !regions.contains(region->region_id) || region->part == "body") continue;
        RoundRectItem edge;
        edge.stroke = true;
        edge.stroke_colour = paint_colour(kSelectionBlue);
        edge.stroke_width = float(1.5 * b.s);
        edge.rect = b.px(region->box);
        b.out.items.emplace_back(edge);
        b.grow(edge.rect, b.s);
        const std::optional<RegionPart> part = region_part_of_name(region->part);
        // The lookup works only while the number of a `RegionPart` equals the `edge` number of its
        // handle.
        const auto grip = part ? grips.find({region->region_id, std::uint8_t(*part)}) : grips.end();
        if (grip == grips.end()) continue;
        const PaintRect& box = grip->second.box;
        // An empty or NaN grip box is skipped here, after the edge's outline has already been
        // added.
        if (!(box.right > box.left) || !(box.bottom > box.top)) continue;
        RoundRectItem mark;
        mark.fill = true;
        mark.fill_colour = paint_colour(grip->second.active ? 0x007BFF : 0xF5F5F5);
        mark.stroke = true;
        mark.stroke_colour = paint_colour(kSelectionBlue);
        mark.stroke_width = float(2 * b.s);
        // The grip's box is already in window pixels, unlike `region->box` above, so it must not
        // pass through `b.px` again.
        mark.rect = box;
        b.out.items.emplace_back(mark);
        b.grow(mark.rect, b.s);
    }
}

}  // namespace kg::addin::overlay
