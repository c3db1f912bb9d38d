// A uniform hashed grid of item indices, for the placement's local searches
// (label anchors within reach, obstacles within a label's search window).
// Cells exist only where items are; an item that spans 64 or more cells on a
// side, or whose box is not finite (or has a coordinate of magnitude 1e12 or
// more), goes to a list that every query returns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

class SpatialGrid {
public:
    explicit SpatialGrid(double cell_size) : cell_size_(cell_size) {}

    // Adds the next item (its index is the number of items added before).
    void insert(const LabelBox& box);

    // The ascending distinct indices listed in the cells `box` touches and
    // every oversized index; every index when the box's cells are unusable
    // by the insertion rule.
    std::vector<std::size_t> query(const LabelBox& box) const;

    // Calls `visit(j)` for each index j >= `from` of query(box), in the same
    // ascending order, without building the list: the cells' lists are
    // ascending already, so they are merged rather than gathered and sorted.
    template <class Visit>
    void visit_ascending(const LabelBox& box, std::size_t from, Visit&& visit) const;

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

    // The unread part of one ascending index list while lists are merged.
    struct ListCursor {
        const std::size_t* at;
        const std::size_t* end;
    };
    // A cursor at the first index >= `from` of the oversized list and of
    // every non-empty cell of `range`; empty cursors are left out.
    void merge_cursors(const CellRange& range, std::size_t from, std::vector<ListCursor>& cursors) const;

    double cell_size_;
    std::unordered_map<CellKey, std::vector<std::size_t>, CellKeyHash> cells_;
    std::vector<std::size_t> oversized_;
    std::size_t count_ = 0;
};

template <class Visit>
void SpatialGrid::visit_ascending(const LabelBox& box, std::size_t from, Visit&& visit) const {
    CellRange range;
    if (!cell_range(box, range)) {
        for (std::size_t j = from; j < count_; ++j) visit(j);
        return;
    }
    std::vector<ListCursor> heap;
    merge_cursors(range, from, heap);
    // A min-heap on each cursor's next index; an item listed in several
    // cells comes out of them one after another and is visited once.
    const auto later = [](const ListCursor& a, const ListCursor& b) { return *a.at > *b.at; };
    std::make_heap(heap.begin(), heap.end(), later);
    bool any = false;
    std::size_t last = 0;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        ListCursor& next = heap.back();
        const std::size_t j = *next.at++;
        if (next.at == next.end) heap.pop_back();
        else std::push_heap(heap.begin(), heap.end(), later);
        if (any && j == last) continue;
        any = true;
        last = j;
        visit(j);
    }
}

}  // namespace kg::chart
