/*
 * Clamps an outside point into the box, and moves any other to the nearest edge by comparing its
 * four edge distances.
 */
#include "src-pptx-com-addin/engine/scatter/box_border_snap.h"

#include <cmath>

namespace kg::chart {

SnappedPoint snap_to_box_border(double left, double top, double right, double bottom, double x, double y) {
    if (x < left || x > right || y < top || y > bottom)
        return {std::fmin(std::fmax(x, left), right), std::fmin(std::fmax(y, top), bottom)};
    // No distance is negative here. In a box 0..10 by 0..4, (3, 1) has 3, 7, 1 and 3, so it moves
    // to (3, 0).
    const double to_left = x - left;
    const double to_right = right - x;
    const double to_top = y - top;
    const double to_bottom = bottom - y;
    // Strict comparisons keep the earlier edge on a tie.
    double best = to_left;
    SnappedPoint out{left, y};
    if (to_right < best) {
        best = to_right;
        out = {right, y};
    }
    if (to_top < best) {
        best = to_top;
        out = {x, top};
    }
    if (to_bottom < best) out = {x, bottom};
    return out;
}

}  // namespace kg::chart
