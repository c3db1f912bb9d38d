/*
 * Builds the handle targets that the overlay offers for a selection: pie slices, series labels,
 * shaded regions and axis breaks. Handle positions computed in chart pixels are turned into slide
 * points by the helpers at the top, while boxes taken from drawn elements are used unchanged. A
 * builder that lacks its layout, element or selection returns an empty list. Within a list the
 * order matters to a reader that takes the first hit, so small edge handles come before the large
 * areas they border.
 */
#include "src-pptx-com-addin/ui-model/overlay/target_builders.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/model/shaded_region_options.h"
#include "src-pptx-com-addin/engine/pie/pie_geometry.h"
#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"
#include "src-pptx-com-addin/ui-model/overlay/pie_drags.h"
#include "src-pptx-com-addin/ui-model/overlay/shaded_region_edits.h"

namespace kg::addin::overlay {

namespace {

constexpr double kTargetBuilderPtPerPx = 0.75;
// A break's band reaches this far beyond the plot on the axis side, so
// that it covers the break mark drawn on the axis line.
constexpr double kTargetBuilderBreakOverhang = 8;

// With the chart's left at 100 points, chart pixel 40 lies at 100 + 0.75 × 40 = 130 points.
OverlayPoint target_builder_pt(const OverlayModel& model, double x, double y) {
    return {model.left_pt + kTargetBuilderPtPerPx * x, model.top_pt + kTargetBuilderPtPerPx * y};
}

chart::Rect target_builder_box(const OverlayModel& model, double left, double top, double right, double bottom) {
    const OverlayPoint a = target_builder_pt(model, left, top), b = target_builder_pt(model, right, bottom);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The one selected id with the prefix, followed by an index.
std::optional<std::uint32_t> target_builder_index(const std::vector<std::string>& ids, std::string_view prefix) {
    // "slice-3" with the prefix "slice-" gives 3. Two selected ids give none, even when both carry
    // the prefix.
    if (ids.size() != 1 || !ids.front().starts_with(prefix)) return std::nullopt;
    return parse_u32_text(std::string_view(ids.front()).substr(prefix.size()));
}

const OverlayElement* target_builder_element(const OverlayModel& model, std::string_view id) {
    for (const OverlayElement& e : model.elements)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

std::optional<PieMeasure> pie_measure_record(const chart::ChartLayout& layout) {
    if (!layout.context.model.pie_like) return std::nullopt;
    const chart::text::TextMetrics metrics{&layout.context, nullptr, nullptr};
    chart::PieSlicesAndLabels pie = chart::pie_slices_and_labels(metrics, layout.paddings);
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(pie.geometry.outer_radius > 0) || pie.slices.empty()) return std::nullopt;
    return PieMeasure{pie.geometry, std::move(pie.slices)};
}

std::vector<HandleTarget> pie_slice_targets(const OverlayModel& model, const PieMeasure& pie,
                                            const std::vector<std::string>& selected_ids) {
    std::vector<HandleTarget> out;
    const auto index = target_builder_index(selected_ids, "slice-");
    if (!index || !model.layout) return out;
    const PieGeometry geometry = pie_geometry_of_measure(*model.layout, pie);
    if (const auto points = pie_handle_points(geometry, model.document, *index))
        for (const PieHandlePoint& p : *points) out.push_back(PieTarget{target_builder_pt(model, p.x, p.y), *index, p.mode});
    return out;
}

std::vector<HandleTarget> series_label_targets(const OverlayModel& model, const std::vector<std::string>& selected_ids) {
    std::vector<HandleTarget> out;
    const auto index = target_builder_index(selected_ids, "seriesLabel-");
    if (!index) return out;
    const OverlayElement* e = target_builder_element(model, selected_ids.front());
    // A label without any area gets no target, as there would be nothing to grab.
    if (e && e->width > 0 && e->height > 0) out.push_back(PieLabelTarget{{e->x, e->y, e->width, e->height}, *index});
    return out;
}

std::vector<HandleTarget> shaded_region_targets(const OverlayModel& model) {
    // Kept apart so that the edges of all regions end up ahead of all bodies; a body added in
    // between could hide the edge of a later region.
    std::vector<HandleTarget> edges, bodies;
    if (!model.layout) return edges;
    const auto context = sr::shaded_region_context(*model.layout);
    if (!context) return edges;
    static constexpr std::string_view kParts[] = {"x-from", "x-to", "y-from", "y-to"};
    for (const auto& [id, region] : sr::shaded_regions_list(model.document)) {
        for (const EdgeHandle& h : shaded_region_edge_handles(*context, region))
            edges.push_back(ShadedRegionTarget{
                target_builder_box(model, h.band.left, h.band.top, h.band.right, h.band.bottom), id,
                std::string(kParts[h.edge & 3])});
        // The body's box is that of the drawn element, already in slide points. A region whose
        // body is not drawn keeps its edges only.
        if (const OverlayElement* body = target_builder_element(model, "shaded-region-" + id + "-body"))
            bodies.push_back(ShadedRegionTarget{{body->x, body->y, body->width, body->height}, id, "body"});
    }
    for (HandleTarget& t : bodies) edges.push_back(std::move(t));
    return edges;
}

std::vector<HandleTarget> axis_break_targets(const OverlayModel& model, const BreakTrialLayout& trial,
                                             const std::string& break_id, const std::optional<BreakSpan>& dragged) {
    std::vector<HandleTarget> out;
    // The key indexes the document's breaks and may be out of range for the trial, so it is
    // checked before use.
    if (!trial.layout || trial.key >= trial.breaks.document_breaks.size()) return out;
    const std::optional<chart::AxisBreak>& entry = trial.breaks.document_breaks[trial.key];
    // An empty entry is accepted while a drag supplies the values; otherwise there is no span to
    // show.
    if (!entry && !dragged) return out;
    const BreakSpan span = dragged ? *dragged : BreakSpan{entry->start, entry->end};
    // The handles sit where the break is drawn: on the chart laid out with
    // it (the one on screen); a running drag's values on the chart without it.
    const chart::ChartLayout& drawn = !dragged && model.layout ? *model.layout : *trial.layout;
    const chart::ValueScale& scale = drawn.value_scale;
    const double a = scale.to_pixel(span.start), b = scale.to_pixel(span.end);
    // A value the scale cannot place would put handles at unusable positions, so the break then
    // gets no targets at all.
    if (!std::isfinite(a) || !std::isfinite(b)) return out;
    const chart::Rect plot = drawn.plot_frame();
    const chart::Side side = drawn.context.model.axes.primary;
    const bool across = scale.horizontal;
    // Where the axis line is drawn: the plot's edge on the axis' side.
    const double axis_at = across ? (side == chart::Side::Top ? plot.y : plot.y + plot.height)
                                  : (side == chart::Side::Right ? plot.x + plot.width : plot.x);
    std::string id = break_id;
    // At most one suffix is cut, so "b1-mask" becomes "b1", and the edge and move targets share
    // that id.
    for (std::string_view suffix : {"-mask", "-top", "-bottom"})
        if (id.ends_with(suffix)) {
            id.resize(id.size() - suffix.size());
            break;
        }
    // The start edge is added before the end edge, and both before the band that covers them.
    for (const bool end : {false, true}) {
        const double along = end ? b : a;
        const OverlayPoint at = across ? target_builder_pt(model, along, axis_at) : target_builder_pt(model, axis_at, along);
        out.push_back(AxisBreakEdgeTarget{at, id, end, across});
    }
    // Pixels may run against the values: a start at pixel 300 and an end at 200 must still give a
    // band from 200 to 300, not one of negative height.
    const double lo = std::min(a, b), hi = std::max(a, b);
    const double o = kTargetBuilderBreakOverhang;
    // The overhang is added on both sides of the plot, whichever side the axis is on: a plot 400
    // pixels wide gets a band of 416 pixels, or 312 points.
    const chart::Rect band =
        across ? target_builder_box(model, lo, plot.y - o, hi, plot.y + plot.height + o)
               : target_builder_box(model, plot.x - o, lo, plot.x + plot.width + o, hi);
    out.push_back(AxisBreakMoveTarget{band, id});
    return out;
}

}  // namespace kg::addin::overlay
