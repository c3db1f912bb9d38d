// Repaint regions of layered windows: the pixel rectangle covering every
// paint item that appeared or disappeared between two frames. Items compare
// field by field with IEEE equality (an item holding a NaN always counts as
// changed); an item that only moved within the list is no change.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/geometry.h"
#include "toolkit/paint/paint_list.h"

namespace kg::addin {

struct PaintItem {
    toolkit::Shape shape;
    std::array<float, 4> bounds{};  // x0, y0, x1, y1 in window coordinates
    friend bool operator==(const PaintItem&, const PaintItem&) = default;
};

// (x0, y0, x1, y1) in pixels from the window's top-left; all 0: nothing.
struct RepaintRegion {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const RepaintRegion&, const RepaintRegion&) = default;
};

bool paint_item_eq(const PaintItem& a, const PaintItem& b);
RepaintRegion changed_region(const std::vector<PaintItem>& previous, const std::vector<PaintItem>& current,
                             kg::BoxI window);
RepaintRegion rects_region(const std::vector<std::array<float, 4>>& first, const std::vector<std::array<float, 4>>& second,
                           kg::BoxI window);

}  // namespace kg::addin
