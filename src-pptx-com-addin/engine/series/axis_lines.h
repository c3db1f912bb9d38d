// The axis lines and tick marks that the chart build draws itself, from the
// settled plot rectangle (X, Y, W, H in pixels) and the options of each side:
//
//   axes.<side>.visible true, enabled not false   the side is shown
//   tickMarks.visible true                        ticks are shown
//   tickMarks.length > 0                          tick length L, else 6 px
//   axisColor (string; "" = no stroke)            "#666666"
//   axisWidth (number)                            1 px
//
// Vertical charts: the left line along the plot's left edge; the bottom line
// along the zero line (the value 0 clamped into the plot), its ticks hanging
// from it at the category boundaries (line and area charts: at the category
// positions); left ticks at the left value axis' ticks; a scatter chart's
// continuous-axis ticks hang from the plot bottom. Horizontal charts: the left
// line along the zero line with ticks at the category boundaries, the bottom
// line along the plot bottom with ticks at the value ticks. A top value axis
// (horizontal charts whose primary axis is a shown `axes.top`) gets a line
// along the plot top with ticks above it. Ids "axisLine-{side}" (key
// "axisLine") and "tickMark-{side}-{i}" (key "tickMark {i}"), kind Other.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"

namespace kg::chart {

struct AxisLineOptions {
    bool shown = false;
    bool ticks_shown = false;
    double tick_length = 6;  // pixels
    std::string color = "#666666";
    double width = 1;  // pixels
};

// The line of `axes.<side>` from its record: shown, tick marks, `axisColor`
// ("#666666") and `axisWidth` (1 px).
AxisLineOptions read_axis_line_options(const AxisOptions& axis);

// The primary value axis of a laid-out chart as its ticks were computed: the
// ticks (values and plot pixels, none inside a break) and the axis range and
// step the tick computation chose.
struct ValueAxisTicks {
    std::vector<TickPixel> ticks;
    double min = 0;
    double max = 0;
    double step = 0;
};

// The settled primary value axis's ticks; none for a pie or donut (laid out
// without a value axis) and when the scale holds no tick (an empty or
// reversed range, a step that is not positive).
std::optional<ValueAxisTicks> value_axis_ticks(const ChartLayout& layout);

// The top axis and the lines and ticks of the chart's orientation, in that
// order (the right axis apart, see below).
std::vector<DrawElement> build_axis_lines(const ChartLayout& layout);

// The right axis line and its ticks: vertical charts with a right value axis
// whose side is shown. Drawn after the series.
std::vector<DrawElement> build_right_axis_line(const ChartLayout& layout);

}  // namespace kg::chart
