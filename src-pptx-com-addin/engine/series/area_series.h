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

namespace kg::chart {

struct ChartContext;

// All fills (series order), then all outline runs, then all markers; empty
// for charts that are not stacked areas. A hidden series, or one with fewer
// than two segments, draws nothing; an outline width of 0 or less keeps the
// fill but drops the outline and the markers. The fill colour is the series
// colour blended toward white by the fill opacity (or a gradient's top
// colour); the outline keeps the series colour.
std::vector<DrawElement> build_area_series(const ChartContext& context, const AxisScale& scale, const Rect& plot);

}  // namespace kg::chart
