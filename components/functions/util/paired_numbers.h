// Paired data: two whole arguments read as (first, second) number pairs, the
// reading PROB and the paired statistics share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "components/core/value.h"

namespace kg::sheet {

struct Pair {
    double first;
    double second;
};
// The pairs read, and the pairs of fills that the cells past the blocks of
// two whole columns (or rows) of one size make, each with the count of its
// cells, counted rather than written out: one pair of plain tails, one per
// stretch where bands (see ArrayTail) change a fill.
struct RepeatedPair {
    Pair pair{0, 0};
    std::uint64_t count = 0;
};
struct PairedNumbers {
    std::vector<Pair> pairs;
    std::vector<RepeatedPair> repeats;
    double size() const {
        double n = static_cast<double>(pairs.size());
        for (const RepeatedPair& r : repeats) n += static_cast<double>(r.count);
        return n;
    }
    bool empty() const { return pairs.empty() && repeats.empty(); }
};
// Calls f(pair, count) for the pairs read (count 1) and each repeated pair.
template <class F>
void for_each_pair(const PairedNumbers& x, F f) {
    for (const Pair& p : x.pairs) f(p, 1.0);
    for (const RepeatedPair& r : x.repeats) f(r.pair, static_cast<double>(r.count));
}
// The cells an array stands for: its area's for a whole column or row cut
// where its sheet's cells end, else the values it holds.
inline std::uint64_t flat_cell_count(const Array& array) {
    if (!array_has_tail(array)) return array.data.size();
    return array.tail.rows * array.tail.cols;
}

// A position in the flat order of the cells an array stands for, and the
// stretch from there on that reads one value.
class FlatCursor {
public:
    explicit FlatCursor(const Array& a)
        : a_(a), tail_(array_has_tail(a)), cols_(array_grid_shape(a).second), total_(flat_cell_count(a)) {}
    bool done() const { return pos_ >= total_; }
    const Value& value() const {
        if (!tail_) return a_.data[pos_];
        const std::uint64_t r = pos_ / cols_, c = pos_ % cols_;
        return r < a_.rows && c < a_.cols ? a_.data[r * a_.cols + c] : array_fill_at(a_, r, c);
    }
    // Cells from here that read the same value as this one.
    std::uint64_t run() const {
        if (!tail_) return 1;
        const std::uint64_t r = pos_ / cols_, c = pos_ % cols_;
        if (r < a_.rows && c < a_.cols) return 1;
        const ArrayTail& t = a_.tail;
        if (!t.bands.empty()) {
            // A band of columns: to its end on this row. A band of rows:
            // the rest of a block row, below the block through the band.
            const std::uint64_t end = band_end(t.bands_by_row ? r : c);
            if (!t.bands_by_row) return end - c;
            return r < a_.rows ? cols_ - c : (end - r) * cols_ - c;
        }
        if (r >= a_.rows) return total_ - pos_;
        // Past the block's row: to the row's end, and on the block's last
        // row through every row below.
        return r + 1 == a_.rows ? total_ - pos_ : cols_ - c;
    }
    void advance(std::uint64_t n) { pos_ += n; }

private:
    // The end of the band holding row (or column) `line`.
    std::uint64_t band_end(std::uint64_t line) const {
        const std::vector<TailBand>& bands = a_.tail.bands;
        const auto band = std::upper_bound(bands.begin(), bands.end(), line,
                                           [](std::uint64_t i, const TailBand& b) { return i < b.end; });
        return band == bands.end() ? (a_.tail.bands_by_row ? a_.tail.rows : a_.tail.cols) : band->end;
    }

    const Array& a_;
    bool tail_;
    std::uint64_t cols_;
    std::uint64_t total_;
    std::uint64_t pos_ = 0;
};

// The cells of two arrays walked together by flat (row-major) position over
// what each stands for: a whole column's cells past its block in runs of its
// fill. f(first, second, count) meets each stretch where both cells stay the
// same (count > 1 only where both read their fills) and stops the walk with
// the error it returns. The walk ends where the shorter array does; it takes
// steps in proportion to the blocks held, never to the areas.
template <class F>
std::optional<CellError> walk_cell_pairs(const Array& first, const Array& second, F f) {
    FlatCursor a(first), b(second);
    while (!a.done() && !b.done()) {
        const std::uint64_t n = std::min(a.run(), b.run());
        if (const std::optional<CellError> error = f(a.value(), b.value(), n)) return error;
        a.advance(n);
        b.advance(n);
    }
    return std::nullopt;
}

// The cells of both arguments walked together in row-major order: different
// cell counts #N/A; at the first position holding an error, the first
// argument's error, else the second's; positions where both are numbers give
// a pair; all other positions are skipped. Arrays standing for larger areas
// (whole columns or rows cut where their sheets' cells end) pair over those
// areas as written out, whatever their shapes: the cell counts compared are
// the areas', the cells past the blocks pairing by their fills.
ValueOr<PairedNumbers> paired_numbers(const Value& first, const Value& second);

}  // namespace kg::sheet
