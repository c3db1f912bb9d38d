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
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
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

// The cells of one row in ascending columns, in one block shared between
// copies: copying a row (a band copied on write, a row moved by a shift or
// a sort out of a band the undo entry holds) shares the block, and the first
// write to a shared row copies it. Reading goes through the const members;
// every member that writes makes the block this row's own first, so a row
// is written only where its band is (copy on write at both levels).
class RowCells {
public:
    RowCells() = default;
    RowCells(const RowCells& other) noexcept : block_(other.block_) {
        if (block_ != nullptr) block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    RowCells(RowCells&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    RowCells& operator=(const RowCells& other) noexcept {
        RowCells copy(other);
        std::swap(block_, copy.block_);
        return *this;
    }
    RowCells& operator=(RowCells&& other) noexcept {
        RowCells taken(std::move(other));
        std::swap(block_, taken.block_);
        return *this;
    }
    ~RowCells() { release(); }

    std::size_t size() const { return block_ != nullptr ? block_->size : 0; }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return block_ != nullptr ? block_->cap : 0; }
    const RowEntry* data() const { return block_ != nullptr ? entries(block_) : nullptr; }
    const RowEntry* begin() const { return data(); }
    const RowEntry* end() const { return data() + size(); }
    const RowEntry& front() const { return *data(); }
    const RowEntry& back() const { return data()[size() - 1]; }
    // Held by another row too (another store's band or the undo entry's).
    bool shared() const { return block_ != nullptr && block_->refs.load(std::memory_order_acquire) > 1; }

    // ---- writing (each makes the block this row's own first)
    RowEntry* writable();
    void reserve(std::size_t n);
    void push_back(const RowEntry& e);
    void push_back(RowEntry&& e);
    // Copies [first, last), which must not lie in this row.
    void append(const RowEntry* first, const RowEntry* last);
    void insert_at(std::size_t i, RowEntry&& e);
    void erase_range(std::size_t from, std::size_t to);

private:
    struct alignas(alignof(RowEntry)) Block {
        std::atomic<std::uint32_t> refs{1};
        std::uint32_t size = 0;
        std::uint32_t cap = 0;
    };
    static RowEntry* entries(Block* b) { return reinterpret_cast<RowEntry*>(reinterpret_cast<char*>(b) + sizeof(Block)); }
    static const RowEntry* entries(const Block* b) {
        return reinterpret_cast<const RowEntry*>(reinterpret_cast<const char*>(b) + sizeof(Block));
    }
    // A block of `cap` entries holding this row's cells, moved when the old
    // block is this row's own, else copied.
    void regrow(std::size_t cap);
    void release() noexcept;

    Block* block_ = nullptr;
};

struct BandRow {
    std::uint32_t row = 0;           // absolute row number
    RowCells cells;                  // ascending columns, never empty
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
    // Puts rows first_row .. first_row + perm.size() - 1 in a new order within
    // columns first_col..last_col: row first_row + k receives the cells of row
    // first_row + perm[k] in those columns (perm must be a permutation of
    // 0..perm.size()-1); cells outside the columns stay. Each moved cell
    // holding a formula is handed to fn(from_row, to_row, Cell&) before it is
    // placed, in source row order. A row whose cells all lie in the columns
    // and hold no formula moves as a row (its block shared, or moved when
    // only this store holds it) where its new place keeps no cells of its
    // own; other rows are rebuilt whole instead of cell by cell, and cells of
    // rows no other store holds are moved, not copied.
    template <class Fn>
    void permute_rows(std::uint32_t first_row, std::uint32_t first_col, std::uint32_t last_col,
                      std::span<const std::uint32_t> perm, Fn&& fn);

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

namespace detail {
// The first entry at or after `from` whose column is not below `col`, found
// by doubling steps from `from` and then halving: places handed over in
// ascending order are found near the last one, in the cache lines just read.
RowEntry* gallop_col(RowEntry* from, RowEntry* end, std::uint32_t col);
}  // namespace detail

template <class Fn>
void CellStore::modify_sorted(std::span<const CellRef> cells, Fn&& fn) {
    Band* band = nullptr;
    std::uint32_t band_index = 0;
    BandRow* row = nullptr;       // the row of the last place found, its
    RowEntry* base = nullptr;     // cells (made its own), and
    RowEntry* next = nullptr;     // the entry after that place
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellRef at = cells[i];
        const std::uint32_t index = at.row >> kBandShift;
        if (band == nullptr || index != band_index) {
            band = find_band(index) != nullptr ? &band_for_write(index) : nullptr;
            band_index = index;
            row = nullptr;
            if (band == nullptr) continue;
        }
        if (row == nullptr || row->row != at.row) {
            const auto r = std::lower_bound(band->rows.begin(), band->rows.end(), at.row,
                                            [](const BandRow& x, std::uint32_t v) { return x.row < v; });
            if (r == band->rows.end() || r->row != at.row) {
                row = nullptr;
                continue;
            }
            row = &*r;
            base = row->cells.writable();
            next = base;
        }
        RowEntry* const end = base + row->cells.size();
        // A place out of order is looked for from the row's start.
        if (next != base && (next - 1)->col >= at.col) next = base;
        RowEntry* e = detail::gallop_col(next, end, at.col);
        if (e == end || e->col != at.col) {
            next = e;
            continue;
        }
        next = e + 1;
        fn(i, static_cast<Cell&>(*e));
    }
}

template <class Fn>
void CellStore::permute_rows(std::uint32_t first_row, std::uint32_t first_col, std::uint32_t last_col,
                             std::span<const std::uint32_t> perm, Fn&& fn) {
    if (perm.empty()) return;
    const std::size_t n = perm.size();
    const std::uint32_t last_row = first_row + static_cast<std::uint32_t>(n - 1);
    const std::uint32_t first_band = first_row >> kBandShift;
    const std::uint32_t last_band = last_row >> kBandShift;
    const auto lo = std::lower_bound(bands_.begin(), bands_.end(), first_band,
                                     [](const Slot& s, std::uint32_t v) { return s.index < v; });
    auto hi = lo;
    while (hi != bands_.end() && hi->index <= last_band) ++hi;
    // The old bands leave the store; a row only this store held (its band
    // and its block unshared) may give its cells away, a shared one is only
    // read.
    std::vector<Slot> old(std::make_move_iterator(lo), std::make_move_iterator(hi));
    const auto at = bands_.erase(lo, hi);
    const std::size_t insert_at = static_cast<std::size_t>(at - bands_.begin());
    struct Source {
        BandRow* row = nullptr;
        bool movable = false;
        bool whole = false;            // every cell inside the columns, none with a formula
        const RowEntry* begin = nullptr;
        const RowEntry* lo = nullptr;  // the row's cells inside the columns: [lo, hi)
        const RowEntry* hi = nullptr;
        const RowEntry* end = nullptr;
    };
    std::vector<Source> rows(n);
    std::vector<Source> outside;  // rows of the old bands outside the rows sorted
    std::uint64_t old_count = 0;
    for (Slot& s : old) {
        const bool band_movable = s.band.use_count() == 1;
        for (BandRow& r : s.band->rows) {
            old_count += r.cells.size();
            const bool movable = band_movable && !r.cells.shared();
            if (r.row >= first_row && r.row <= last_row) rows[r.row - first_row] = Source{&r, movable};
            else outside.push_back(Source{&r, movable});
        }
    }
    // Cells of movable rows are moved out; they belong to this store alone.
    const auto take_cell = [](const RowEntry& e, bool movable) -> RowEntry {
        if (movable) return std::move(const_cast<RowEntry&>(e));
        return e;
    };
    for (Source& src : rows) {
        if (src.row == nullptr) continue;
        src.begin = src.row->cells.data();
        src.end = src.begin + src.row->cells.size();
        src.lo = std::lower_bound(src.begin, src.end, first_col, [](const RowEntry& e, std::uint32_t v) { return e.col < v; });
        src.hi = src.lo;
        bool formulas = false;
        for (; src.hi != src.end && src.hi->col <= last_col; ++src.hi) formulas = formulas || src.hi->formula != nullptr;
        src.whole = src.lo == src.begin && src.hi == src.end && !formulas;
    }
    // Where each source row goes; a row no position asks for is dropped (perm
    // not a permutation), and a row asked for twice goes to the last asker.
    constexpr std::uint32_t kNowhere = UINT32_MAX;
    std::vector<std::uint32_t> dest_of(n, kNowhere);
    for (std::size_t k = 0; k < n; ++k) {
        if (perm[k] < n) dest_of[perm[k]] = static_cast<std::uint32_t>(k);
    }
    // A whole row goes to its place as a row (its block moved or shared, not
    // copied cell by cell) when the place keeps no cells of its own outside
    // the columns. The other moving cells travel in two passes that each read
    // and write memory in order, not one that jumps between a million rows
    // (which misses the caches on every row): first, in source order, each
    // goes to the bucket of its destination block (copying a shared cell
    // touches the texts and formulas it points at, which are then met in the
    // order they were made); then each block's rows are built in order from
    // its bucket.
    const auto as_row = [&](std::size_t s) {
        if (!rows[s].whole) return false;
        const Source& own = rows[dest_of[s]];
        return own.row == nullptr || (own.lo == own.begin && own.hi == own.end);
    };
    std::vector<bool> moves_as_row(n, false);
    std::size_t moving_count = 0;
    for (std::size_t s = 0; s < n; ++s) {
        if (rows[s].row == nullptr || dest_of[s] == kNowhere) continue;
        moves_as_row[s] = as_row(s);
        if (!moves_as_row[s]) moving_count += static_cast<std::size_t>(rows[s].hi - rows[s].lo);
    }
    const std::size_t per_row = std::max<std::size_t>(1, moving_count / n);
    const std::size_t block = std::clamp<std::size_t>(std::bit_floor(std::max<std::size_t>(1, 16384 / per_row)), 64, 4096);
    const std::size_t block_count = (n + block - 1) / block;
    std::vector<std::size_t> bucket_at(block_count + 1, 0);  // block b: moving[bucket_at[b] .. bucket_at[b + 1])
    for (std::size_t s = 0; s < n; ++s) {
        if (rows[s].row == nullptr || dest_of[s] == kNowhere || moves_as_row[s]) continue;
        bucket_at[dest_of[s] / block + 1] += static_cast<std::size_t>(rows[s].hi - rows[s].lo);
    }
    for (std::size_t b = 0; b < block_count; ++b) bucket_at[b + 1] += bucket_at[b];
    struct Moving {
        std::uint32_t to = 0;  // destination offset
        RowEntry cell;
    };
    std::vector<Moving> moving(moving_count);
    {
        std::vector<std::size_t> bucket_fill(bucket_at.begin(), bucket_at.end() - 1);
        for (std::size_t s = 0; s < n; ++s) {
            if (rows[s].row == nullptr || dest_of[s] == kNowhere || moves_as_row[s]) continue;
            const Source src = rows[s];
            const std::uint32_t k = dest_of[s];
            for (const RowEntry* e = src.lo; e != src.hi; ++e) {
                Moving& m = moving[bucket_fill[k / block]++];
                m.to = k;
                m.cell = take_cell(*e, src.movable);
                if (m.cell.formula) fn(first_row + static_cast<std::uint32_t>(s), first_row + k, static_cast<Cell&>(m.cell));
            }
        }
    }
    std::vector<Slot> made;
    std::size_t next_outside = 0;
    std::uint64_t count = 0;
    const auto place = [&](BandRow&& row) {
        const std::uint32_t index = row.row >> kBandShift;
        if (made.empty() || made.back().index != index) made.push_back(Slot{index, std::make_shared<Band>()});
        count += row.cells.size();
        made.back().band->rows.push_back(std::move(row));
    };
    // A row outside the sorted ones keeps its block: moved or shared.
    const auto place_outside_before = [&](std::uint32_t row) {
        for (; next_outside < outside.size() && outside[next_outside].row->row < row; ++next_outside) {
            BandRow& o = *outside[next_outside].row;
            place(BandRow{o.row, outside[next_outside].movable ? std::move(o.cells) : o.cells});
        }
    };
    std::vector<std::size_t> local_at(block + 1);
    std::vector<std::size_t> order;
    for (std::size_t b = 0; b < block_count; ++b) {
        const std::size_t block_first = b * block;
        const std::size_t block_end = std::min(n, block_first + block);
        // The bucket's cells by destination row, each row's in source column
        // order (a counting sort within the block).
        std::fill(local_at.begin(), local_at.end(), 0);
        for (std::size_t i = bucket_at[b]; i != bucket_at[b + 1]; ++i) ++local_at[moving[i].to - block_first + 1];
        for (std::size_t k = 0; k < block; ++k) local_at[k + 1] += local_at[k];
        order.resize(bucket_at[b + 1] - bucket_at[b]);
        {
            std::vector<std::size_t> row_fill(local_at.begin(), local_at.end() - 1);
            for (std::size_t i = bucket_at[b]; i != bucket_at[b + 1]; ++i) order[row_fill[moving[i].to - block_first]++] = i;
        }
        for (std::size_t k = block_first; k < block_end; ++k) {
            const std::uint32_t to = first_row + static_cast<std::uint32_t>(k);
            place_outside_before(to);
            if (perm[k] < n && moves_as_row[perm[k]] && dest_of[perm[k]] == k) {
                Source& src = rows[perm[k]];
                place(BandRow{to, src.movable ? std::move(src.row->cells) : src.row->cells});
                continue;
            }
            const Source own = rows[k];
            const std::size_t take_lo = local_at[k - block_first];
            const std::size_t take_hi = local_at[k - block_first + 1];
            const std::size_t size = static_cast<std::size_t>((own.lo - own.begin) + (own.end - own.hi)) + (take_hi - take_lo);
            if (size == 0) continue;
            BandRow made_row{to, {}};
            made_row.cells.reserve(size);
            for (const RowEntry* e = own.begin; e != own.lo; ++e) made_row.cells.push_back(take_cell(*e, own.movable));
            for (std::size_t i = take_lo; i != take_hi; ++i) made_row.cells.push_back(std::move(moving[order[i]].cell));
            for (const RowEntry* e = own.hi; e != own.end; ++e) made_row.cells.push_back(take_cell(*e, own.movable));
            place(std::move(made_row));
        }
    }
    place_outside_before(kLastRow + 1);
    len_ = len_ - old_count + count;
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::make_move_iterator(made.begin()),
                  std::make_move_iterator(made.end()));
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
        const std::vector<BandRow>& rows = it->band->rows;
        // Only the first band can hold rows above the range: they are passed
        // over by binary search, not one by one.
        auto row_it = rows.begin();
        if (it->index == first_band)
            row_it = std::lower_bound(rows.begin(), rows.end(), range.start.row,
                                      [](const BandRow& r, std::uint32_t row) { return r.row < row; });
        for (; row_it != rows.end(); ++row_it) {
            const BandRow& r = *row_it;
            if (r.row > range.end.row) break;
            const RowEntry* end = r.cells.data() + r.cells.size();
            for (const RowEntry* e = detail::lower_col(r, range.start.col); e != end && e->col <= range.end.col; ++e) {
                if (!detail::visit_continue(fn, r.row, e->col, static_cast<const Cell&>(*e))) return;
            }
        }
    }
}

}  // namespace kg::sheet
