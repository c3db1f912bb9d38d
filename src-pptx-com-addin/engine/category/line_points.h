// The pixel points of the line series of line and combo charts.
//
// A line chart puts category i at a + p_i x L (p = category_positions); a combo
// chart at the centre of bar band i, so that its lines run through the middle
// of the bars. The value coordinate comes from the series' value axis: the
// secondary scale passed in for a series bound to it (when the chart has one),
// else the primary scale passed in. The caller passes the settled secondary
// scale of its layout, or the one its padding pass works with; nothing here
// chooses an axis again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/category_value_point.h"  // LinePoint
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"

namespace kg::chart {

struct ChartContext;

struct LineSeriesPoints {
    std::size_t series = 0;
    std::vector<LinePoint> points;  // present values only, in category order
    friend bool operator==(const LineSeriesPoints&, const LineSeriesPoints&) = default;
};

// Every visible line series in index order; empty without a line-series
// block. A series without present values keeps its entry with no points.
std::vector<LineSeriesPoints> line_series_points(const ChartContext& context, const AxisScale& scale,
                                                 const AxisScale* secondary, const Rect& plot);

}  // namespace kg::chart
