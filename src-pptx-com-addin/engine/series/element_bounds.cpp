/*
 * Gives path elements their box and converts their commands from pixels to points, so both end up
 * in the same unit.
 */
#include "src-pptx-com-addin/engine/series/element_bounds.h"

#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/markers/marker_shapes.h"

namespace kg::chart {

void set_point_bounds(DrawElement& element, std::span<const CurvePoint> points) {
    if (points.empty()) {
        element.x = element.y = element.width = element.height = 0;
        return;
    }
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const CurvePoint& p : points) {
        // fmin and fmax pass over a NaN when the other value is a number, so one bad coordinate
        // does not spoil the box. For x from 10 to 50, x becomes 7.5 and the width 30.
        x0 = std::fmin(x0, p.x);
        x1 = std::fmax(x1, p.x);
        y0 = std::fmin(y0, p.y);
        y1 = std::fmax(y1, p.y);
    }
    element.x = x0 * kPointsPerPixel;
    element.y = y0 * kPointsPerPixel;
    element.width = (x1 - x0) * kPointsPerPixel;
    element.height = (y1 - y0) * kPointsPerPixel;
}

std::vector<PathCommand> path_in_points(std::vector<PathCommand> path) {
    return scale_path(std::move(path), kPointsPerPixel);
}

}  // namespace kg::chart
