// The arrow rows of the layout space request table: room above vertical
// charts and beside horizontal ones for CAGR and difference arrows and their
// labels.
//
//   request                         side: claim id
//   cagr_arrow_top_request          "top": "cagr-arrows-top-padding"
//   difference_arrow_top_request    "top": "difference-arrows-top-padding"
//   difference_arrow_bottom_request "bottom": "difference-arrows-bottom-padding"
//   arrow_side_request              "right": "h-arrows-right", "left": "h-arrows-left"
//
// With the arrow-geometry switch off the top and side rows estimate how far
// the arrows reach from the bar ends, the total-label room there and the
// label sizes; the bottom row has no estimate. With the switch on the rows
// measure the arrows placed on the pass's plot (arrow_geometry_requests.h).
#pragma once

#include <optional>
#include <string_view>

#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

struct ChartContext;

// The position of a value along the pass's value axis (the input's span):
// a canvas y on vertical charts, measured from the plot's left end on
// horizontal ones; a horizontal axis with breaks leaves them out, otherwise
// the position is the straight proportion of the axis range. The function
// object holds the input and nothing else.
struct ValuePixelOnAxis {
    const SpaceRequestInput* input;
    double operator()(double v) const { return input->span.to_pixel(v); }
};
ValuePixelOnAxis value_pixel_on_axis(const SpaceRequestInput& input);

// The far end of a value's label along the value axis: base + P(v) moved by
// the label's extent towards its side (the negative side for v < 0, except
// in waterfall charts), the extent of the series' value label when
// `per_value` is set, else of the category's total label. The row
// "difference arrow side padding" passes the left padding as the base.
double value_label_end(const SpaceRequestInput& input, double base, double v, std::size_t category, bool per_value,
                       std::size_t series);

// Adds floor(start + size - top + 0.5) of the top "topChartPadding" entry
// under `id` on "top" when some arrow gave an estimate.
void push_top_arrow_claim(const PlotEdgeState& state, ClaimsMap& claims, bool any_arrow, double top,
                          std::string_view id);

// The top claim from measured arrow boxes: ceil(padding size + (far limit -
// smallest box y)), at least 0.
double arrow_top_claim_amount(double chart_padding_size, double far_limit, double smallest_y);

// How far a difference arrow's label pill reaches above the arrow, past the
// 15 px gap, at a `fontSize` in points (11 when not a number): the larger of
// the pill's two half heights.
double difference_label_pill_reach(std::optional<double> font_size);

void cagr_arrow_top_request(const SpaceRequestInput& input, ClaimsMap& claims);
void difference_arrow_top_request(const SpaceRequestInput& input, ClaimsMap& claims);
void difference_arrow_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims);
// Horizontal charts: difference arrows beside the bar ends (right of them,
// or left when both ends are negative) and CAGR arrows right of them, with
// half their widest label line; claims "h-arrows-right", then
// "h-arrows-left", by how far they pass the chart padding's outer edge.
void arrow_side_request(const SpaceRequestInput& input, ClaimsMap& claims);

}  // namespace kg::chart
