/*
 * Sets one bit per reached row in per-column bit vectors and reads them back as an ordered cell
 * list. mark() finds the column's record through recent_ or where_, has cover() widen its bits
 * when the row lies outside them, then tests and sets the bit. The two share words_ and marked_,
 * from which the bound on memory is worked out. sorted_cells() changes neither and goes sheet by
 * sheet, choosing by cost between a scan across columns and a sort.
 */
#include "components/calc/recalc/cell_marks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace kg::sheet {

bool CellMarks::cover(Column& column, std::uint32_t word) {
    // The cell being marked counts already (marked_ + 1), so the first one may use 4096 + 2 = 4098
    // words. A refusal leaves bits, first_word and words_ as they were.
    const std::size_t bound = kMarkWordsFree + kMarkWordsPerCell * (marked_ + 1);
    std::vector<std::uint64_t>& bits = column.bits;
    if (bits.empty()) {
        if (words_ + 1 > bound) return false;
        column.first_word = word;
        bits.assign(1, 0);
        words_ += 1;
        return true;
    }
    const std::size_t size = bits.size();
    if (word < column.first_word) {
        // Grown downwards by the rows it holds (doubled) or to the word, the
        // larger; by the word alone where the doubling would pass the bound.
        const std::size_t need = column.first_word - word;
        // With words 10 to 13 held, word 8 needs 2 but adds 4, giving 6 to 13; word 3 needs 7 and
        // adds 7. The cap at first_word keeps the start from going below word 0.
        std::size_t add = std::min<std::size_t>(column.first_word, std::max(need, size));
        if (words_ + add > bound) add = need;
        if (words_ + add > bound) return false;
        bits.insert(bits.begin(), add, 0);
        column.first_word -= static_cast<std::uint32_t>(add);
        words_ += add;
        return true;
    }
    const std::size_t need = std::size_t{word} - column.first_word + 1 - size;
    std::size_t add = std::max(need, size);
    if (words_ + add > bound) add = need;
    if (words_ + add > bound) return false;
    bits.resize(size + add, 0);
    words_ += add;
    return true;
}

CellMarks::Mark CellMarks::mark(const CellKey& cell) {
    std::uint32_t& recent = recent_[cell.col % kRecent];
    // A slot is only a hint, since columns 1 and 9 share one: sheet and column are both compared
    // before it is used.
    if (recent == 0 || columns_[recent - 1].sheet != cell.sheet || columns_[recent - 1].col != cell.col) {
        // The index offered is that of the record pushed next, so where_ and columns_ stay in
        // step. Indexes are kept rather than pointers because push_back may move the records.
        const auto [it, fresh] = where_.try_emplace(SheetColumn{cell.sheet, cell.col}, static_cast<std::uint32_t>(columns_.size()));
        if (fresh) columns_.push_back(Column{cell.sheet, cell.col, 0, {}});
        recent = it->second + 1;
    }
    Column& column = columns_[recent - 1];
    // Row 130 lies in word 130 >> 6 = 2, at bit 130 & 63 = 2.
    const std::uint32_t word = cell.row >> 6;
    if (column.bits.empty() || word < column.first_word || word - column.first_word >= column.bits.size()) {
        // A column refused on its first cell stays in columns_ with no bits, which is why empty
        // bits are tested for here and in sorted_cells().
        if (!cover(column, word)) return Mark::Over;
    }
    std::uint64_t& bits = column.bits[word - column.first_word];
    const std::uint64_t bit = std::uint64_t{1} << (cell.row & 63);
    if ((bits & bit) != 0) return Mark::Seen;
    bits |= bit;
    ++marked_;
    return Mark::Fresh;
}

void CellMarks::sorted_cells(std::vector<CellKey>& out) const {
    std::vector<std::uint32_t> order(columns_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Column& x = columns_[a];
        const Column& y = columns_[b];
        return x.sheet != y.sheet ? x.sheet < y.sheet : x.col < y.col;
    });
    out.reserve(out.size() + marked_);
    for (std::size_t from = 0; from < order.size();) {
        std::size_t to = from;
        std::uint32_t lo = UINT32_MAX;
        std::size_t hi = 0;
        while (to < order.size() && columns_[order[to]].sheet == columns_[order[from]].sheet) {
            const Column& c = columns_[order[to]];
            if (!c.bits.empty()) {
                lo = std::min(lo, c.first_word);
                hi = std::max(hi, std::size_t{c.first_word} + c.bits.size());
            }
            ++to;
        }
        const std::size_t count = to - from;
        const std::uint64_t sheet = columns_[order[from]].sheet;
        if (lo == UINT32_MAX) {
            from = to;
            continue;
        }
        // Up to 64 columns whose rows overlap: read row by row across them,
        // words where none has a mark skipped whole. Otherwise each column's
        // cells in turn, then sorted by row and column.
        constexpr std::size_t kScanColumns = 64;
        // The scan visits (hi - lo) * count words. Two columns holding just word 0 and word 10000
        // would cost 20002 against 4 * 2 + 4096 = 4104, so their cells are sorted instead.
        if (count <= kScanColumns && (hi - lo) * count <= 4 * words_ + kMarkWordsFree) {
            std::array<std::uint64_t, kScanColumns> word_of{};
            for (std::size_t w = lo; w < hi; ++w) {
                std::uint64_t any = 0;
                for (std::size_t k = 0; k < count; ++k) {
                    const Column& c = columns_[order[from + k]];
                    const bool inside = !c.bits.empty() && w >= c.first_word && w - c.first_word < c.bits.size();
                    word_of[k] = inside ? c.bits[w - c.first_word] : 0;
                    any |= word_of[k];
                }
                while (any != 0) {
                    const int b = std::countr_zero(any);
                    any &= any - 1;
                    const auto row = static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(b));
                    // The columns are ascending in order, so the cells of one row come out by
                    // column.
                    for (std::size_t k = 0; k < count; ++k) {
                        if ((word_of[k] >> b) & 1u) out.push_back(CellKey{sheet, row, columns_[order[from + k]].col});
                    }
                }
            }
        } else {
            const std::size_t start = out.size();
            for (std::size_t k = from; k < to; ++k) {
                const Column& c = columns_[order[k]];
                for (std::size_t i = 0; i < c.bits.size(); ++i) {
                    for (std::uint64_t v = c.bits[i]; v != 0; v &= v - 1) {
                        const auto row = static_cast<std::uint32_t>((c.first_word + i) * 64 + static_cast<std::size_t>(std::countr_zero(v)));
                        out.push_back(CellKey{sheet, row, c.col});
                    }
                }
            }
            // Only this sheet's cells are sorted; what stood in out before start keeps its place.
            std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
        }
        from = to;
    }
}

}  // namespace kg::sheet
