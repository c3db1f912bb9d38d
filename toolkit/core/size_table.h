// Sizes of a long run of items (the rows or the columns of a sheet): one
// default size, and a size of its own for any item. Positions and the item
// at a position take O(log n) whatever the count (a Fenwick tree of the
// differences from the default, made when the first item gets a size of
// its own: a table of default sizes keeps no memory per item).
//
// Positions are doubles: 1,048,576 rows of 20 points end at 20,971,520,
// exact in a double (and in no float).
#pragma once

#include <cstdint>
#include <vector>

namespace kg::toolkit {

class SizeTable {
public:
    // `count` items of `default_size` points (a negative or non-finite size counts as 0).
    explicit SizeTable(std::uint64_t count = 0, double default_size = 20);

    std::uint64_t count() const { return count_; }
    double default_size() const { return default_; }
    // Gives an item a size of its own (0 hides it; negative and NaN count as
    // 0); an index past the end is ignored.
    void set_size(std::uint64_t index, double size);

    // An item's size (0 past the end).
    double size(std::uint64_t index) const;
    // Where an item starts: the sizes of the items before it. position(count)
    // is the total; an index past the end counts as the count.
    double position(std::uint64_t index) const;
    double total() const { return position(count_); }
    // The item under a position: the one whose [start, start + size) holds
    // it (items of size 0 hold nothing). Before the first item: 0; at or past
    // the end: the last item; 0 when there are none.
    std::uint64_t index_at(double pos) const;

    // The items that overlap [from, to): first and one past the last; empty
    // (first == last) when the span is empty or holds no item.
    struct Range {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        bool empty() const { return first >= last; }
        std::uint64_t size() const { return empty() ? 0 : last - first; }
        friend bool operator==(const Range&, const Range&) = default;
    };
    Range range(double from, double to) const;

private:
    double delta_prefix(std::uint64_t index) const;  // sum of differences of items [0, index)
    void add_delta(std::uint64_t index, double delta);

    std::uint64_t count_ = 0;
    double default_ = 20;
    // 1-based Fenwick tree of (size - default) per item; empty while every
    // item has the default size.
    std::vector<double> tree_;
};

}  // namespace kg::toolkit
