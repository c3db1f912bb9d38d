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
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/prefetch.h"
#include "components/core/cell_ref.h"
#include "components/model/workbook/cell.h"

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
// A value, the formula's one-word pointer, the style and the column: a large
// sheet's memory is mostly these.
static_assert(sizeof(RowEntry) == 32, "a stored cell takes 32 bytes of its row's block");

// The cells of one row in ascending columns, in one block shared between
// copies: copying a row (a band copied on write, a row moved by a shift or
// a sort out of a band the undo entry holds) shares the block, and the first
// write to a shared row copies it. Reading goes through the const members;
// every member that writes makes the block this row's own first, so a row
// is written only where its band is (copy on write at both levels).
//
// A copy made to change values only (`values_writable`: a recalculation
// writing its results) does not take a use of each formula it holds, one
// cache miss apiece where the formulas lie scattered: it takes one use of
// the block it was copied from (or of that block's own source), which holds
// the same formulas, and it holds their pointers without counting them. Any
// other write first turns such a block into an ordinary copy. A source
// lives as long as its copies; they never chain (a copy of such a copy
// refers to the same source).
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
    // Held by another row too (another store's band or the undo entry's), or
    // holding formulas whose uses another block holds: either way it is
    // copied, not moved or written, by anything but `values_writable`.
    bool shared() const {
        return block_ != nullptr && (block_->has_source != 0 || block_->refs.load(std::memory_order_acquire) > 1);
    }
    // Another row holds this block too (dropping this row frees nothing).
    bool held_elsewhere() const {
        return block_ != nullptr && block_->has_source == 0 && block_->refs.load(std::memory_order_relaxed) > 1;
    }
    // Asks for the lines that copying this row, or dropping it, changes: the
    // use counts of its formulas or of the block it refers to for them; for
    // a values-only copy, the one count that copy takes.
    void prefetch_counts(bool values_copy = false) const;
    // Asks for the line of the block's own use count, which a copy of this
    // row changes.
    void prefetch_use() const { prefetch_for_read(block_); }
    // The block itself, to tell two rows holding the same one (null for none).
    const void* block_identity() const { return block_; }
    // Heap bytes of the block (header and room for `capacity()` cells).
    std::size_t block_bytes() const;

    // ---- writing (each makes the block this row's own first)
    RowEntry* writable();
    // The cells for changing their values only (never their formulas,
    // styles or columns, and no cell added or removed); a shared block is
    // copied without taking a use of each of its formulas (see above).
    RowEntry* values_writable();
    void reserve(std::size_t n);
    // Room for `more` cells past the held ones; a block too small at least
    // doubles, so that a row appended to a few cells at a time (a file that
    // gives one row again per cell) is copied a logarithmic number of times,
    // not once per append. An empty row's block is sized to `more`.
    void reserve_more(std::size_t more);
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
        // Set on a values-only copy: its cells point at the formulas of the
        // block stored after its entries (`source_of`) without a use of
        // their own, and it holds a use of that block. A source never has a
        // source. (In room the alignment leaves: an ordinary block's header
        // stays 16 bytes.)
        std::uint32_t has_source = 0;
    };
    static Block* source_of(const Block* b) {
        if (b->has_source == 0) return nullptr;
        Block* source = nullptr;
        std::memcpy(&source, reinterpret_cast<const char*>(b) + sizeof(Block) + b->cap * sizeof(RowEntry), sizeof source);
        return source;
    }
    static RowEntry* entries(Block* b) { return reinterpret_cast<RowEntry*>(reinterpret_cast<char*>(b) + sizeof(Block)); }
    static const RowEntry* entries(const Block* b) {
        return reinterpret_cast<const RowEntry*>(reinterpret_cast<const char*>(b) + sizeof(Block));
    }
    // A block of `cap` entries holding this row's cells, moved when the old
    // block is this row's own, else copied.
    void regrow(std::size_t cap);
    void release() noexcept;
    static void release_block(Block* block) noexcept;

    Block* block_ = nullptr;
};

struct BandRow {
    std::uint32_t row = 0;           // absolute row number
    RowCells cells;                  // ascending columns, never empty
};

// 64 consecutive rows; `rows` ascending, each non-empty.
struct Band {
    std::vector<BandRow> rows;

    Band() = default;
    Band(const Band&) = default;
    Band(Band&&) noexcept = default;
    Band& operator=(const Band&) = default;
    Band& operator=(Band&&) noexcept = default;
    // Drops the rows in order, the cells of the rows ahead asked for first:
    // a band dropped with an old undo entry is long out of the cache.
    ~Band();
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
    // Visits the stored cells of each row of a normalised range from the
    // range's last column leftwards, rows in ascending order:
    // fn(row, col, const Cell&). A callback returning bool ends the row's
    // walk by returning false (the next row's goes on): a row's last cells
    // are found by binary search, not by passing its others.
    template <class Fn>
    void for_each_from_row_ends(const RangeRef& range, Fn&& fn) const;
    // Every stored cell in row, then column order.
    template <class Fn>
    void for_each(Fn&& fn) const {
        for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}}, std::forward<Fn>(fn));
    }

    // Every stored cell holding a formula, in row, then column order:
    // fn(row, col, const Cell&), or fn(row, col, index, const Cell&) with the
    // cell's index among its row's stored cells (a cursor for
    // OrderedReader::get and modify_sorted). One tight walk over the rows'
    // blocks that reads each cell's formula pointer only, without the column
    // bounds a range walk checks per cell.
    template <class Fn>
    void for_each_formula(Fn&& fn) const;

    // Reads cells asked for in ascending order (row, then column) for less
    // than get() each: the row found last is kept and a column is sought
    // from the one found before it. Any order is answered right. The store
    // must not change while the reader is used.
    class OrderedReader {
    public:
        explicit OrderedReader(const CellStore& store) : store_(store) {}
        // `index`: where the cell is likely to lie among its row's stored
        // cells (a filled column's neighbour lies where the cell beside it
        // does in its own row); looked at first, any value answered right.
        const Cell* get(std::uint32_t row, std::uint32_t col, std::uint32_t index = UINT32_MAX);
        // The index among its row's stored cells of the cell the last get
        // found (a cursor for modify_sorted); only after a get that found one.
        std::uint32_t found_index() const { return static_cast<std::uint32_t>(at_ - begin_); }

    private:
        const CellStore& store_;
        std::uint32_t row_ = 0;
        bool has_row_ = false;
        // The band of the kept row and the kept row in it (null when the row
        // holds no cells): the next row asked for is often the band's next.
        const Band* band_ = nullptr;
        std::uint32_t band_index_ = 0;
        const BandRow* band_row_ = nullptr;
        const RowEntry* begin_ = nullptr;  // the kept row's cells; all null when it holds none
        const RowEntry* at_ = nullptr;
        const RowEntry* end_ = nullptr;
    };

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
    // Stores cells of one row (none empty, ascending columns, each past the
    // row's last stored cell), moved from `cells`: a reader filling rows left
    // to right has the band and the row found once and the row's block sized
    // once. False, with nothing stored or moved, where they are not so.
    bool append_row(std::span<PlacedCell> cells);
    // The same for a row's block made elsewhere (a reader building rows on
    // other threads): its cells must be in ascending columns and none empty,
    // which only its first and last are checked for. Moved in whole where
    // the row holds no cells. False, with nothing stored or moved, where the
    // row or its last column lies outside the sheet or the row holds a cell
    // at or past the block's first column.
    bool append_row(std::uint32_t row, RowCells&& cells);
    // Stores cells of one row (none empty, strictly ascending columns) among
    // the row's stored cells in one pass, each replacing any stored at its
    // place: a row given again goes in at once, not cell by cell, each moving
    // the row's cells along. False, with nothing stored or moved, where they
    // are not so.
    bool merge_row(std::span<PlacedCell> cells);
    std::optional<Cell> remove(std::uint32_t row, std::uint32_t col);
    // Hands the stored cells at `cells` (ascending by row, then column) to
    // fn(i, Cell&) for writing, i being the place's index in the list; each
    // band is made writable once. Places without a stored cell are skipped.
    // A caller that empties a cell this way must `remove` it.
    template <class Fn>
    void modify_sorted(std::span<const CellRef> cells, Fn&& fn) {
        modify_sorted_at<false>(
            cells.size(), [&](std::size_t i) { return std::pair{cells[i], UINT32_MAX}; }, std::forward<Fn>(fn));
    }
    // A place with its index among its row's stored cells as the formula
    // walk handed it out, packed in the size of a CellRef (a column and an
    // index each fit in 14 bits): a rewrite's list of places is no larger
    // than without the index, and no second list is kept.
    class IndexedPlace {
    public:
        IndexedPlace(CellRef at, std::uint32_t index)
            : row_(at.row), packed_(at.col <= kLastCol && index <= kLastCol ? at.col | ((index + 1) << kColBits) : at.col) {}
        CellRef at() const { return CellRef{row_, (packed_ >> kColBits) == 0 ? packed_ : packed_ & kColMask}; }
        // UINT32_MAX when none is known.
        std::uint32_t index() const { return (packed_ >> kColBits) == 0 ? UINT32_MAX : (packed_ >> kColBits) - 1; }

    private:
        static constexpr unsigned kColBits = 14;
        static constexpr std::uint32_t kColMask = (1u << kColBits) - 1;
        static_assert(kLastCol <= kColMask);
        std::uint32_t row_;
        std::uint32_t packed_;  // the column, and above it the index + 1 (0: none)
    };
    // As above; each place's index is looked at first, so a place is found
    // without a search while the rows are as they were read.
    template <class Fn>
    void modify_sorted(std::span<const IndexedPlace> cells, Fn&& fn) {
        modify_sorted_at<false>(
            cells.size(), [&](std::size_t i) { return std::pair{cells[i].at(), cells[i].index()}; }, std::forward<Fn>(fn));
    }
    // As above for changing the cells' values only: fn(i, Value&). A shared
    // row is copied without taking a use of each of its formulas
    // (RowCells::values_writable): what a recalculation's results need.
    template <class Fn>
    void modify_values_sorted(std::span<const IndexedPlace> cells, Fn&& fn) {
        modify_sorted_at<true>(
            cells.size(), [&](std::size_t i) { return std::pair{cells[i].at(), cells[i].index()}; }, std::forward<Fn>(fn));
    }
    // Removes the cells of a normalised range, returned in row, column order.
    std::vector<PlacedCell> take_range(const RangeRef& range);
    // Puts rows first_row .. first_row + perm.size() - 1 in a new order within
    // columns first_col..last_col: row first_row + k receives the cells of row
    // first_row + perm[k] in those columns (perm must be a permutation of
    // 0..perm.size()-1); cells outside the columns stay. Each moved cell
    // holding a formula is handed to fn(from_row, to_row, Cell&), or
    // fn(from_row, to_row, col, Cell&), before it is placed, once, in source
    // row order within each run of destination rows (the cells are moved a
    // run at a time). A row whose cells all lie in the columns
    // and hold no formula moves as a row (its block shared, or moved when
    // only this store holds it) where its new place keeps no cells of its
    // own; other rows are rebuilt whole instead of cell by cell, and cells of
    // rows no other store holds are moved, not copied.
    template <class Fn>
    void permute_rows(std::uint32_t first_row, std::uint32_t first_col, std::uint32_t last_col,
                      std::span<const std::uint32_t> perm, Fn&& fn) {
        using Callee = std::remove_reference_t<Fn>;
        permute_rows_calling(first_row, first_col, last_col, perm, const_cast<void*>(static_cast<const void*>(std::addressof(fn))),
                             [](void* callee, std::uint32_t from, std::uint32_t to, std::uint32_t col, Cell& cell) {
                                 if constexpr (std::is_invocable_v<Callee&, std::uint32_t, std::uint32_t, std::uint32_t, Cell&>)
                                     (*static_cast<Callee*>(callee))(from, to, col, cell);
                                 else
                                     (*static_cast<Callee*>(callee))(from, to, cell);
                             });
    }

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
    // Approximate heap bytes this store holds that `newer` (a later version
    // of it) does not hold too, that is what dropping this version frees
    // once no older one holds it: the band list, the bands `newer` does not
    // share, the rows' blocks in them that no row of `newer` holds, and the
    // formulas of those rows `newer` does not hold in the same place (a
    // record's size each). Texts, arrays and formula trees the cells point
    // at are not counted. The work is proportional to the bands that
    // differ, not to the store.
    std::size_t approx_bytes_not_in(const CellStore& newer) const;

    // ---- snapshots
    // The bands over some rows as they are now, held (see RowsSnapshot).
    class RowsSnapshot;
    RowsSnapshot snapshot_rows(std::uint32_t first_row, std::uint32_t last_row) const;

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
    // modify_sorted over places given by place(i) -> (CellRef, index hint);
    // with ValuesOnly, fn(i, Value&) through RowCells::values_writable.
    template <bool ValuesOnly, class Place, class Fn>
    void modify_sorted_at(std::size_t count, Place&& place, Fn&& fn);
    // permute_rows with its callback behind a plain function pointer: it is
    // called only for the cells holding formulas.
    void permute_rows_calling(std::uint32_t first_row, std::uint32_t first_col, std::uint32_t last_col,
                              std::span<const std::uint32_t> perm, void* callee,
                              void (*call)(void*, std::uint32_t, std::uint32_t, std::uint32_t, Cell&));

    // The first and last column holding a cell, worked out by the first
    // used_range after a change that may move them and kept (a window asks
    // for the used range every frame). Copied with the store; a relaxed
    // atomic, as readers of one store on several threads may each work it
    // out (to the same answer).
    class ColumnBounds {
    public:
        ColumnBounds() = default;
        ColumnBounds(const ColumnBounds& other) noexcept : packed_(other.packed_.load(std::memory_order_relaxed)) {}
        ColumnBounds& operator=(const ColumnBounds& other) noexcept {
            packed_.store(other.packed_.load(std::memory_order_relaxed), std::memory_order_relaxed);
            return *this;
        }
        std::optional<std::pair<std::uint32_t, std::uint32_t>> get() const {
            const std::uint64_t p = packed_.load(std::memory_order_relaxed);
            if ((p & kKnown) == 0) return std::nullopt;
            return std::pair{static_cast<std::uint32_t>(p >> 32) & 0xFFFF, static_cast<std::uint32_t>(p) & 0xFFFF};
        }
        void set(std::uint32_t first, std::uint32_t last) const {
            packed_.store(kKnown | std::uint64_t{first} << 32 | last, std::memory_order_relaxed);
        }
        // A cell stored in `col`: known bounds widen to it.
        void add(std::uint32_t col) {
            if (const auto b = get()) set(std::min(b->first, col), std::max(b->second, col));
        }
        void forget() { packed_.store(0, std::memory_order_relaxed); }

    private:
        static constexpr std::uint64_t kKnown = std::uint64_t{1} << 63;
        mutable std::atomic<std::uint64_t> packed_{0};
    };

    std::vector<Slot> bands_;  // ascending band index
    std::uint64_t len_ = 0;
    ColumnBounds column_bounds_;
};

// What a store held over some rows, kept to tell later whether any of their
// cells changed without looking inside: a band is never written while
// another holder shares it (it is copied first), so while the snapshot holds
// the bands, the store holding the very same ones at the same places holds
// the same cells there. A band rewritten to equal cells counts as changed.
class CellStore::RowsSnapshot {
public:
    RowsSnapshot() = default;
    // The store holds the very bands taken over the rows, and no others.
    bool unchanged_in(const CellStore& store) const;

private:
    friend class CellStore;
    std::uint32_t first_band_ = 1;
    std::uint32_t last_band_ = 0;  // first > last: no rows taken
    std::vector<Slot> bands_;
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
// lower_col past a row's first two cells.
const RowEntry* lower_col_after_two(const BandRow& row, std::uint32_t col);
// The first cell of the row whose column is not below `col`. A row or range
// walk mostly asks for a row's first or second column (a key line of a
// sort, a list's first columns): those are found inline, without a call.
inline const RowEntry* lower_col(const BandRow& row, std::uint32_t col) {
    const RowEntry* const e = row.cells.data();
    const std::size_t size = row.cells.size();
    if (size == 0 || e[0].col >= col) return e;
    if (size == 1 || e[1].col >= col) return e + 1;
    return lower_col_after_two(row, col);
}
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

template <bool ValuesOnly, class Place, class Fn>
void CellStore::modify_sorted_at(std::size_t count, Place&& place, Fn&& fn) {
    const auto hand_over = [&](std::size_t i, RowEntry& e) {
        if constexpr (ValuesOnly) fn(i, e.value);
        else fn(i, static_cast<Cell&>(e));
    };
    constexpr std::ptrdiff_t kRowsAhead = 4;
    Band* band = nullptr;
    std::uint32_t band_index = 0;
    BandRow* row = nullptr;       // the row of the last place found, its
    RowEntry* base = nullptr;     // cells (made its own), and
    RowEntry* next = nullptr;     // the entry after that place
    for (std::size_t i = 0; i < count; ++i) {
        const auto [at, hint] = place(i);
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
            // The next places are likely in the rows after this one: their
            // cells are asked for ahead of the copy that makes them this
            // store's own (a shared row is copied from an older store, long
            // out of the cache).
            if (band->rows.end() - r > kRowsAhead) prefetch_around(r[kRowsAhead].cells.data(), 0, 3);
            if (band->rows.end() - r > kRowsAhead / 2) r[kRowsAhead / 2].cells.prefetch_counts(ValuesOnly);
            base = ValuesOnly ? row->cells.values_writable() : row->cells.writable();
            next = base;
        }
        RowEntry* const end = base + row->cells.size();
        if (hint < row->cells.size() && base[hint].col == at.col) {
            next = base + hint + 1;
            hand_over(i, base[hint]);
            continue;
        }
        // A place out of order is looked for from the row's start.
        if (next != base && (next - 1)->col >= at.col) next = base;
        RowEntry* e = detail::gallop_col(next, end, at.col);
        if (e == end || e->col != at.col) {
            next = e;
            continue;
        }
        next = e + 1;
        hand_over(i, *e);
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

template <class Fn>
void CellStore::for_each_from_row_ends(const RangeRef& range, Fn&& fn) const {
    const std::uint32_t first_band = range.start.row >> kBandShift;
    const std::uint32_t last_band = range.end.row >> kBandShift;
    const auto it = std::lower_bound(bands_.begin(), bands_.end(), first_band,
                                     [](const Slot& slot, std::uint32_t index) { return slot.index < index; });
    for (auto band = it; band != bands_.end() && band->index <= last_band; ++band) {
        for (const BandRow& r : band->band->rows) {
            if (r.row < range.start.row) continue;
            if (r.row > range.end.row) break;
            // Most rows end inside the range: their last cell is the start,
            // and the cells before it are read only as far as they are walked.
            const RowEntry* const begin = r.cells.begin();
            const RowEntry* e = r.cells.back().col <= range.end.col ? r.cells.end() : detail::lower_col(r, range.end.col + 1);
            while (e != begin && (e - 1)->col >= range.start.col) {
                --e;
                if (!detail::visit_continue(fn, r.row, e->col, static_cast<const Cell&>(*e))) break;
            }
        }
    }
}

template <class Fn>
void CellStore::for_each_formula(Fn&& fn) const {
    for (const Slot& slot : bands_) {
        for (const BandRow& r : slot.band->rows) {
            const RowEntry* const end = r.cells.end();
            const RowEntry* const begin = r.cells.begin();
            for (const RowEntry* e = begin; e != end; ++e) {
                if (e->formula == nullptr) continue;
                if constexpr (std::is_invocable_v<Fn&, std::uint32_t, std::uint32_t, std::uint32_t, const Cell&>) {
                    if (!detail::visit_continue(fn, r.row, e->col, static_cast<std::uint32_t>(e - begin),
                                                static_cast<const Cell&>(*e)))
                        return;
                } else {
                    if (!detail::visit_continue(fn, r.row, e->col, static_cast<const Cell&>(*e))) return;
                }
            }
        }
    }
}

}  // namespace kg::sheet
