// The searches of the lookup functions: exact (with optional wildcards),
// binary bounds over sorted data and the approximate match of MATCH and
// LOOKUP. Order is compare_values.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "components/core/value.h"

namespace kg::sheet {

// A read-only list of values taken from an array: a row, a column or all
// cells. Positions past the array's data read as Empty; an array standing
// for a whole column or row (see ArrayTail) goes on past its block, the
// positions there read in runs: one run of the tail's fill, or one per band
// the line crosses (areas of different sizes paired, #N/A past the shorter
// one's end). A search meets each run once, so its steps follow the block
// and the bands, never the area.
class ItemList {
public:
    ItemList() = default;
    // Positions past the data all read as Empty, and Empty never matches a
    // lookup value nor lies before one, so the list ends with the data: a
    // shape that claims more cells than it holds cannot make a search long.
    ItemList(const std::vector<Value>& data, std::size_t start, std::size_t stride, std::size_t count)
        : data_(&data), start_(start), stride_(stride == 0 ? 1 : stride),
          count_(start >= data.size() ? 0 : std::min(count, (data.size() - start + stride_ - 1) / stride_)),
          total_(count_) {}

    // Every cell in row-major order (of a whole column or row: its block,
    // then the cells past it).
    static ItemList all(const Array& array) {
        if (array_has_tail(array) && array.tail.cols == 1) return column(array, 0);
        if (array_has_tail(array) && array.tail.rows == 1) return row(array, 0);
        return ItemList(array.data, 0, 1, static_cast<std::size_t>(array.rows * array.cols));
    }
    static ItemList row(const Array& array, std::size_t r) {
        if (array_has_tail(array) && r < array.tail.rows)
            return past_block(r < array.rows ? ItemList(array.data, r * array.cols, 1, static_cast<std::size_t>(array.cols))
                                             : ItemList(),
                              array, r, false);
        return ItemList(array.data, r * array.cols, 1, static_cast<std::size_t>(array.cols));
    }
    static ItemList column(const Array& array, std::size_t c) {
        if (array_has_tail(array) && c < array.tail.cols)
            return past_block(c < array.cols ? ItemList(array.data, c, static_cast<std::size_t>(array.cols),
                                                        static_cast<std::size_t>(array.rows))
                                             : ItemList(),
                              array, c, true);
        return ItemList(array.data, c, static_cast<std::size_t>(array.cols), static_cast<std::size_t>(array.rows));
    }

    std::size_t size() const { return total_; }
    bool empty() const { return total_ == 0; }
    // The positions read from the array's data; every later one reads the
    // fill of its run.
    std::size_t held() const { return count_; }
    // The runs past the held positions, in order: run k covers the
    // positions from run_start(k) to before run_end(k), each reading
    // run_fill(k). None for a list that ends with its data.
    std::size_t runs() const { return runs_.size(); }
    std::size_t run_start(std::size_t k) const { return k == 0 ? count_ : runs_[k - 1].end; }
    std::size_t run_end(std::size_t k) const { return runs_[k].end; }
    const Value& run_fill(std::size_t k) const { return *runs_[k].fill; }
    // The run holding position i (held() <= i < size()).
    std::size_t run_of(std::size_t i) const {
        return static_cast<std::size_t>(
            std::upper_bound(runs_.begin(), runs_.end(), i, [](std::size_t p, const Run& run) { return p < run.end; }) -
            runs_.begin());
    }
    const Value& operator[](std::size_t i) const {
        if (i >= count_) return i < total_ && !runs_.empty() ? run_fill(run_of(i)) : empty_value();
        const std::size_t index = start_ + i * stride_;
        return index < data_->size() ? (*data_)[index] : empty_value();
    }

private:
    struct Run {
        std::size_t end = 0;
        const Value* fill = nullptr;
    };
    // The list going on over the rest of line `line` of the array's tail
    // rectangle (a column when `down`, else a row), in runs of its fills.
    static ItemList past_block(ItemList list, const Array& array, std::size_t line, bool down);
    static const Value& empty_value();
    const std::vector<Value>* data_ = nullptr;
    std::size_t start_ = 0;
    std::size_t stride_ = 1;
    std::size_t count_ = 0;
    std::size_t total_ = 0;
    std::vector<Run> runs_;
};

// A found position, or none.
using FoundAt = std::optional<std::size_t>;

// The first item (the last with from_end) equal to the needle under
// lookup_values_equal; wildcards apply only when asked for and the needle is
// a text that holds them.
FoundAt find_equal(const Value& needle, const ItemList& list, bool wildcards, bool from_end);

// Binary search: how many leading items lie before the needle. An item lies
// before it when it is not Empty and compares Less (Greater when descending);
// for the upper bound when it does not compare Greater (not Less).
std::size_t sorted_lower_bound(const ItemList& list, const Value& needle, bool descending);
std::size_t sorted_upper_bound(const ItemList& list, const Value& needle, bool descending);

// The lower bound when the item there is not Empty and compares Equal.
FoundAt find_sorted_exact(const Value& needle, const ItemList& list, bool descending);

// The approximate match on sorted data: the last item of the needle's own
// type (Number, Text or Bool) that does not lie after it; on equal items, the
// last of the run.
FoundAt find_sorted_approx(const Value& needle, const ItemList& list, bool descending);

// Empty becomes the number 0; none stays none.
std::optional<Value> empty_to_zero(std::optional<Value> value);

}  // namespace kg::sheet
