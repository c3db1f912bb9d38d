#include "src-pptx-com-addin/engine/placement/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace kg::chart {

namespace {

// Coordinates this large (or not finite) have no usable cell.
constexpr double kGridCoordinateLimit = 1e12;
// An item spanning this many cells or more on a side is listed apart.
constexpr std::int64_t kGridSpanLimit = 64;

bool usable_cell_value(double v) { return std::isfinite(v) && std::fabs(v) < kGridCoordinateLimit; }

}  // namespace

bool SpatialGrid::cell_range(const LabelBox& box, CellRange& range) const {
    const double c0 = std::floor(box.x0 / cell_size_), c1 = std::floor(box.x1 / cell_size_);
    const double r0 = std::floor(box.y0 / cell_size_), r1 = std::floor(box.y1 / cell_size_);
    if (!usable_cell_value(c0) || !usable_cell_value(c1) || !usable_cell_value(r0) || !usable_cell_value(r1))
        return false;
    range = {static_cast<std::int64_t>(c0), static_cast<std::int64_t>(c1), static_cast<std::int64_t>(r0),
             static_cast<std::int64_t>(r1)};
    return range.c1 - range.c0 < kGridSpanLimit && range.r1 - range.r0 < kGridSpanLimit;
}

void SpatialGrid::insert(const LabelBox& box) {
    const std::size_t index = count_++;
    CellRange range;
    if (!cell_range(box, range)) {
        oversized_.push_back(index);
        return;
    }
    for (std::int64_t r = range.r0; r <= range.r1; ++r)
        for (std::int64_t c = range.c0; c <= range.c1; ++c) cells_[CellKey{c, r}].push_back(index);
}

void SpatialGrid::merge_cursors(const CellRange& range, std::size_t from, std::vector<ListCursor>& cursors) const {
    const auto add = [&](const std::vector<std::size_t>& list) {
        const std::size_t* end = list.data() + list.size();
        const std::size_t* at = std::lower_bound(list.data(), end, from);
        if (at != end) cursors.push_back({at, end});
    };
    add(oversized_);
    for (std::int64_t r = range.r0; r <= range.r1; ++r)
        for (std::int64_t c = range.c0; c <= range.c1; ++c) {
            const auto it = cells_.find(CellKey{c, r});
            if (it != cells_.end()) add(it->second);
        }
}

std::vector<std::size_t> SpatialGrid::query(const LabelBox& box) const {
    std::vector<std::size_t> found;
    visit_ascending(box, 0, [&found](std::size_t j) { found.push_back(j); });
    return found;
}

}  // namespace kg::chart
