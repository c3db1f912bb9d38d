// Small helpers of the shaded-region code: moving a numeric region edge along
// the value axis, and pairing a value-axis scale with the pixels its domain
// ends lie at.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

// A region edge moved by `amount` along the value axis. A number edge v
// becomes v + amount rounded to 11 decimal places (so 0.1 shifted by 0.2 is
// exactly 0.3); an edge that follows something else (an axis end, a level
// line) comes back unchanged.
Json shift_edge_value(const Json& edge, double amount);
// The same for a numeric edge.
double shift_edge_number(double value, double amount);

// The plot rectangle in canvas pixels (y grows downwards).
template <class Scale>
struct ScalePixelExtent {
    Scale scale;           // a whole copy of the scale
    double start_pixel;    // where the domain start lies
    double end_pixel;      // where the domain end lies
};

// Horizontal: the domain runs from the plot's left edge to its right edge;
// otherwise from its bottom edge up to its top edge.
template <class Scale>
ScalePixelExtent<Scale> scale_with_pixel_extent(const Scale& scale, bool horizontal, const Rect& plot) {
    if (horizontal) return {scale, plot.x, plot.x + plot.width};
    return {scale, plot.y + plot.height, plot.y};
}

}  // namespace kg::chart
