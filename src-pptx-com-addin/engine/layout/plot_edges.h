// One padding pass: where the plot lies on the canvas. Each canvas edge
// carries a band of named parts (padding, titles, axis labels, legend, level
// arrow room and, innermost, the chart padding the space claims ask for);
// the plot is what the four bands leave free.
//
//   1. lay the value axis out with the previous tick step; run the space
//      requests against the previous edges
//   2. vertical charts: left and right bands from the requests, then the
//      category label fit for the width they leave, the label overhang
//      claims for that fit (with a scatter chart's x-axis end labels), and
//      left and right again from those claims alone;
//      bottom and top from the requests; left and right once more when the
//      plot height changed
//      horizontal charts: left (with the label fit), bottom, top, right
//   3. shrink opposite bands that leave less than 12 px
//   4. the value span and the tick step for the plot's real length; scatter
//      charts also their x axis scale for the plot's real width
//   5. charts with difference or CAGR arrows: the boxes of the detail texts
//      the arrows avoid, laid out once on this plot (arrow geometry only)
//
// Every band sees the room level lines need at the plot's edges, and the
// left and right (top and bottom) bands the room of the level arrows standing
// at the ends of the category axis, measured against the bands built so far.
#pragma once

#include <cstdint>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/bands/band_state.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/layout/detail_text_boxes.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {

struct ChartContext;

// Options of one cartesian layout; every caller sets the defaults.
struct LayoutHints {
    std::uint64_t initial_passes = 1;  // passes before the first stability test; 0 counts as 1
    bool include_arrow_requests = true;
    bool choose_ticks_from_plot = true;  // pick the tick step for the fitted plot in each pass
    // Lays out the chart's details on a provisional plot, for the boxes the
    // arrows keep clear of; the chart build supplies it (absent: no boxes).
    DetailElementsBuilder detail_elements;
    // Read when the hints are made, at the start of the layout.
    FeatureSwitches features = current_feature_switches();
};

struct PlotEdgesResult {
    PlotEdgeState state;
    // Every claim the requests made, plus the recomputed label overhang
    // claims of vertical charts.
    ClaimsMap all_claims;
};

// `metrics` measures text for the chart `context` (its context pointer is
// replaced by &context); `totals` are the chart's stack sums. Changes only the context's layout state (the
// settled secondary tick step); the model stays as built.
PlotEdgesResult compute_plot_edges(ChartContext& context, const text::TextMetrics& metrics,
                                   const StackTotals& totals, const PlotEdgeState& previous,
                                   const LayoutHints& hints);

// Whether the names under the upright plot of categories of a settled pass
// state keep room in its bottom band that the bands, as fitted into the
// canvas, leave no line of (past the canvas foot, or onto the footnote or
// legend under them): the drawing leaves them all out. `metrics` carries
// the chart's context; `axis` is the state's value axis. A pass judges its
// names over a plot whose room claimed above it may still shrink, so it
// leaves such names their room; the padding solver judges them here once
// the passes settle.
bool bottom_names_hidden_in_their_room(const text::TextMetrics& metrics, const PlotEdgeState& state,
                                       const AxisScale& axis);

// The room level arrows at the first and last vertical line positions need
// beyond the plot, per side, with the value axis `axis` of this pass. The
// bands are the left and right ones of a vertical chart, the top and bottom
// ones of a horizontal chart. Nothing before the previous edges are known.
PerSide<double> level_arrow_edge_room(const ChartContext& context, const text::TextMetrics& metrics,
                                      const PlotEdgeState& previous, const AxisScale& axis,
                                      const EdgeBand& start_band, const EdgeBand& end_band);

}  // namespace kg::chart
