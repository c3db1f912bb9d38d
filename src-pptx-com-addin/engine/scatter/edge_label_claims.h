// Room for the end labels of a scatter chart's horizontal axis. Each tick
// label is centred on its tick, so the first and last labels reach half
// their width towards the plot's ends; what the room between those ticks and
// the ends does not hold must lie beyond the plot:
//
//   claim = floor(max(0, max(0, width / 2 - room) + 2 - chart padding start) + 0.5)
//
// The room is 0 in the first pass; later passes place the ticks on the
// previous pass's rounded scale over its plot width. Claims
// "continuous-edge-label-left" and "continuous-edge-label-right"; nothing
// when `axes.bottom.visible` or its labels' `visible` is false, or the axis
// has no labels.
#pragma once

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

void continuous_edge_label_claims(const text::TextMetrics& metrics, const AxisScale& scale,
                                  const PlotEdgeState& previous, const EdgeBand& left, const EdgeBand& right,
                                  ClaimsMap& claims);

}  // namespace kg::chart
