#include "src-pptx-com-addin/engine/layout/arrow_geometry_requests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/layout/arrow_anchor_build.h"
#include "src-pptx-com-addin/engine/layout/arrow_space_requests.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_records.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One box an arrow (with its label) takes, in the map's oriented frame, and
// which plot edges it counts for: 0 the far one (above its anchors), 1 the
// near one (below), 2 both.
struct ArrowBox {
    std::uint8_t side = 2;
    Rect box;
};

std::vector<ArrowBox> arrow_boxes(const text::TextMetrics& metrics, const ArrowAnchorMap& map, bool differences,
                                  bool cagrs) {
    std::vector<ArrowBox> boxes;
    for (const ArrowShape& shape : arrow_shapes_for_requests(metrics, map, differences, cagrs)) {
        if (const auto* d = std::get_if<DifferenceArrowShape>(&shape)) {
            const LaneArrow lane = lane_arrow_of(d->record, d->offsets);
            const double lane_dy = std::isfinite(d->offsets.lane_dy) ? d->offsets.lane_dy : 0;
            const LaneArrowGeometry g = arrow_geometry_between(map, lane.spec, lane.offsets, lane_dy);
            if (g.side != kLaneArrowMissing) boxes.push_back({g.side, g.bounds});
        } else {
            const SlopedArrowGeometry g = sloped_arrow_geometry(map, sloped_arrow_of(std::get<CagrArrowRecord>(shape)));
            if (g.side != kSlopedArrowMissing) boxes.push_back({g.side, g.bounds});
        }
    }
    return boxes;
}

// The outermost value coordinates the boxes reach: the smallest top among
// the boxes that count above (+inf when none), the largest bottom among
// those that count below (-inf when none).
std::pair<double, double> arrow_box_extremes(const std::vector<ArrowBox>& boxes) {
    double top = kInfinity, bottom = -kInfinity;
    for (const ArrowBox& b : boxes) {
        if (b.side != 1) top = std::fmin(top, b.box.y);
        if (b.side != 0) bottom = std::fmax(bottom, b.box.bottom());
    }
    return {top, bottom};
}

// The claim past the near (bottom) edge, the far-edge rule mirrored.
double near_edge_claim(double padding, double near_limit, double largest_bottom) {
    return arrow_top_claim_amount(padding, -near_limit, -largest_bottom);
}

}  // namespace

std::optional<ArrowAnchorMap> arrow_geometry_for_requests(const SpaceRequestInput& input) {
    if (!arrow_geometry_enabled()) return std::nullopt;
    const ChartContext& context = *input.metrics.context;
    const ChartModel& model = context.model;
    const PlotEdgeState& state = input.state;
    const double span_start = model.horizontal ? state.bands.top.total : state.bands.left.total;
    const double span_end = model.horizontal ? model.canvas_height - state.bands.bottom.total
                                             : model.canvas_width - state.bands.right.total;

    ArrowAnchorInputs inputs;
    if (model.is_mekko || model.mekko_widths) {
        inputs.category_width = std::numeric_limits<double>::infinity();
        for (const CategoryBand& band : category_bands_px(model, span_start, span_end)) {
            inputs.positions.push_back(band.start);
            inputs.widths.push_back(band.width);
            inputs.category_width = std::fmin(inputs.category_width, band.width);
        }
    } else {
        const double n = static_cast<double>(model.category_count());
        const double g = model.bar_padding;
        const double step = (span_end - span_start) / std::max(g * 0.5 * 2 + (n - g), 1.0);
        const double first = span_start + ((span_end - span_start) - (n - g) * step) * 0.5;
        for (std::size_t i = 0; i < model.category_count(); ++i)
            inputs.positions.push_back(first + static_cast<double>(i) * step);
        inputs.category_width = (1 - g) * step;
    }
    // The value's canvas pixel: p(v) is a canvas y on vertical charts and is
    // measured from the plot's left end on horizontal ones.
    const double offset = model.horizontal ? state.bands.left.total : 0;
    inputs.value_pixel = [position = value_pixel_on_axis(input), offset](double v) { return offset + position(v); };
    inputs.top_padding = state.bands.top.total;
    inputs.bottom_padding = state.bands.bottom.total;
    inputs.left_padding = state.bands.left.total;
    inputs.right_padding = state.bands.right.total;
    inputs.obstacles = state.rectangles;
    Result<ArrowAnchorMap> map = build_arrow_anchor_map(input.metrics, input.totals.positive,
                                                        input.totals.negative, inputs, arrow_lanes_enabled());
    if (!map) return std::nullopt;
    return std::move(map).value();
}

void measured_arrow_top_claim(const SpaceRequestInput& input, ClaimsMap& claims, const ArrowAnchorMap& map,
                              bool differences) {
    const double s = padding_entry(input.state.bands.top, "topChartPadding").size;
    const auto [top, bottom] = arrow_box_extremes(arrow_boxes(input.metrics, map, differences, !differences));
    // The map's smallest value coordinate (`plot_near`) is the plot's top.
    push_space_claim(claims, Side::Top, arrow_top_claim_amount(s, map.plot_near, top),
                     differences ? "difference-arrows-top-padding" : "cagr-arrows-top-padding");
}

void measured_arrow_bottom_claim(const SpaceRequestInput& input, ClaimsMap& claims, const ArrowAnchorMap& map) {
    const double s = padding_entry(input.state.bands.bottom, "bottomChartPadding").size;
    const auto [top, bottom] = arrow_box_extremes(arrow_boxes(input.metrics, map, true, false));
    push_space_claim(claims, Side::Bottom, near_edge_claim(s, map.plot_far, bottom), "difference-arrows-bottom-padding");
}

void measured_arrow_side_claims(const SpaceRequestInput& input, ClaimsMap& claims, const ArrowAnchorMap& map) {
    // The map's value coordinate is the negated canvas x: its smallest end is
    // the plot's right side, its largest the left side.
    const auto [right_most, left_most] = arrow_box_extremes(arrow_boxes(input.metrics, map, true, true));
    push_space_claim(claims, Side::Right,
                     arrow_top_claim_amount(padding_entry(input.state.bands.right, "rightChartPadding").size, map.plot_near,
                                            right_most),
                     "h-arrows-right");
    push_space_claim(claims, Side::Left,
                     near_edge_claim(padding_entry(input.state.bands.left, "leftChartPadding").size, map.plot_far, left_most),
                     "h-arrows-left");
}

}  // namespace kg::chart
