// The category side of a chart's layout as JSON, for tools and tests: the
// category positions and pixel bands, Mekko columns, the fitted axis labels,
// every bar rectangle with its fill colour, and the line points.
//
// The plot is the whole canvas (0, 0, canvas width, canvas height): the plot
// frame proper is settled by the full build.
#pragma once

#include "base/json.h"
#include "engine/axis/axis_scale.h"

namespace kg::engine {

struct ChartModel;

// {"categoryAxis": {...}, "bars": [...], "linePoints": [...]}; an empty object
// for pie, donut and scatter charts.
Json category_layout_json(const ChartModel& model, const AxisScale& scale);

}  // namespace kg::engine
