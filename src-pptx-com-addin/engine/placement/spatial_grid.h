// A uniform hashed grid of item indices, for the placement's local searches
// (label anchors within reach, obstacles within a label's search window).
// Cells exist only where items are; an item that spans 64 or more cells on a
// side, or whose box is not finite (or has a coordinate of magnitude 1e12 or
// more), goes to a list that every query returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/placement/placement_records.h"

namespace kg::engine {

class SpatialGrid {
public:
    explicit SpatialGrid(double cell_size) : cell_size_(cell_size) {}

    // Adds the next item (its index is the number of items added before).
    void insert(const LabelBox& box);

    // The ascending distinct indices listed in the cells `box` touches and
    // every oversized index; every index when the box's cells are unusable
    // by the insertion rule.
    std::vector<std::size_t> query(const LabelBox& box) const;

    std::size_t size() const { return count_; }

private:
    struct CellKey {
        std::int64_t column = 0, row = 0;
        friend bool operator==(const CellKey&, const CellKey&) = default;
    };
    struct CellKeyHash {
        std::size_t operator()(const CellKey& key) const {
            return static_cast<std::size_t>(static_cast<std::uint64_t>(key.column) * 0x9E3779B97F4A7C15ull ^
                                            static_cast<std::uint64_t>(key.row));
        }
    };
    struct CellRange {
        std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    };
    // The cell range of a box, or none when it is unusable.
    bool cell_range(const LabelBox& box, CellRange& range) const;

    double cell_size_;
    std::unordered_map<CellKey, std::vector<std::size_t>, CellKeyHash> cells_;
    std::vector<std::size_t> oversized_;
    std::size_t count_ = 0;
};

}  // namespace kg::engine
