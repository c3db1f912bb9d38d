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

// The pixel of a value along the pass's value axis: a canvas y on vertical
// charts, measured from the plot's left end on horizontal ones.
double arrow_value_position(const SpaceRequestInput& input, double v);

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
