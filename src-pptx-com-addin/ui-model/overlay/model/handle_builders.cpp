/*
 * Turns the current selection into lists of drag handles for corner rounding, bar gaps, scatter
 * marker size and text boxes. The bar and scatter builders first test the chart kind and the
 * selected ids, and return an empty list when one does not fit; text boxes get their body handles
 * whatever is selected. Corner positions are worked out here in chart pixels and turned back into
 * slide points, while gap and scatter handles come from shared target helpers. Nothing is kept
 * between calls: the builders read the model and return new lists.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/handle_builders.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/gap_anchors.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/level_line_edits.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

constexpr double kHandlePtPerPx = 0.75;
constexpr double kMinCornerInset = 6;
constexpr double kCornerHandleSize = 3;
constexpr std::string_view kSegmentPrefix = "segment-";

// A missing path and a value that is not text both come back as empty text, so callers can compare
// the result with a known word without a null check.
std::string text_at(const Json& document, std::string_view path) {
    const Json* v = get_path_value(document, std::string(path));
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The length test leaves out the bare prefix: "segment-" is no segment here, although
// is_series_like accepts it.
bool is_segment_id(std::string_view id) { return id.size() > kSegmentPrefix.size() && id.starts_with(kSegmentPrefix); }

bool is_series_like(const std::string& id) { return id.size() >= 8 && id.starts_with(kSegmentPrefix); }

// Prefix and suffix may share their hyphen, so "segment-total" counts as a total just as
// "segment-3-total" does.
bool is_total(const std::string& id) { return is_series_like(id) && id.ends_with("-total"); }


// The size is the converted far edge less the converted near edge. With the chart's origin at 100
// pt, an element at 130 pt that is 15 pt wide runs from pixel 40 to pixel 60, so it is 20 px wide.
chart::Rect chart_px_box(const OverlayModel& model, const OverlayElement& e) {
    const double x = (e.x - model.left_pt) / kHandlePtPerPx, y = (e.y - model.top_pt) / kHandlePtPerPx;
    return {x, y, (e.x + e.width - model.left_pt) / kHandlePtPerPx - x, (e.y + e.height - model.top_pt) / kHandlePtPerPx - y};
}

// +1 for a bar standing on the positive side of zero, -1 below it, 0 for
// a bar of no size.
int segment_sign(const OverlayElement& e, const OverlayModel& model) {
    // Written as negations so that a NaN size is caught too. The 0 equals neither +1 nor -1, which
    // makes extreme_signed_segment pass over such a bar.
    if (!(e.width > 0) || !(e.height > 0)) return 0;
    // With no layout, or with a zero that has no finite pixel, there is nothing to compare against
    // and the bar counts as positive.
    if (!model.layout) return 1;
    const chart::ValueScale& scale = model.layout->value_scale;
    const double zero = scale.to_pixel(0);
    if (!std::isfinite(zero)) return 1;
    const chart::Rect box = chart_px_box(model, e);
    if (scale.horizontal) return box.x + box.width / 2 >= zero ? 1 : -1;
    // Pixel y grows downwards, so above the zero line means positive: with zero at 200, a box from
    // 120 to 200 has its centre at 160 and gives +1. A centre exactly on zero is positive in both
    // orientations.
    return box.y + box.height / 2 <= zero ? 1 : -1;
}

bool selected(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

ChartKindFlags chart_kind_flags_for_handles(const Json& document) {
    const std::string type = text_at(document, "chartType");
    return {text_at(document, "orientation") == "horizontal", type == "waterfall", type == "mekko" || type == "barMekko",
            chart::chart_type_flags(document).hundred_percent_scaled};
}

const OverlayElement* extreme_signed_segment(const std::vector<const OverlayElement*>& candidates, int sign,
                                             const OverlayModel& model) {
    const OverlayElement* out = nullptr;
    // A later match overwrites an earlier one, so the order of the list decides, not the size of
    // the bars.
    for (const OverlayElement* e : candidates)
        if (segment_sign(*e, model) == sign) out = e;
    return out;
}

std::vector<HandleTarget> bar_corner_radius_handles(const OverlayModel& model,
                                                    const std::vector<std::string>& selected_ids) {
    std::vector<HandleTarget> out;
    const ChartKindFlags kind = chart_kind_flags_for_handles(model.document);
    if (kind.waterfall || kind.mekko || selected_ids.empty()) return out;
    // A single total or other kind of element in the selection empties the whole list, rather than
    // being skipped.
    for (const std::string& id : selected_ids)
        if (!is_series_like(id) || is_total(id)) return out;
    const bool horizontal = kind.horizontal;
    const Json* radius = get_path_value(model.document, "bar.cornerRadius");
    const double r = radius && radius->is_number() ? radius->get<double>() : 0;

    std::vector<std::uint32_t> series;
    for (const OverlayElement& e : model.elements)
        if (e.series_index && e.column_index && selected(selected_ids, e.id)) series.push_back(*e.series_index);
    // Sorting has to come first: unique drops only neighbouring repeats, and the ascending order
    // also decides which series keeps a bar that two of them reach.
    std::sort(series.begin(), series.end());
    series.erase(std::unique(series.begin(), series.end()), series.end());

    // The outermost bar by series order: a stack drawn in reverse order
    // rounds its first series instead, so there each series keeps its own bar.
    const chart::ChartModel* chart_model = model.layout ? &model.layout->context.model : nullptr;
    const bool stacked = chart_model && !chart_model->reverse_stack_order &&
                         (chart_model->stacking_mode == chart::StackingMode::Stacked ||
                          chart_model->stacking_mode == chart::StackingMode::HundredPercent);
    std::vector<const OverlayElement*> placed;  // one handle per bar, whichever series led to it first
    for (const std::uint32_t s : series) {
        std::vector<const OverlayElement*> candidates;
        // The series' bars compete here whether selected or not, so the handle may land in a
        // column outside the selection.
        for (const OverlayElement& e : model.elements)
            if (is_segment_id(e.id) && e.series_index == s && e.column_index) candidates.push_back(&e);
        const OverlayElement* bar = extreme_signed_segment(candidates, 1, model);
        // The sign is fixed before the bar may be swapped for the outer one, because it selects
        // the end of the stack and, further down, the corner.
        const bool positive = bar != nullptr;
        if (!bar) bar = extreme_signed_segment(candidates, -1, model);
        if (!bar) continue;
        // A stack rounds only its outermost bar: the handle sits on that
        // bar of the category, where the rounding shows.
        if (stacked && bar->column_index) {
            const std::uint32_t category = *bar->column_index;
            if (const OverlayElement* outer = outermost_stacked_bar(segments_at_point(model.elements, category),
                                                                    model.document, category, positive))
                bar = outer;
        }
        if (std::find(placed.begin(), placed.end(), bar) != placed.end()) continue;
        placed.push_back(bar);
        const chart::Rect b = chart_px_box(model, *bar);
        // The series' own bar has a size, since a sign was found for it, but the outer bar swapped
        // in above may have none.
        if (!(b.width > 0) || !(b.height > 0)) continue;
        // The corner lies at the end away from zero: top right for a positive bar, bottom right
        // for a negative upright one, top left for a negative sideways one.
        const double cx = horizontal ? (positive ? b.x + b.width : b.x) : b.x + b.width;
        const double cy = horizontal ? b.y : (positive ? b.y : b.y + b.height);
        const double half = std::min(b.width / 2, b.height / 2);
        // Half the shorter side wins over the 6 px minimum. A 40 by 30 bar has a half of 15, so
        // radius 0 gives 6, 10 gives 10 and 20 gives 15; a 40 by 10 bar gives 5 for any radius.
        const double u = std::min(half, std::max(kMinCornerInset, std::max(0.0, std::min(r, half))));
        // The direction from the corner towards the bar's centre, so that adding u times it moves
        // the handle inwards.
        const std::int8_t dx = b.x + b.width / 2 < cx ? -1 : 1, dy = b.y + b.height / 2 < cy ? -1 : 1;
        const OverlayPoint at{model.left_pt + kHandlePtPerPx * (cx + u * dx), model.top_pt + kHandlePtPerPx * (cy + u * dy)};
        out.push_back(CornerRadiusTarget{at, s, kCornerHandleSize, dx, dy});
    }
    return out;
}

std::vector<HandleTarget> bar_gap_handles(const OverlayModel& model, const std::vector<std::string>& selected_ids) {
    std::vector<HandleTarget> out;
    const ChartKindFlags kind = chart_kind_flags_for_handles(model.document);
    if (kind.mekko || selected_ids.empty()) return out;
    // Totals are refused except on a waterfall, where they may take part like the other bars.
    for (const std::string& id : selected_ids)
        if (!is_series_like(id) || (!kind.waterfall && is_total(id))) return out;
    const bool horizontal = kind.horizontal;
    std::vector<GapAnchor> anchors = kind.waterfall
                                               ? element_gap_anchors(model.elements, selected_ids, horizontal)
                                               : column_gap_anchors(model.elements, selected_ids, horizontal);
    return bar_gap_targets(std::move(anchors), model.elements);
}

std::vector<HandleTarget> scatter_point_handles(const OverlayModel& model, const std::vector<std::string>& selected_ids) {
    std::vector<HandleTarget> out;
    if (text_at(model.document, "chartType") != "scatter" || selected_ids.size() != 1) return out;
    const std::string& id = selected_ids.front();
    if (!is_scatter_point_id(id)) return out;
    return scatter_resize_targets(model.elements, id);
}

std::vector<HandleTarget> text_box_handles(const OverlayModel& model, const std::vector<std::string>& selected_ids) {
    constexpr std::string_view kPrefix = "textBox-";
    std::vector<HandleTarget> edges, bodies;
    for (const OverlayElement& e : model.elements) {
        // The length test skips an element with nothing after the prefix, as there would be no id
        // to put in its target.
        if (e.id.size() <= kPrefix.size() || !e.id.starts_with(kPrefix)) continue;
        const std::string id = e.id.substr(kPrefix.size());
        if (selected(selected_ids, e.id)) {
            // The selected box's width grips; its body joins the others below.
            std::vector<HandleTarget> own = text_box_targets({e}, e.id, id);
            for (HandleTarget& t : own)
                if (std::holds_alternative<TextBoxWidthTarget>(t)) edges.push_back(std::move(t));
        }
        bodies.push_back(TextBoxMoveTarget{{e.x, e.y, e.width, e.height}, id});
    }
    // The width grips must stay ahead of the bodies: list order is hit priority, and a body
    // covering the same spot would otherwise take the pointer first.
    for (HandleTarget& t : bodies) edges.push_back(std::move(t));
    return edges;
}

}  // namespace kg::addin::overlay
