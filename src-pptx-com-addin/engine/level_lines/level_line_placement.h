// Where a level line stands: its pixel across the plot (the value clamped to
// the axis range, mapped on the primary value axis or, in vertical charts, on
// an enabled secondary axis the line is bound to) and the label slots along
// the category axis.
//
//   chart       pixel                                   kept when within
//   vertical    plot top + height - offset(value)       top band .. canvas height - bottom band
//   horizontal  plot left + offset(value)               left band .. canvas width - right band
//
// A level beyond the axis range is drawn at the plot's edge and its label
// shows the bound, not the level.
#pragma once

#include <optional>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_labels.h"
#include "src-pptx-com-addin/engine/level_lines/vertical_line_positions.h"

namespace kg::chart {

// One level line that is drawn. The line is borrowed from the chart model,
// which must outlive the record.
struct PlacedLevelLine {
    LevelLineSlot slot;
    const LevelLineOptions* line = nullptr;
    double pixel = 0;  // y in a vertical chart, x in a horizontal one
    double value = 0;  // the level clamped to the axis range
};

// The value's pixel on the layout's primary value axis.
double level_value_pixel(const ChartLayout& layout, double value);

// None when the pixel falls outside the plot band (or is undefined).
std::optional<PlacedLevelLine> place_level_line(const ChartLayout& layout, const LevelLineOptions& line);

// The label slot positions along the category axis: the vertical line
// positions of the chart over the plot, with the category bands of the bar
// layout as the bars. Empty without categories; slot i of a label is
// element i.
VerticalLinePositions level_line_span(const ChartLayout& layout);

}  // namespace kg::chart
