#include "src-pptx-com-addin/ui-model/overlay/model/target_builders.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/document/annotation_parts.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/model/shaded_region_options.h"
#include "src-pptx-com-addin/engine/pie/pie_geometry.h"
#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/overlay_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/model/pie_drags.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/shaded_region_edits.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

constexpr double kTargetBuilderPtPerPx = 0.75;
// A break's band reaches this far beyond the plot on the axis side, so
// that it covers the break mark drawn on the axis line.
constexpr double kTargetBuilderBreakOverhang = 8;

OverlayPoint target_builder_pt(const OverlayModel& model, double x, double y) {
    return {model.left_pt + kTargetBuilderPtPerPx * x, model.top_pt + kTargetBuilderPtPerPx * y};
}

chart::Rect target_builder_box(const OverlayModel& model, double left, double top, double right, double bottom) {
    const OverlayPoint a = target_builder_pt(model, left, top), b = target_builder_pt(model, right, bottom);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The one selected id with the prefix, followed by an index.
std::optional<std::uint32_t> target_builder_index(const std::vector<std::string>& ids, std::string_view prefix) {
    if (ids.size() != 1 || !ids.front().starts_with(prefix)) return std::nullopt;
    return parse_u32_text(std::string_view(ids.front()).substr(prefix.size()));
}

const OverlayElement* target_builder_element(const OverlayModel& model, std::string_view id) {
    for (const OverlayElement& e : model.elements)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

std::optional<std::vector<ArrowEndpointEntry>> annotation_measure_record(const chart::ChartLayout& layout) {
    if (!layout.annotations) return std::nullopt;
    std::vector<ArrowEndpointEntry> out;
    // Each grip's place among its annotation's grips: the grips of one
    // annotation follow one another, and annotation keys differ.
    for (auto& [key, h] : group_entries_with_keys(*layout.annotations)) {
        const std::uint32_t place = !out.empty() && out.back().annotation_id == key ? out.back().index + 1 : 0;
        out.push_back({std::move(key), static_cast<std::uint8_t>(h.kind.index()), place, {h.x, h.y}});
    }
    return out;
}

std::vector<HandleTarget> annotation_targets(const OverlayModel& model, const std::vector<std::string>& selected_ids) {
    // The grips of the arrow whose part is selected (its key the longest
    // that matches: keys may hold dashes).
    std::string key;
    if (!model.annotation_measure || selected_ids.size() != 1 ||
        !chart::is_arrow_annotation_part(model.document, selected_ids.front(), &key))
        return {};
    const Json* orientation = get_path_value(model.document, "orientation");
    const bool horizontal = orientation && orientation->is_string() && orientation->get<std::string>() == "horizontal";
    return annotation_arrow_targets(*model.annotation_measure, key, {model.left_pt, model.top_pt}, horizontal);
}

std::vector<HandleTarget> pie_slice_targets(const OverlayModel& model, const PieGeometry& geometry,
                                            const std::vector<std::string>& selected_ids) {
    std::vector<HandleTarget> out;
    const auto index = target_builder_index(selected_ids, "slice-");
    if (!index) return out;
    const auto points = pie_handle_points(geometry, model.document, *index);
    if (!points) return out;
    std::vector<PieKnobPosition> knobs;
    for (const PieHandlePoint& p : *points) knobs.push_back({p.x, p.y, p.mode});
    out = pie_targets(*index, knobs, {model.left_pt, model.top_pt});
    // The slice's angles go with its handles: the cursor follows them.
    for (const PieSliceSpan& slice : geometry.slices)
        if (slice.slice_index == *index)
            for (HandleTarget& t : out)
                if (auto* pie = std::get_if<PieTarget>(&t)) pie->slice_angles = {slice.start_angle, slice.end_angle};
    return out;
}

std::vector<HandleTarget> series_label_targets(const OverlayModel& model, const std::vector<std::string>& selected_ids) {
    std::vector<HandleTarget> out;
    const auto index = target_builder_index(selected_ids, "seriesLabel-");
    if (!index) return out;
    const OverlayElement* e = target_builder_element(model, selected_ids.front());
    if (!e || !(e->width > 0) || !(e->height > 0)) return out;
    return pie_label_targets({*e}, e->id, *index);
}

std::vector<HandleTarget> shaded_region_targets(const OverlayModel& model) {
    std::vector<HandleTarget> edges, bodies;
    if (!model.layout) return edges;
    const auto context = sr::shaded_region_context(*model.layout);
    if (!context) return edges;
    for (const auto& [id, region] : sr::shaded_regions_list(model.document)) {
        for (HandleTarget& t : shaded_region_targets(shaded_region_edge_handles(*context, region), id,
                                                     {model.left_pt, model.top_pt}))
            edges.push_back(std::move(t));
        if (const OverlayElement* body = target_builder_element(model, "shaded-region-" + id + "-body"))
            bodies.push_back(ShadedRegionTarget{{body->x, body->y, body->width, body->height}, id, "body"});
    }
    for (HandleTarget& t : bodies) edges.push_back(std::move(t));
    return edges;
}

std::vector<HandleTarget> axis_break_targets(const OverlayModel& model, const BreakTrialLayout& trial,
                                             const std::string& break_id, const std::optional<BreakSpan>& dragged) {
    std::vector<HandleTarget> out;
    if (!trial.layout) return out;
    const AxisBreakItem* entry = axis_break_item(trial.geometry, trial.key);
    if (!entry && !dragged) return out;
    const BreakSpan span = dragged ? *dragged : BreakSpan{entry->domain_start, entry->domain_end};
    // The handles sit where the break is drawn: on the chart laid out with
    // it (the one on screen); a running drag's values on the chart without it.
    const chart::ChartLayout& drawn = !dragged && model.layout ? *model.layout : *trial.layout;
    const chart::ValueScale& scale = drawn.value_scale;
    const double a = scale.to_pixel(span.start), b = scale.to_pixel(span.end);
    if (!std::isfinite(a) || !std::isfinite(b)) return out;
    const chart::Rect plot = drawn.plot_frame();
    const chart::Side side = drawn.context.model.axes.primary;
    const bool across = scale.horizontal;
    // Where the axis line is drawn: the plot's edge on the axis' side.
    const double axis_at = across ? (side == chart::Side::Top ? plot.y : plot.y + plot.height)
                                  : (side == chart::Side::Right ? plot.x + plot.width : plot.x);
    // The break's own id, without the suffix of the part that was hit (a
    // view's prefix, not a resize: GCC 12's optimiser misreads the latter).
    std::string_view own = break_id;
    for (std::string_view suffix : {"-mask", "-top", "-bottom"})
        if (own.ends_with(suffix)) {
            own.remove_suffix(suffix.size());
            break;
        }
    const std::string id(own);
    for (const bool end : {false, true}) {
        const double along = end ? b : a;
        const OverlayPoint at = across ? target_builder_pt(model, along, axis_at) : target_builder_pt(model, axis_at, along);
        out.push_back(AxisBreakEdgeTarget{at, id, end, across});
    }
    const double lo = std::min(a, b), hi = std::max(a, b);
    const double o = kTargetBuilderBreakOverhang;
    const chart::Rect band =
        across ? target_builder_box(model, lo, plot.y - o, hi, plot.y + plot.height + o)
               : target_builder_box(model, plot.x - o, lo, plot.x + plot.width + o, hi);
    out.push_back(AxisBreakMoveTarget{band, id});
    return out;
}

}  // namespace kg::addin::overlay
