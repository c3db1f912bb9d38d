// Room for the end labels of a scatter chart's horizontal axis. Each tick
// label is centred on its tick, so the first and last drawn labels reach half
// their width towards the plot's ends; what the room between those ticks and
// the ends does not hold must lie beyond the plot:
//
//   claim = floor(max(0, max(0, width / 2 - room) + 2 - chart padding start) + 0.5)
//
// The labels are those the drawing puts on the axis: the ticks of the pass's
// scale with its step chosen again for the given bands, at their pixels over
// the plot those bands leave, and each label's width that of the text the
// axis draws there, in its font (scatter_tick_label). A domain end between two ticks carries no
// label and so claims nothing. Claims "continuous-edge-label-left" and
// "continuous-edge-label-right"; nothing when `axes.bottom.visible` or its
// labels' `visible` is false, the axis has no labels, or no tick is drawn.
#pragma once

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

void continuous_edge_label_claims(const text::TextMetrics& metrics, const AxisScale& scale,
                                  const PlotEdgeState& previous, const EdgeBand& left, const EdgeBand& right,
                                  ClaimsMap& claims);

}  // namespace kg::chart
