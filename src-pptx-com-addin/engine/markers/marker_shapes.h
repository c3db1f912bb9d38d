// Outlines of the point-marker shapes, centred on (cx, cy) for a marker of
// radius r (y grows downwards). Inputs and outputs are in the caller's units.
//
//   shape       outline                                               closed
//   "cross"     (cx-1.2r, cy)-(cx+1.2r, cy), (cx, cy-1.2r)-(cx, cy+1.2r)  no
//   "square"    corners at (cx+-0.7r, cy+-0.7r), clockwise from top-left   yes
//   "diamond"   top, right, bottom, left tips at 1.2r                      yes
//   "triangle"  apex (cx, cy-0.75r), base corners (cx-+0.65r, cy+0.75r)    yes
//   anything else ("circle" and unknown names, compared exactly): none; the
//   caller draws a circle of radius r
//
// The factor of each shape (1.2, 0.7, 1.2, 0.75, else 1) is the half size of
// its bounding box in multiples of r.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart {

std::optional<std::vector<PathCommand>> marker_shape_points(std::string_view shape, double cx, double cy,
                                                            double r);

// Half the bounding box of a shape in multiples of the radius.
double marker_shape_factor(std::string_view shape);

// Every coordinate of the commands multiplied by `factor` (pixels to points).
std::vector<PathCommand> scale_path(std::vector<PathCommand> path, double factor);

}  // namespace kg::chart
