// The cells of a block that a table or a conditional format reaches, found
// once a block (a window pane's, a printed page's) so that only these cells
// pay for the lookups of tables and rules: any other looks as its own style
// makes it, as it would on a sheet without them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// A table's whole range (its header and total rows too) and every range of
// every rule count (a rule's formula may read other cells; it applies in its
// ranges alone). A block whose grid of cells is too large to mark a byte a
// cell is taken as reached throughout: its cells keep the lookups.
class ReachedCells {
public:
    // The block of the lines `rows` and `cols` (each ascending, without
    // repeats; a window's shown lines, hidden ones left out).
    ReachedCells(const Sheet& s, std::span<const std::uint32_t> rows, std::span<const std::uint32_t> cols);
    // The block of every cell of `box`.
    ReachedCells(const Sheet& s, const RangeRef& box);

    // The cell at the `row`-th row and `col`-th column of the block.
    bool operator()(std::size_t row, std::size_t col) const {
        if (all_) return true;
        return !reached_.empty() && reached_[row * width_ + col] != 0;
    }
    // The cell `at` of a block made from a box; one outside the box (or any
    // cell of a block made from lines) counts as reached: it keeps the lookups.
    bool reaches(CellRef at) const;

private:
    template <class SpanOf>
    void mark(const Sheet& s, std::size_t height, SpanOf&& span_of);

    std::optional<RangeRef> box_;  // the box, for reaches()
    std::size_t width_ = 0;  // the block's columns
    bool all_ = false;       // too large to mark: every cell reached
    std::vector<std::uint8_t> reached_;  // a byte a cell, row by row; empty when none is reached
};

}  // namespace kg::sheet
