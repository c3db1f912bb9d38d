// The category side of a laid-out chart as JSON, for tools and tests: the
// category positions and pixel bands, Mekko columns, the fitted axis labels,
// every bar rectangle with its fill colour, and the line points, all over
// the settled plot rectangle.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis/axis_scale.h"

namespace kg::chart {

struct ChartLayout;

// {"categoryAxis": {...}, "bars": [...], "linePoints": [...]} over the
// layout's plot with the value `scale`; an empty object for pie, donut and
// scatter charts.
Json category_layout_json(const ChartLayout& layout, const AxisScale& scale);

}  // namespace kg::chart
