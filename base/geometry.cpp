/*
 * Combines two rectangles edge by edge and turns the result back into corner and extent.
 */
#include "base/geometry.h"

namespace kg {

Rect intersect(Rect a, Rect b) {
    const double l = std::max(a.left(), b.left()), t = std::max(a.top(), b.top());
    const double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    // Spans 0..10 and 20..30 give l 20 and r 10: width 0, not -10.
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}

Rect unite(Rect a, Rect b) {
    // An empty rectangle still counts: its corner can stretch the result.
    const double l = std::min(a.left(), b.left()), t = std::min(a.top(), b.top());
    const double r = std::max(a.right(), b.right()), btm = std::max(a.bottom(), b.bottom());
    return {l, t, r - l, btm - t};
}

}  // namespace kg
