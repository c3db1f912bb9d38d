/*
 * Reduces many bounds to the one pixel rectangle a window has to repaint. Both entry points
 * collect bounds in a running union, which is then moved to the window's top-left, rounded outward
 * and clamped to the window's size.
 */
#include "src-pptx-com-addin/ui/kit/paint_regions.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace kg::addin {

namespace {

// Starts inside out, so the first box replaces all four edges. A union that received nothing keeps
// its minimum above its maximum, which is how `to_region` recognises it.
struct Union {
    float min_x = 3.4028235e38f, min_y = 3.4028235e38f, max_x = -3.4028235e38f, max_y = -3.4028235e38f;
    void add(const std::array<float, 4>& b) {
        // A NaN coordinate leaves the corner as it was.
        if (b[0] < min_x) min_x = b[0];
        if (b[1] < min_y) min_y = b[1];
        if (b[2] > max_x) max_x = b[2];
        if (b[3] > max_y) max_y = b[3];
    }
};

RepaintRegion to_region(const Union& u, kg::BoxI w) {
    if (u.min_x > u.max_x) return {};
    const std::int64_t width = std::int64_t(w.right) - w.left, height = std::int64_t(w.bottom) - w.top;
    // For a window from 100 to 300, a box from 90.5 to 150.2 gives floor(-9.5) = -10, raised to 0,
    // and ceil(50.2) = 51.
    auto edge = [](double v, std::int64_t cap) {
        const auto i = std::max<std::int64_t>(saturating_cast<std::int32_t>(v), 0);
        return std::uint32_t(std::min(i, cap));
    };
    return RepaintRegion{edge(std::floor(double(u.min_x) - w.left), width), edge(std::floor(double(u.min_y) - w.top), height),
                         edge(std::ceil(double(u.max_x) - w.left), width), edge(std::ceil(double(u.max_y) - w.top), height)};
}

}  // namespace

bool paint_item_eq(const PaintItem& a, const PaintItem& b) { return a == b; }

RepaintRegion changed_region(const std::vector<PaintItem>& previous, const std::vector<PaintItem>& current,
                             kg::BoxI window) {
    Union u;
    auto missing_from = [](const PaintItem& item, const std::vector<PaintItem>& list) {
        return std::none_of(list.begin(), list.end(), [&](const PaintItem& o) { return paint_item_eq(item, o); });
    };
    for (const PaintItem& item : current)
        if (missing_from(item, previous)) u.add(item.bounds);
    // The second direction catches what vanished. An item with new bounds is missing from both
    // lists, so its old and its new place are both covered.
    for (const PaintItem& item : previous)
        if (missing_from(item, current)) u.add(item.bounds);
    return to_region(u, window);
}

RepaintRegion rects_region(const std::vector<std::array<float, 4>>& first, const std::vector<std::array<float, 4>>& second,
                           kg::BoxI window) {
    Union u;
    for (const auto& b : first) u.add(b);
    for (const auto& b : second) u.add(b);
    return to_region(u, window);
}

}  // namespace kg::addin
