#include "src-pptx-com-addin/engine/level_lines/level_arrow_edges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "base/rounding.h"
#include "src-pptx-com-addin/engine/annotations/label_box.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_labels.h"
#include "src-pptx-com-addin/engine/level_lines/vertical_line_positions.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

constexpr double kClusterGap = 60;       // level spans further apart than this do not cluster
constexpr double kClusterSpacing = 55;   // between neighbouring arrows of a cluster
constexpr double kLabelFitMargin = 6;    // the label must fit between the levels with this to spare
constexpr double kLabelOffset = 10;      // from the moved arrow to its label
constexpr double kEndMargin = 10;        // an end arrow keeps this far from the canvas edge

// One arrow standing at an end of the category axis.
struct EndArrow {
    std::uint64_t position = 0;  // index into the vertical line positions
    bool at_far_end = false;
    double lo = 0, hi = 0;       // its levels as pixels along the value axis
    double along = 0;            // label extent along the category axis (P)
    double across = 0;           // label extent along the value axis (Q)
    double offset = 0;           // within its cluster, along the category axis
};

// The two usable anchors of an entry; none unless exactly two.
std::optional<std::pair<const AnnotationAnchor*, const AnnotationAnchor*>> two_usable_anchors(
    const ChartContext& context, const LevelArrowAnnotation& entry) {
    std::vector<const AnnotationAnchor*> usable;
    for (const AnnotationAnchor& anchor : entry.anchor_points) {
        if (!level_arrow_anchor_usable(context, anchor)) continue;
        if (usable.size() == 2) return std::nullopt;  // a third one: the entry is unusable
        usable.push_back(&anchor);
    }
    if (usable.size() != 2) return std::nullopt;
    return std::pair{usable[0], usable[1]};
}

// Spreads arrows at one position apart. `arrows` holds that position's
// arrows in key order.
void spread_clusters(std::vector<EndArrow*>& arrows) {
    std::stable_sort(arrows.begin(), arrows.end(),
                     [](const EndArrow* a, const EndArrow* b) { return total_order_less(a->lo + a->hi, b->lo + b->hi); });
    std::size_t first = 0;
    auto finish = [&](std::size_t end) {
        const double k = static_cast<double>(end - first);
        for (std::size_t j = first; j < end; ++j)
            arrows[j]->offset = kClusterSpacing * (static_cast<double>(j - first) - (k - 1) / 2);
    };
    for (std::size_t i = 1; i < arrows.size(); ++i) {
        const EndArrow& previous = *arrows[i - 1];
        const EndArrow& current = *arrows[i];
        if (current.lo > previous.hi + kClusterGap || current.hi < previous.lo - kClusterGap) {
            finish(i);
            first = i;
        }
    }
    if (!arrows.empty()) finish(arrows.size());
}

// The bars as the chart draws them: its category bands, each bar
// (1 - padding) of an even share of the span.
std::vector<double> drawn_bar_starts(const ChartModel& model, double from, double to) {
    std::vector<double> starts;
    for (const CategoryBand& band : category_bands_px(model, from, to)) starts.push_back(band.start);
    return starts;
}

}  // namespace

PerSide<double> layout_level_arrows(const ChartContext& context, const text::TextMetrics& input_metrics,
                                    const PlotEdgeState& previous, double value_min, double value_max,
                                    const EdgeBand& start_band, const EdgeBand& end_band) {
    const ChartModel& model = context.model;
    const std::vector<LevelArrowAnnotation>& entries = model.annotations.level_arrows;
    const std::uint64_t n = model.category_count();
    if (entries.empty() || !previous.edges_known || model.is_area || model.is_mekko || n == 0) return {};
    text::TextMetrics metrics = input_metrics;
    metrics.context = &context;
    const bool vertical = !model.horizontal;
    // The slots of the level-line labels: the last one is the far end.
    const std::uint64_t total = level_line_slot_count(context);

    const double span_start = previous.value_axis_start_px;
    const double span_end = previous.value_axis_end_px;
    // A straight proportion over the provisional span (no breaks here).
    AxisScale value_range;
    value_range.min = value_min;
    value_range.max = value_max;
    const ValueScale span = ValueScale::on_span(value_range, span_start, span_end, model.horizontal);
    auto to_pixel = [&](double level) { return span.to_pixel(level); };

    const double extent = vertical ? model.canvas_width : model.canvas_height;
    const double from = start_band.total;
    const double to = extent - end_band.total;
    const double bar_width = (to - from) / static_cast<double>(std::max<std::uint64_t>(n, 1)) * (1 - model.bar_padding);
    const VerticalLinePositions positions = vertical_line_positions(
        context, from, to, start_band, end_band, drawn_bar_starts(model, from, to), bar_width);
    // The far end: the last slot, or the last position when the list is
    // shorter (line charts count bar slots but have 2n + 1 positions; their
    // arrows are drawn at the last position and need their room there).
    const std::uint64_t far_end = positions.empty() ? total : std::min<std::uint64_t>(total, positions.size() - 1);

    std::vector<EndArrow> arrows;
    for (const LevelArrowAnnotation& entry : entries) {
        const auto anchors = two_usable_anchors(context, entry);
        if (!anchors) continue;
        const LevelArrowAnchor a = level_arrow_anchor_level(context, *anchors->first, value_min, value_max);
        const LevelArrowAnchor b = level_arrow_anchor_level(context, *anchors->second, value_min, value_max);
        if (!a.found || !b.found) continue;

        EndArrow arrow;
        const std::uint64_t p = lenient_anchor_index(entry.vertical_line_position_index).value_or(total);
        if (p >= far_end) {
            arrow.position = far_end;
            arrow.at_far_end = true;
        } else if (p != 0) {
            continue;  // arrows between the ends stay inside the plot
        }
        const double pa = to_pixel(a.level);
        const double pb = to_pixel(b.level);
        arrow.lo = nan_min(pa, pb);
        arrow.hi = nan_max(pa, pb);
        const annotations::BoxSize box = annotations::level_label_box_extent(metrics, entry.style, a.value, b.value);
        arrow.along = vertical ? box.width : box.height;
        arrow.across = vertical ? box.height : box.width;
        arrows.push_back(arrow);
    }
    if (arrows.empty()) return {};

    std::vector<EndArrow*> at_start, at_far;
    for (EndArrow& arrow : arrows) (arrow.at_far_end ? at_far : at_start).push_back(&arrow);
    spread_clusters(at_start);
    spread_clusters(at_far);

    double start_need = 0, far_need = 0;
    for (const EndArrow& arrow : arrows) {
        if (!(arrow.along > 0) || arrow.position >= positions.size()) continue;
        const std::size_t p = arrow.position;
        const double u = positions[p];
        const double v = u + arrow.offset;
        double lo_end, hi_end;  // the label's extent along the category axis
        if (arrow.across + kLabelFitMargin > arrow.hi - arrow.lo) {
            const double room_lo = p == 0 ? kEndMargin : std::min((positions[p - 1] + v) / 2, u);
            const double room_hi = p + 1 == positions.size() ? extent - kEndMargin : std::max((positions[p + 1] + v) / 2, u);
            const double shift = (room_hi - room_lo) / 4;
            if (v > extent / 2) {
                const double line = std::max(std::min(v - shift, room_hi), room_lo);
                lo_end = line;
                hi_end = line + kLabelOffset + arrow.along;
            } else {
                const double line = std::max(std::min(v + shift, room_hi), room_lo);
                lo_end = line - kLabelOffset - arrow.along;
                hi_end = line;
            }
        } else {
            lo_end = v - arrow.along / 2;
            hi_end = v + arrow.along / 2;
        }
        if (arrow.at_far_end)
            far_need = nan_max(far_need, std::ceil(nan_max(hi_end - u, 0) * 2));
        else
            start_need = nan_max(start_need, std::ceil(nan_max(u - lo_end, 0) * 2));
    }
    start_need = round_half_up(start_need);
    far_need = round_half_up(far_need);
    if (vertical) return {.left = start_need, .right = far_need};
    return {.bottom = far_need, .top = start_need};
}

}  // namespace kg::chart
