// The program's one point, size and rectangle, in pixels or points with x to
// the right and y down. A rectangle is kept either by its corner and extent
// (`Rect`: the layouts, the window toolkit, frames on a slide) or by its four
// edges (`Box`: what Windows' RECT and the painters of the window overlays
// keep). Each comes in the coordinate type its callers compute in: double by
// default, float where a painter's list is single precision, 32-bit integers
// for window pixels. The type is chosen so that no caller's arithmetic
// changes: a float rectangle stays float, edges stay edges.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kg {

template <class T>
struct BasicPoint {
    T x = 0;
    T y = 0;
    friend bool operator==(const BasicPoint&, const BasicPoint&) = default;
};

template <class T>
struct BasicSize {
    T width = 0;
    T height = 0;
    friend bool operator==(const BasicSize&, const BasicSize&) = default;
};

// Top-left corner (x, y) and extent.
template <class T>
struct BasicRect {
    T x = 0;
    T y = 0;
    T width = 0;
    T height = 0;

    T left() const { return x; }
    T top() const { return y; }
    T right() const { return x + width; }
    T bottom() const { return y + height; }
    // No area (also when an extent is NaN).
    bool empty() const { return !(width > 0) || !(height > 0); }
    // Half-open: the left and top edges are inside, the right and bottom ones not.
    bool contains(BasicPoint<T> p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    // Grown by d on every side (shrunk when d is negative, never below empty).
    BasicRect inflated(T d) const {
        return {x - d, y - d, std::max(T(0), width + 2 * d), std::max(T(0), height + 2 * d)};
    }
    friend bool operator==(const BasicRect&, const BasicRect&) = default;
};

// The four edges; empty unless left < right and top < bottom.
template <class T>
struct BasicBox {
    T left = 0;
    T top = 0;
    T right = 0;
    T bottom = 0;

    bool empty() const { return !(left < right && top < bottom); }
    // Half-open, as `BasicRect::contains`: the left and top edges are inside,
    // the right and bottom ones not, so boxes that share an edge split the
    // pixels between them and an empty box holds no point.
    bool contains(BasicPoint<T> p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend bool operator==(const BasicBox&, const BasicBox&) = default;
};

using Point = BasicPoint<double>;
using PointF = BasicPoint<float>;
using PointI = BasicPoint<std::int32_t>;
using Size = BasicSize<double>;
using Rect = BasicRect<double>;
using RectF = BasicRect<float>;
using Box = BasicBox<double>;
using BoxF = BasicBox<float>;
using BoxI = BasicBox<std::int32_t>;

// The overlap of two rectangles (empty when they do not meet) and the
// smallest rectangle around both.
Rect intersect(Rect a, Rect b);
Rect unite(Rect a, Rect b);

}  // namespace kg
