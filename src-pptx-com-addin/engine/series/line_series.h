// The series lines of line and combo charts: for each visible line series a
// path through its points ("line-{s}", kind Line) shaped by its curve,
// followed by its point markers ("point-{p}-{s}").
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

struct ChartContext;

// Per series in series order: its line (only with two points or more; bounds
// over the points, stroke = the series colour, width x 0.75, dashes in
// multiples of the width) and then every point's marker, also when the line
// is not drawn.
std::vector<DrawElement> build_line_series(const ChartContext& context, const AxisScale& scale,
                                           const AxisScale* secondary, const Rect& plot);

}  // namespace kg::chart
