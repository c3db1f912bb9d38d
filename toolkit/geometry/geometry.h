// The toolkit's geometry and colours: the program's one point, size,
// rectangle and colour (float pixels are doubles here, x to the right, y
// down; colours straight RGBA for callers, premultiplied for pixels), and the
// corner radii of a rounded rectangle.
#pragma once

#include "base/color.h"
#include "base/geometry.h"

namespace kg::toolkit {

using kg::Point;
using kg::Size;
using kg::Rect;
using kg::intersect;
using kg::unite;
using kg::Color;
using kg::PremultipliedColor;

// Corner radii of a rounded rectangle, clockwise from the top left.
struct CornerRadii {
    double top_left = 0;
    double top_right = 0;
    double bottom_right = 0;
    double bottom_left = 0;
    static CornerRadii all(double r) { return {r, r, r, r}; }
    friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

}  // namespace kg::toolkit
