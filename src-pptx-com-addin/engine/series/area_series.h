// The series of stacked area charts ("stackedArea", "stackedArea100"): per
// series a filled band between the top and the base of its stacked segments
// ("area-{s}", kind Other), its outline where the band has a thickness
// ("areaLine-{s}-{r}", kind Line) and its point markers.
//
//   top edge   (centre, value end) of each category's stacked segment
//   base edge  (centre, base), walked back, so fill = top + base + close
//   outline    runs of top-edge segments with at least one end not flat
//              (|value end - base| > 1e-9); a segment flat at both ends
//              closes the run
// Horizontal charts swap each pair into (value, centre).
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/series/curve_path.h"

namespace kg::chart {

struct ChartContext;

// One drawn point of an area series: the top and base of its category's
// stacked segment at the category's centre; flat when they coincide.
struct AreaPoint {
    std::size_t category = 0;
    CurvePoint top;
    CurvePoint base;
    bool flat = false;
};

struct AreaSeriesPoints {
    std::size_t series = 0;
    std::vector<AreaPoint> points;  // categories with a segment, in order
};

// The points each drawn area series runs through (visible series with at
// least two segments, in series order); empty for charts that are not
// stacked areas.
std::vector<AreaSeriesPoints> area_series_points(const ChartContext& context, const AxisScale& scale, const Rect& plot);

// All fills (series order), then all outline runs, then all markers; empty
// for charts that are not stacked areas. A hidden series, or one with fewer
// than two segments, draws nothing; an outline width of 0 or less keeps the
// fill but drops the outline and the markers. The fill colour is the series
// colour blended toward white by the fill opacity (or a gradient's top
// colour); the outline keeps the series colour.
std::vector<DrawElement> build_area_series(const ChartContext& context, const AxisScale& scale, const Rect& plot);

}  // namespace kg::chart
