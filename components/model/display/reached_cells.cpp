/*
 * Finds which cells of a block lie in a table's range or in a conditional format's ranges. Each
 * constructor hands mark() a function that turns a sheet range into index spans of its block, by
 * searching sorted line lists or by clipping against a box. The marks are made once, during
 * construction, so a later change to the sheet's tables or rules needs a new object.
 */
#include "components/model/display/reached_cells.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

// Past this many cells a block is not marked cell by cell (16 MiB).
constexpr std::uint64_t kMaxMarkedCells = std::uint64_t{1} << 24;

// Where lines first..last lie among the ascending `lines`: [begin, end).
std::pair<std::size_t, std::size_t> lines_span(std::span<const std::uint32_t> lines, std::uint32_t first,
                                               std::uint32_t last) {
    // Both searches rely on ascending lines. For lines {2, 5, 9} and a range 3..9 they give [1,
    // 3); a range falling between two lines gives an empty span.
    const auto from = std::lower_bound(lines.begin(), lines.end(), first);
    const auto to = std::upper_bound(from, lines.end(), last);
    return {static_cast<std::size_t>(from - lines.begin()), static_cast<std::size_t>(to - lines.begin())};
}

// Where lines first..last lie among box_first..box_last: [begin, end).
std::pair<std::size_t, std::size_t> box_span(std::uint32_t box_first, std::uint32_t box_last, std::uint32_t first,
                                             std::uint32_t last) {
    // Tested first because a range ending before the box would make last - box_first wrap. For box
    // 10..20 and range 5..12 the result is [0, 3).
    if (last < box_first || first > box_last) return {0, 0};
    return {std::size_t{std::max(first, box_first) - box_first}, std::size_t{std::min(last, box_last) - box_first} + 1};
}

}  // namespace

template <class SpanOf>
void ReachedCells::mark(const Sheet& s, std::size_t height, SpanOf&& span_of) {
    const auto mark_range = [&](const RangeRef& range) {
        if (all_) return;
        const auto [i0, i1, j0, j1] = span_of(range);
        // A range that misses the block leaves before the size test, so even a huge block stays
        // unmarked, with no memory taken, until something reaches it.
        if (i0 >= i1 || j0 >= j1) return;
        if (std::uint64_t{height} * width_ > kMaxMarkedCells) {
            all_ = true;
            return;
        }
        if (reached_.empty()) reached_.assign(height * width_, 0);
        for (std::size_t i = i0; i < i1; ++i)
            std::fill(reached_.begin() + static_cast<std::ptrdiff_t>(i * width_ + j0),
                      reached_.begin() + static_cast<std::ptrdiff_t>(i * width_ + j1), std::uint8_t{1});
    };
    for (const Table& table : s.tables) mark_range(table.range);
    for (const CondFormat& format : s.cond_formats)
        for (const RangeRef& range : format.ranges) mark_range(range);
}

ReachedCells::ReachedCells(const Sheet& s, std::span<const std::uint32_t> rows, std::span<const std::uint32_t> cols)
    : width_(cols.size()) {
    mark(s, rows.size(), [&](const RangeRef& range) {
        const auto [i0, i1] = lines_span(rows, range.start.row, range.end.row);
        const auto [j0, j1] = lines_span(cols, range.start.col, range.end.col);
        return std::tuple{i0, i1, j0, j1};
    });
}

ReachedCells::ReachedCells(const Sheet& s, const RangeRef& box)
    : box_(box), width_(std::size_t{box.end.col} - box.start.col + 1) {
    mark(s, std::size_t{box.end.row} - box.start.row + 1, [&](const RangeRef& range) {
        const auto [i0, i1] = box_span(box.start.row, box.end.row, range.start.row, range.end.row);
        const auto [j0, j1] = box_span(box.start.col, box.end.col, range.start.col, range.end.col);
        return std::tuple{i0, i1, j0, j1};
    });
}

bool ReachedCells::reaches(CellRef at) const {
    // Checking contains() first keeps the subtractions below from wrapping and the index inside
    // the grid.
    if (!box_ || !box_->contains(at)) return true;
    return (*this)(at.row - box_->start.row, at.col - box_->start.col);
}

}  // namespace kg::sheet
