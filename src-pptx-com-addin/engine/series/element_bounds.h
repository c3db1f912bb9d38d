// Bounds of path elements built from pixel points, stored in points.
#pragma once

#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/series/curve_path.h"

namespace kg::chart {


// x, y = the smallest coordinates, width, height = largest - smallest, over
// the given points (not over a flattened curve), each x 0.75. No points give
// zero bounds.
void set_point_bounds(DrawElement& element, std::span<const CurvePoint> points);

// The path's commands with every coordinate x 0.75.
std::vector<PathCommand> path_in_points(std::vector<PathCommand> path);

}  // namespace kg::chart
