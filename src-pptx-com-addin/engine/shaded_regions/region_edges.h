// Small helpers of the shaded-region code: moving a region edge along the
// value axis, and pairing a value-axis scale with the pixels its domain ends
// lie at.
#pragma once

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/shaded_region_options.h"

namespace kg::chart::shaded_regions {

// A region edge moved by `amount` along the value axis. A number edge v
// becomes v + amount rounded to 11 decimal places (so 0.1 shifted by 0.2 is
// exactly 0.3); an edge that follows something else (an axis end, a level
// line) comes back unchanged.
RegionYEdge shift_edge_value(const RegionYEdge& edge, double amount);

// A whole copy of a scale with where its domain start and end lie.
template <class Scale>
struct ScalePixelExtent {
    Scale scale;
    double start_pixel;
    double end_pixel;
};

// `plot` in canvas pixels (y grows downwards). Horizontal: the domain runs
// from the plot's left edge to its right edge; otherwise from its bottom edge
// up to its top edge.
template <class Scale>
ScalePixelExtent<Scale> scale_with_pixel_extent(const Scale& scale, bool horizontal, const Rect& plot) {
    if (horizontal) return {scale, plot.x, plot.x + plot.width};
    return {scale, plot.y + plot.height, plot.y};
}

}  // namespace kg::chart::shaded_regions
