// The total-label rows of the layout space request table. Each computes where
// the labels fall with the pass's plot geometry and claims the whole size the
// side's chart-padding part must have (an amount not above 0 is dropped). The
// rows beside the plot of a chart on its side (5, 6 and 9) solve the two
// sides at once over the length the plot and both parts share
// (solve_side_paddings): the room the labels need beside the plot that room
// leaves. The rows over and under an upright plot (0 and 1, 3 and 4, 7 and 8)
// solve theirs at once the same way, over the length from the top part's
// start to the bottom part's outer edge, each side at least its other
// claims; over the starting state and a plot at its least height they claim
// what the labels reach past this pass's plot.
//
//   row  request                               side: claim id
//   0    stacked_totals_top_request            top: stacked-bar-totals-top-padding
//   1    stacked_totals_bottom_request         bottom: stacked-bar-totals-bottom-padding
//   2    hundred_percent_totals_top_request    top: stacked-bar-100-percent-totals-top-padding
//   3    clustered_totals_top_request          top: clustered-bar-totals-top-padding
//   4    clustered_totals_bottom_request       bottom: clustered-bar-totals-bottom-padding
//   5    horizontal_stacked_totals_request     right: h-stacked-total-right, left: h-stacked-total-left
//   6    horizontal_clustered_totals_request   right: h-clustered-total-right, left: h-clustered-total-left
//   7    waterfall_totals_top_request          top: waterfall-totals-top-padding (at most H / 3)
//   8    waterfall_totals_bottom_request       bottom: waterfall-totals-bottom-padding (at most H / 3)
//   9    horizontal_waterfall_totals_request   right: h-waterfall-total-right, left: h-waterfall-total-left
#pragma once

#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

struct ChartContext;

void stacked_totals_top_request(const SpaceRequestInput& input, ClaimsMap& claims);
void stacked_totals_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims);
void hundred_percent_totals_top_request(const SpaceRequestInput& input, ClaimsMap& claims);
void clustered_totals_top_request(const SpaceRequestInput& input, ClaimsMap& claims);
void clustered_totals_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims);
void horizontal_stacked_totals_request(const SpaceRequestInput& input, ClaimsMap& claims);
void horizontal_clustered_totals_request(const SpaceRequestInput& input, ClaimsMap& claims);
void waterfall_totals_top_request(const SpaceRequestInput& input, ClaimsMap& claims);
void waterfall_totals_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims);
void horizontal_waterfall_totals_request(const SpaceRequestInput& input, ClaimsMap& claims);

// Height of a vertical chart's total label: floor(fontSize x 1.333 x 1.1 +
// 0.5), 15 when fontSize is not a number.
double vertical_total_label_height(const ChartContext& context);

}  // namespace kg::chart
