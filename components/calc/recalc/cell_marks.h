// CellMarks: the cells a closure walk has reached, as one bit per row in
// each (sheet, column) it touched, kept over the rows from the first to the
// last reached there. Marking a cell is a bit test where a hash table costs
// a probe and a growing table, and the marked cells come out in (sheet, row,
// column) order by reading the bits, with no sort.
//
// The bits are bounded by the cells marked: once they pass
// kMarkWordsFree + kMarkWordsPerCell words per marked cell (cells far apart
// in their columns), mark() answers Over and the caller takes another way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "components/calc/recalc/cell_key.h"

namespace kg::sheet {

inline constexpr std::size_t kMarkWordsFree = 4096;  // 32 KB of bits whatever the cells
inline constexpr std::size_t kMarkWordsPerCell = 2;  // 128 rows of bits per marked cell

class CellMarks {
public:
    enum class Mark : std::uint8_t { Fresh, Seen, Over };

    // Fresh when the cell was not marked before (it is now), Seen when it
    // was, Over when its bits would pass the bound (nothing is marked).
    Mark mark(const CellKey& cell);
    std::size_t size() const { return marked_; }
    // Appends the marked cells to `out` in (sheet, row, column) order.
    void sorted_cells(std::vector<CellKey>& out) const;

private:
    struct Column {
        std::uint64_t sheet = 0;
        std::uint32_t col = 0;
        std::uint32_t first_word = 0;  // bits[0] holds rows 64 * first_word ..
        std::vector<std::uint64_t> bits;
    };
    // The column's bits made to hold `word`; false when that passes the bound.
    bool cover(Column& column, std::uint32_t word);

    std::vector<Column> columns_;
    std::unordered_map<SheetColumn, std::uint32_t, SheetColumnHash> where_;
    // The columns marked last, by the low bits of their column number: a
    // walk marks runs of a few columns in turn (a range's readers in one
    // column and another's), found here without the map.
    static constexpr std::size_t kRecent = 8;
    std::array<std::uint32_t, kRecent> recent_{};  // index + 1 into columns_, 0 for none
    std::size_t words_ = 0;
    std::size_t marked_ = 0;
};

}  // namespace kg::sheet
