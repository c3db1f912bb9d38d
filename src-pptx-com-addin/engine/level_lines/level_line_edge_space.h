// Room the level-line labels standing at the plot's edges need beyond it.
// The plot-edge pass adds each amount above 0 to that side's band as
// "levelLineLeftEdge", "levelLineRightEdge", "levelLineTopEdge" or
// "levelLineBottomEdge"; the label layout centres the labels there.
//
//   chart        label at start   label at end   need per label
//   vertical     left             right          ceil(text width + 6 + 1 + 10)
//   horizontal   top              bottom         ceil(height of "0" + 3 + 1 + 10)
//
// Hidden labels count too, so that showing a label does not move the plot.
// A line on the secondary axis reads the given secondary scale (the pass's).
#pragma once

#include <optional>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/geometry/side.h"

namespace kg::chart {

namespace text {
struct TextMetrics;
}

// `metrics.context` must be set. (value_min, value_max) is the provisional
// primary value-axis range of the pass, in either order; a vertical chart's
// label shows the level clamped to it (or to the secondary scale of a line
// bound to that axis).
// Whole pixels per side.
PerSide<double> level_line_edge_space(const text::TextMetrics& metrics, double value_min, double value_max,
                                      const std::optional<AxisScale>& secondary);

}  // namespace kg::chart
