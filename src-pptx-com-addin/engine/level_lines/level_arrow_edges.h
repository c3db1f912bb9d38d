// Room that level arrows standing at the first or last vertical line
// position need beyond the plot, measured in each plot-edge pass. The pass
// carries the amounts in its edge bands as "levelArrowLeftEdge",
// "levelArrowRightEdge", "levelArrowTopEdge" and "levelArrowBottomEdge".
//
//   1. per arrow with two usable anchors at position 0 (start end) or at or
//      past the last slot or the last position, whichever comes first (far
//      end, measured at the last position): its two levels as pixels along the
//      value axis, lo and hi, and its label box (P along the category axis,
//      Q along the value axis)
//   2. arrows at one end whose level spans lie within 60 px of each other
//      form a cluster, spread 55 px apart around the position
//   3. a label that fits between the levels (Q + 6 <= hi - lo) is centred on
//      the arrow; otherwise the arrow moves a quarter of its free room
//      inwards and the label stands beside it, 10 px off
//   4. each end needs twice how far the label reaches past its position
#pragma once

#include "src-pptx-com-addin/engine/geometry/side.h"

namespace kg::chart {

struct ChartContext;
struct PlotEdgeState;
struct EdgeBand;

namespace text {
struct TextMetrics;
}


// `previous` is the record of the last padding pass: nothing is measured
// before its edges are known (`edges_known`); its value span maps levels to
// pixels. (value_min, value_max) is the provisional value-axis range of this
// pass. The bands are the left and right ones of a vertical chart, the top
// and bottom ones of a horizontal chart. `metrics` measures the labels; its
// context is replaced by &context.
// Whole pixels per side: vertical charts fill left (start end) and right
// (far end), horizontal charts top and bottom.
PerSide<double> layout_level_arrows(const ChartContext& context, const text::TextMetrics& metrics,
                                    const PlotEdgeState& previous, double value_min, double value_max,
                                    const EdgeBand& start_band, const EdgeBand& end_band);

}  // namespace kg::chart
