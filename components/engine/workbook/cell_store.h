// The cells of one sheet, sparse, in bands of 64 rows.
//
// Only cells with a value, a formula or a style are stored. Each band holds
// the rows `64 * i .. 64 * i + 63` and is shared between copies of the store
// through a reference-counted pointer: copying a store copies one pointer per
// band, and a later write copies only the band it touches (copy on write).
// A band shared by several stores is never written.
//
//   CellStore   sorted vector of (band index, shared Band)     <= 16,384 bands
//   Band        sorted vector of rows (absolute row number)    <= 64 rows
//   Row         sorted vector of cells (column + Cell)         <= 16,384 cells
//
// Sorted vectors keep a million cells compact (one allocation per row) and
// make lookups three binary searches; rows are filled left to right in
// practice, so inserts are appends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/workbook/cell.h"

namespace kg::sheet {

inline constexpr std::uint32_t kBandShift = 6;  // 64 rows per band

// A cell together with its place, as `take_range` and the shifts hand them out.
struct PlacedCell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    Cell cell;
};

// A stored cell with its column. Deriving from Cell lets the column sit in the
// padding at the end of Cell, so an entry costs no more than the cell itself.
struct RowEntry : Cell {
    std::uint32_t col = 0;
};

struct BandRow {
    std::uint32_t row = 0;           // absolute row number
    std::vector<RowEntry> cells;     // ascending columns, never empty
};

// 64 consecutive rows; `rows` ascending, each non-empty.
struct Band {
    std::vector<BandRow> rows;
};

class CellStore {
public:
    // ---- reading
    const Cell* get(std::uint32_t row, std::uint32_t col) const;
    std::uint64_t size() const { return len_; }
    bool empty() const { return len_ == 0; }
    // Smallest rectangle holding every stored cell; none when empty.
    std::optional<RangeRef> used_range() const;

    // Visits the stored cells of one row with first_col <= col <= last_col in
    // ascending columns: fn(col, const Cell&). A callback returning bool stops
    // the walk by returning false.
    template <class Fn>
    void for_each_in_row(std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col, Fn&& fn) const;
    // Visits the stored cells inside a normalised range (bounds included) in
    // row, then column order: fn(row, col, const Cell&). Only the bands that
    // overlap the range are looked at.
    template <class Fn>
    void for_each_in_range(const RangeRef& range, Fn&& fn) const;
    // Every stored cell in row, then column order.
    template <class Fn>
    void for_each(Fn&& fn) const {
        for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}}, std::forward<Fn>(fn));
    }

    // Positions at which two stores differ: per band in ascending order, first
    // cells of `a` missing from or different in `b`, then cells only in `b`.
    // Bands both stores share are skipped without looking inside.
    static std::vector<CellRef> changed_cells(const CellStore& a, const CellStore& b);

    // ---- writing
    // The stored cell for writing (its band made unique first); null when no
    // cell is stored there, and then nothing is copied. A caller that empties
    // the cell through this pointer must `remove` it.
    Cell* get_mut(std::uint32_t row, std::uint32_t col);
    // Stores the cell, replacing any there; an empty cell removes the place.
    void set(std::uint32_t row, std::uint32_t col, Cell cell);
    std::optional<Cell> remove(std::uint32_t row, std::uint32_t col);
    // Hands the stored cells at `cells` (ascending by row, then column) to
    // fn(i, Cell&) for writing, i being the place's index in the list; each
    // band is made writable once. Places without a stored cell are skipped.
    // A caller that empties a cell this way must `remove` it.
    template <class Fn>
    void modify_sorted(std::span<const CellRef> cells, Fn&& fn);
    // Removes the cells of a normalised range, returned in row, column order.
    std::vector<PlacedCell> take_range(const RangeRef& range);

    // Cells at or past the first line move by n (negative: back). Cells pushed
    // outside the sheet are dropped. A moved cell replaces a non-moving cell
    // it lands on: callers clear deleted lines before shifting back.
    void shift_rows_from(std::uint32_t first_row, std::int64_t n);
    void shift_columns_from(std::uint32_t first_col, std::int64_t n);
    // Insert or delete cells: only columns col_a..col_b (either order) move
    // down or up, or only rows row_a..row_b move right or left.
    void shift_rows_in_columns(std::uint32_t col_a, std::uint32_t col_b, std::uint32_t first_row, std::int64_t n);
    void shift_cols_in_rows(std::uint32_t row_a, std::uint32_t row_b, std::uint32_t first_col, std::int64_t n);

    // ---- sharing (for tests, benchmarks and diagnostics)
    std::size_t band_count() const { return bands_.size(); }
    // Bands held by both stores (the very same band).
    std::size_t shared_band_count(const CellStore& other) const;
    // Approximate heap bytes owned by the bands (shared bands counted fully),
    // not counting texts, arrays and formulas the cells point at.
    std::size_t approx_band_bytes() const;

private:
    struct Slot {
        std::uint32_t index;            // row >> 6
        std::shared_ptr<Band> band;     // never null, never empty
    };

    const Band* find_band(std::uint32_t band_index) const;
    // The band for writing: created when missing, copied when shared.
    Band& band_for_write(std::uint32_t band_index);
    std::vector<PlacedCell> extract(const RangeRef& range);
    void reinsert(std::vector<PlacedCell> cells, std::int64_t drow, std::int64_t dcol);
    void put_row(BandRow row);

    std::vector<Slot> bands_;  // ascending band index
    std::uint64_t len_ = 0;
};

// ---------------------------------------------------------------- template bodies

namespace detail {
template <class Fn, class... Args>
bool visit_continue(Fn& fn, Args&&... args) {
    if constexpr (std::is_same_v<std::invoke_result_t<Fn&, Args...>, bool>) {
        return fn(std::forward<Args>(args)...);
    } else {
        fn(std::forward<Args>(args)...);
        return true;
    }
}
const BandRow* find_row(const Band& band, std::uint32_t row);
const RowEntry* lower_col(const BandRow& row, std::uint32_t col);
}  // namespace detail

template <class Fn>
void CellStore::for_each_in_row(std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col, Fn&& fn) const {
    const Band* band = find_band(row >> kBandShift);
    if (band == nullptr) return;
    const BandRow* r = detail::find_row(*band, row);
    if (r == nullptr) return;
    const RowEntry* end = r->cells.data() + r->cells.size();
    for (const RowEntry* e = detail::lower_col(*r, first_col); e != end && e->col <= last_col; ++e) {
        if (!detail::visit_continue(fn, e->col, static_cast<const Cell&>(*e))) return;
    }
}

template <class Fn>
void CellStore::modify_sorted(std::span<const CellRef> cells, Fn&& fn) {
    Band* band = nullptr;
    std::uint32_t band_index = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellRef at = cells[i];
        const std::uint32_t index = at.row >> kBandShift;
        if (band == nullptr || index != band_index) {
            band = find_band(index) != nullptr ? &band_for_write(index) : nullptr;
            band_index = index;
            if (band == nullptr) continue;
        }
        const auto r = std::lower_bound(band->rows.begin(), band->rows.end(), at.row,
                                        [](const BandRow& x, std::uint32_t v) { return x.row < v; });
        if (r == band->rows.end() || r->row != at.row) continue;
        const auto e = std::lower_bound(r->cells.begin(), r->cells.end(), at.col,
                                        [](const RowEntry& x, std::uint32_t v) { return x.col < v; });
        if (e == r->cells.end() || e->col != at.col) continue;
        fn(i, static_cast<Cell&>(*e));
    }
}

template <class Fn>
void CellStore::for_each_in_range(const RangeRef& range, Fn&& fn) const {
    const std::uint32_t first_band = range.start.row >> kBandShift;
    const std::uint32_t last_band = range.end.row >> kBandShift;
    auto it = bands_.begin();
    // Binary search for the first band at or after first_band.
    {
        std::size_t lo = 0, hi = bands_.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (bands_[mid].index < first_band) lo = mid + 1; else hi = mid;
        }
        it += static_cast<std::ptrdiff_t>(lo);
    }
    for (; it != bands_.end() && it->index <= last_band; ++it) {
        for (const BandRow& r : it->band->rows) {
            if (r.row < range.start.row) continue;
            if (r.row > range.end.row) break;
            const RowEntry* end = r.cells.data() + r.cells.size();
            for (const RowEntry* e = detail::lower_col(r, range.start.col); e != end && e->col <= range.end.col; ++e) {
                if (!detail::visit_continue(fn, r.row, e->col, static_cast<const Cell&>(*e))) return;
            }
        }
    }
}

}  // namespace kg::sheet
