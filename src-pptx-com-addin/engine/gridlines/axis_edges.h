// Gridlines that an axis line covers. An enabled axis line is drawn over the
// plot's edge, so a gridline lying on it (within half a pixel) is dropped:
//
//   gridline side       compared        against
//   left / right        y (pt / 0.75)   the enabled bottom and top axis lines
//   top / bottom        x (pt / 0.75)   the enabled left and right axis lines,
//                                       unless `keep_on_side_axes` is set
//   none                kept
//
// Vertical charts with ordinary category bands keep their category-axis
// gridlines (`keeps_gridlines_on_side_axes`).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"

namespace kg::chart {

struct ChartModel;

// An axis side and the pixel coordinate of its line across the plot.
struct AxisEdge {
    Side side = Side::Bottom;
    double coordinate = 0;
};

// The coordinates, in order, of the edges whose `axes.<side>.enabled` is the
// boolean true; a missing or non-boolean value counts as not enabled.
std::vector<double> enabled_axis_edges(const ChartAxes& axes, std::span<const AxisEdge> edges);

// The elements without the gridlines lying on an enabled axis line (see the
// table above); every other element keeps its place. Coordinates in pixels.
std::vector<DrawElement> remove_gridlines_on_axes(std::vector<DrawElement> elements,
                                                  std::span<const double> bottom_top_ys,
                                                  std::span<const double> left_right_xs, bool keep_on_side_axes);

// True for a vertical chart without a continuous category axis (scatter
// data) that is neither a "mekko" chart nor a chart with Mekko widths.
bool keeps_gridlines_on_side_axes(const ChartModel& model);

}  // namespace kg::chart
