// Runs of the dependency graph: formulas down one column whose every cell
// reads what the run's first cell reads, each area's first and last rows
// either fixed or moved down with the cell (a formula filled down: =A1*2,
// =SUM(B$1:B1), =VLOOKUP(A1,$D$1:$E$99,2)). The graph keeps such a run as
// one entry with the first cell's reads, and finds the readers of a cell
// among the run's cells by arithmetic on the rows: a column of a million
// filled formulas costs a few spans instead of a million records and
// reader lists.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <utility>

#include "components/calc/recalc/cell_key.h"

namespace kg::sheet {

// A run's formulas read at most this many areas each (one bit an area).
inline constexpr std::size_t kRunMaxAreas = 64;

// Where one area of a run reads, in the graph's index of its sheet: the
// rows and columns any cell of the run reads through it, and what tells
// which of the run's cells read a given row.
struct RunSpan {
    std::uint32_t start_row = 0;  // the rows the area covers over the whole run
    std::uint32_t end_row = 0;
    std::uint32_t start_col = 0;
    std::uint32_t end_col = 0;
    std::uint32_t top = 0;  // the area's rows as the run's first cell reads them
    std::uint32_t bottom = 0;
    bool top_moves = false;  // whether the first row moves down with the cell
    bool bottom_moves = false;
    CellKey run;  // the run's first cell
    std::uint32_t last_row = 0;  // the run's last cell's row
    friend auto operator<=>(const RunSpan&, const RunSpan&) = default;
    friend bool operator==(const RunSpan&, const RunSpan&) = default;
};

// The distances from the run's first cell of the cells whose area meets
// rows low..high, as [first, last]; first > last when none does.
inline std::pair<std::int64_t, std::int64_t> run_readers_of_rows(const RunSpan& s, std::uint32_t low,
                                                                 std::uint32_t high) {
    std::int64_t first = 0, last = std::int64_t{s.last_row} - s.run.row;
    // The cell's first row (top + distance when it moves) at most high ...
    if (s.top_moves) last = std::min(last, std::int64_t{high} - s.top);
    else if (s.top > high) return {1, 0};
    // ... and its last row at least low.
    if (s.bottom_moves) first = std::max(first, std::int64_t{low} - s.bottom);
    else if (s.bottom < low) return {1, 0};
    return {first, last};
}

// Hands visit(const CellKey&) every cell of the span's run that reads a
// row of low..high through the span's area (the columns checked by the
// caller).
template <class Visit>
void visit_run_readers(const RunSpan& s, std::uint32_t low, std::uint32_t high, Visit&& visit) {
    const auto [first, last] = run_readers_of_rows(s, low, high);
    for (std::int64_t d = first; d <= last; ++d) {
        visit(CellKey{s.run.sheet, static_cast<std::uint32_t>(s.run.row + d), s.run.col});
    }
}

}  // namespace kg::sheet
