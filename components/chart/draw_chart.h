// Drawing a sheet chart into a list of primitives in the chart's own width
// and height. Keeps no state, never fails and may run on any thread: bad
// input gives an empty or partial picture.
#pragma once

#include <vector>

#include "components/chart/chart_shapes.h"
#include "components/chart/plot_data.h"

namespace kg::sheet::chart {

std::vector<ChartShape> draw_chart(const Chart& chart, const PlotData& plot, float width, float height,
                                   const ChartTextMeasure& measure);

}  // namespace kg::sheet::chart
