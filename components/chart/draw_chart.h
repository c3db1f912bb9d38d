// Drawing a sheet chart into a list of primitives in the chart's own width
// and height, in points. Keeps no state, never fails and may run on any
// thread: bad input gives an empty or partial picture.
#pragma once

#include <vector>

#include "components/chart/chart_shapes.h"
#include "components/chart/plot_data.h"

namespace kg::sheet::chart {

// A chart's anchor is in sheet pixels (96 an inch); its drawing is in points
// (72 an inch), the unit its texts, lines and markers are sized in, as a
// workbook keeps them. Every output lays the chart out at its anchor's size
// times kPointsPerPixel and scales the drawing by kPixelsPerPoint times its
// own pixels (or page points) per sheet pixel, so a 9 point label is 12
// pixels high at 100 % and prints at 9 points.
inline constexpr float kPointsPerPixel = 0.75f;
inline constexpr double kPixelsPerPoint = 4.0 / 3.0;

std::vector<ChartShape> draw_chart(const Chart& chart, const PlotData& plot, float width, float height,
                                   const ChartTextMeasure& measure);

}  // namespace kg::sheet::chart
