// The series lines of line and combo charts: for each visible line series a
// path through its points ("line-{s}", kind Line) shaped by its curve,
// followed by its point markers ("point-{p}-{s}").
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/category_value_point.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

struct ChartContext;

// The path a line series is drawn along, in canvas pixels: the series' curve
// through its points. Its line element draws this path, and the labels placed
// near the line keep off this path, not off straight pieces between points.
std::vector<PathCommand> line_series_path(const ChartContext& context, std::size_t series,
                                          std::span<const LinePoint> points);

// Per series in series order: its line (only with two points or more; bounds
// over the points, stroke = the series colour, width x 0.75, dashes in
// multiples of the width) and then every point's marker, also when the line
// is not drawn.
std::vector<DrawElement> build_line_series(const ChartContext& context, const AxisScale& scale,
                                           const AxisScale* secondary, const Rect& plot);

}  // namespace kg::chart
