#include "components/model/workbook/cell_store.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace kg::sheet {

// ---------------------------------------------------------------- [SECTION] row blocks

void RowCells::release_block(Block* block) noexcept {
    static_assert(sizeof(Block) == 16, "an ordinary row block's header is two words");
    if (block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    Block* const source = source_of(block);
    RowEntry* const cells = entries(block);
    if (source == nullptr) {
        std::destroy_n(cells, block->size);
    } else {
        // The formula pointers hold no use: the source's uses are given back
        // with the source.
        for (std::uint32_t i = 0; i < block->size; ++i) std::destroy_at(&cells[i].value);
    }
    block->~Block();
    ::operator delete(block);
    if (source != nullptr) release_block(source);  // a source has no source of its own
}

std::size_t RowCells::block_bytes() const {
    if (block_ == nullptr) return 0;
    return sizeof(Block) + block_->cap * sizeof(RowEntry) + (block_->has_source != 0 ? sizeof(Block*) : 0);
}

void RowCells::release() noexcept {
    if (block_ == nullptr) return;
    release_block(block_);
    block_ = nullptr;
}

void RowCells::regrow(std::size_t cap) {
    const std::size_t n = size();
    cap = std::max(cap, n);
    void* raw = ::operator new(sizeof(Block) + cap * sizeof(RowEntry));
    Block* fresh = new (raw) Block;
    fresh->cap = static_cast<std::uint32_t>(cap);
    if (block_ != nullptr) {
        RowEntry* from = entries(block_);
        // A copy takes a use of each formula, also from a block that held
        // its formulas without one: the fresh block holds its own.
        if (!shared()) std::uninitialized_move_n(from, n, entries(fresh));
        else std::uninitialized_copy_n(static_cast<const RowEntry*>(from), n, entries(fresh));
    }
    fresh->size = static_cast<std::uint32_t>(n);
    release();
    block_ = fresh;
}

RowEntry* RowCells::values_writable() {
    if (block_ == nullptr) return nullptr;
    if (block_->refs.load(std::memory_order_acquire) == 1) return entries(block_);
    const Block* const from = block_;
    Block* const own_source = source_of(from);
    Block* const source = own_source != nullptr ? own_source : block_;
    const std::uint32_t n = from->size;
    // The entries, then the source's address (cap is n: the block never
    // grows in place, a write other than of values copies it).
    void* raw = ::operator new(sizeof(Block) + n * sizeof(RowEntry) + sizeof(Block*));
    Block* fresh = new (raw) Block;
    fresh->cap = n;
    source->refs.fetch_add(1, std::memory_order_relaxed);
    fresh->has_source = 1;
    std::memcpy(static_cast<char*>(raw) + sizeof(Block) + n * sizeof(RowEntry), &source, sizeof source);
    const RowEntry* const old = entries(from);
    RowEntry* const cells = entries(fresh);
    static_assert(sizeof(SharedFormula) == sizeof(void*));
    for (std::uint32_t i = 0; i < n; ++i) {
        RowEntry* const e = new (cells + i) RowEntry{Cell{old[i].value, nullptr, old[i].style}, old[i].col};
        // The pointer as the source holds it, without a use of its own (the
        // source's use keeps the formula): its bytes, not a copy.
        std::memcpy(static_cast<void*>(&e->formula), static_cast<const void*>(&old[i].formula), sizeof(SharedFormula));
    }
    fresh->size = n;
    release();
    block_ = fresh;
    return cells;
}

void RowCells::prefetch_counts(bool values_copy) const {
    if (block_ == nullptr) return;
    if (const Block* source = source_of(block_)) {
        prefetch_for_read(source);
        return;
    }
    if (values_copy) return;  // the count is this block's own, read with its cells
    for (const RowEntry& e : *this) {
        if (e.formula) prefetch_for_read(e.formula.count_hint());
    }
}

Band::~Band() {
    constexpr std::size_t kRowsAhead = 4;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + kRowsAhead < rows.size()) prefetch_around(rows[i + kRowsAhead].cells.data(), 1, 3);
        // A row whose block another copy holds gives back the block's use
        // alone: its formulas' counts are not walked.
        if (i + kRowsAhead / 2 < rows.size() && !rows[i + kRowsAhead / 2].cells.held_elsewhere())
            rows[i + kRowsAhead / 2].cells.prefetch_counts();
        rows[i].cells = RowCells();
    }
}

RowEntry* RowCells::writable() {
    if (block_ == nullptr) return nullptr;
    if (shared()) regrow(block_->size);
    return entries(block_);
}

void RowCells::reserve(std::size_t n) {
    if (n > capacity() || shared()) regrow(std::max(n, size()));
}

void RowCells::reserve_more(std::size_t more) {
    const std::size_t n = size();
    if (n + more > capacity()) regrow(std::max(n + more, n * 2));
    else if (shared()) regrow(capacity());
}

void RowCells::push_back(const RowEntry& e) {
    RowEntry copy = e;
    push_back(std::move(copy));
}

void RowCells::push_back(RowEntry&& e) {
    const std::size_t n = size();
    // A row's first block holds its one cell: a long column of one value
    // per row (a filled formula column) takes no room it does not use.
    if (n == capacity() || shared()) regrow(n == capacity() ? std::max<std::size_t>(1, n * 2) : capacity());
    new (entries(block_) + n) RowEntry(std::move(e));
    ++block_->size;
}

void RowCells::append(const RowEntry* first, const RowEntry* last) {
    const auto count = static_cast<std::size_t>(last - first);
    if (count == 0) return;
    const std::size_t n = size();
    if (n + count > capacity() || shared()) regrow(std::max(n + count, n == 0 ? count : n * 2));
    std::uninitialized_copy_n(first, count, entries(block_) + n);
    block_->size = static_cast<std::uint32_t>(n + count);
}

void RowCells::insert_at(std::size_t i, RowEntry&& e) {
    push_back(std::move(e));
    RowEntry* const base = entries(block_);
    std::rotate(base + i, base + size() - 1, base + size());
}

void RowCells::erase_range(std::size_t from, std::size_t to) {
    if (from >= to) return;
    RowEntry* const base = writable();
    const std::size_t n = size();
    std::move(base + to, base + n, base + from);
    std::destroy_n(base + (n - (to - from)), to - from);
    block_->size = static_cast<std::uint32_t>(n - (to - from));
}

namespace detail {

const BandRow* find_row(const Band& band, std::uint32_t row) {
    // A full band holds row r at r's place in the band: looked at first, so
    // a look-up in a filled block (a lookup's found row, scattered down its
    // column) reads one line of the band instead of a search's few.
    if (const std::size_t at = row & ((1u << kBandShift) - 1); at < band.rows.size() && band.rows[at].row == row) {
        return &band.rows[at];
    }
    auto it = std::lower_bound(band.rows.begin(), band.rows.end(), row,
                               [](const BandRow& r, std::uint32_t v) { return r.row < v; });
    return it != band.rows.end() && it->row == row ? &*it : nullptr;
}

const RowEntry* lower_col_after_two(const BandRow& row, std::uint32_t col) {
    // Most rows are short or are read from near their start: a few steps
    // forward before halving.
    const RowEntry* e = row.cells.data() + 2;
    const RowEntry* const end = row.cells.data() + row.cells.size();
    for (int step = 0; step < 4 && e != end; ++step, ++e) {
        if (e->col >= col) return e;
    }
    return std::lower_bound(e, end, col, [](const RowEntry& x, std::uint32_t v) { return x.col < v; });
}

RowEntry* gallop_col(RowEntry* from, RowEntry* end, std::uint32_t col) {
    std::size_t step = 1;
    RowEntry* lo = from;
    while (lo != end && lo->col < col) {
        const std::size_t room = static_cast<std::size_t>(end - lo);
        if (step >= room) return std::lower_bound(lo + 1, end, col, [](const RowEntry& e, std::uint32_t v) { return e.col < v; });
        if (lo[step].col >= col) {
            return std::lower_bound(lo + 1, lo + step + 1, col, [](const RowEntry& e, std::uint32_t v) { return e.col < v; });
        }
        lo += step;
        step *= 2;
    }
    return lo;
}

}  // namespace detail

namespace {

std::vector<BandRow>::iterator row_lower(Band& band, std::uint32_t row) {
    // Row r of a full band is at r's place in it (as find_row looks first).
    if (const std::size_t at = row & ((1u << kBandShift) - 1); at < band.rows.size() && band.rows[at].row == row) {
        return band.rows.begin() + static_cast<std::ptrdiff_t>(at);
    }
    return std::lower_bound(band.rows.begin(), band.rows.end(), row,
                            [](const BandRow& r, std::uint32_t v) { return r.row < v; });
}

// The index of the first cell of the row whose column is not below `col`.
std::size_t col_lower(const BandRow& row, std::uint32_t col) {
    // Rows fill left to right: check the end first.
    if (row.cells.empty() || row.cells.back().col < col) return row.cells.size();
    return static_cast<std::size_t>(std::lower_bound(row.cells.begin(), row.cells.end(), col,
                                                     [](const RowEntry& e, std::uint32_t v) { return e.col < v; }) -
                                    row.cells.begin());
}

// A shift farther than the sheet is long moves every cell off it, so larger
// distances change nothing and are cut here, keeping the sums below in range.
std::int64_t bounded_shift(std::int64_t n) {
    constexpr std::int64_t kFar = std::int64_t{kSheetRows} * 2;
    return std::clamp(n, -kFar, kFar);
}

bool in_sheet(std::int64_t row, std::int64_t col) {
    return row >= 0 && row <= kLastRow && col >= 0 && col <= kLastCol;
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] reading

const Band* CellStore::find_band(std::uint32_t band_index) const {
    // A sheet filled from its top holds band i at position i: looked at
    // first, so a look-up of a dense sheet's cell needs no search of the
    // bands (a filter or a lookup walking a million rows makes one each).
    if (band_index < bands_.size() && bands_[band_index].index == band_index) return bands_[band_index].band.get();
    auto it = std::lower_bound(bands_.begin(), bands_.end(), band_index,
                               [](const Slot& s, std::uint32_t v) { return s.index < v; });
    return it != bands_.end() && it->index == band_index ? it->band.get() : nullptr;
}

namespace {
// How many rows ahead of the row it reads an ordered reader asks for cells.
constexpr std::size_t kReaderRowsAhead = 4;
}  // namespace

const Cell* CellStore::OrderedReader::get(std::uint32_t row, std::uint32_t col, std::uint32_t index) {
    if (!has_row_ || row != row_) {
        has_row_ = true;
        row_ = row;
        begin_ = at_ = end_ = nullptr;
        const std::uint32_t index = row >> kBandShift;
        if (band_ == nullptr || index != band_index_) {
            band_ = store_.find_band(index);
            band_index_ = index;
            band_row_ = nullptr;
        }
        if (band_ != nullptr) {
            const BandRow* next = band_row_ != nullptr ? band_row_ + 1 : nullptr;
            const BandRow* r = next != nullptr && next != band_->rows.data() + band_->rows.size() && next->row == row
                                   ? next
                                   : detail::find_row(*band_, row);
            band_row_ = r;
            if (r != nullptr) {
                begin_ = at_ = r->cells.data();
                end_ = begin_ + r->cells.size();
                // Rows are mostly asked for one after another: the cells of
                // the band's rows a few ahead are asked for while this one
                // is read (each row's block lies apart, a cache miss each).
                const std::size_t ahead = static_cast<std::size_t>(r - band_->rows.data()) + kReaderRowsAhead;
                if (ahead < band_->rows.size()) prefetch_around(band_->rows[ahead].cells.data(), 0, 2);
            }
        }
    }
    if (index < static_cast<std::size_t>(end_ - begin_) && begin_[index].col == col) {
        at_ = begin_ + index;
        return at_;
    }
    if (at_ != begin_ && at_[-1].col >= col) at_ = begin_;  // asked out of order: from the start
    for (int step = 0; step < 8 && at_ != end_ && at_->col < col; ++step) ++at_;
    if (at_ != end_ && at_->col < col)
        at_ = std::lower_bound(at_, end_, col, [](const RowEntry& e, std::uint32_t v) { return e.col < v; });
    return at_ != end_ && at_->col == col ? at_ : nullptr;
}

const Cell* CellStore::get(std::uint32_t row, std::uint32_t col) const {
    const Band* band = find_band(row >> kBandShift);
    if (band == nullptr) return nullptr;
    const BandRow* r = detail::find_row(*band, row);
    if (r == nullptr) return nullptr;
    const RowEntry* e = detail::lower_col(*r, col);
    if (e == r->cells.data() + r->cells.size() || e->col != col) return nullptr;
    return e;
}

std::optional<RangeRef> CellStore::used_range() const {
    if (bands_.empty()) return std::nullopt;
    const std::uint32_t first_row = bands_.front().band->rows.front().row;
    const std::uint32_t last_row = bands_.back().band->rows.back().row;
    if (const auto cols = column_bounds_.get()) {
        return RangeRef{{std::min(first_row, last_row), cols->first}, {std::max(first_row, last_row), cols->second}};
    }
    std::uint32_t first_col = kLastCol, last_col = 0;
    // Each row's first and last cell lie in its own block: the blocks of the
    // rows ahead are asked for while one is read, the start (with the size)
    // 32 rows ahead and the last cell 16 ahead (a row takes a few
    // instructions here; a window asks for the used range every frame).
    constexpr std::size_t kRowsAhead = 16;
    for (const Slot& s : bands_) {
        const std::vector<BandRow>& rows = s.band->rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i + 2 * kRowsAhead < rows.size()) prefetch_for_read(rows[i + 2 * kRowsAhead].cells.data());
            if (i + kRowsAhead < rows.size()) prefetch_for_read(&rows[i + kRowsAhead].cells.back());
            first_col = std::min(first_col, rows[i].cells.front().col);
            last_col = std::max(last_col, rows[i].cells.back().col);
        }
    }
    column_bounds_.set(std::min(first_col, last_col), std::max(first_col, last_col));
    return RangeRef{{std::min(first_row, last_row), std::min(first_col, last_col)},
                    {std::max(first_row, last_row), std::max(first_col, last_col)}};
}

std::vector<CellRef> CellStore::changed_cells(const CellStore& a, const CellStore& b) {
    std::vector<CellRef> out;
    static const Band kNoBand;
    std::size_t i = 0, j = 0;
    // Both band lists are sorted: walk them together (a merge of the indexes).
    while (i < a.bands_.size() || j < b.bands_.size()) {
        const Band* ba = &kNoBand;
        const Band* bb = &kNoBand;
        if (j == b.bands_.size() || (i < a.bands_.size() && a.bands_[i].index < b.bands_[j].index)) {
            ba = a.bands_[i++].band.get();
        } else if (i == a.bands_.size() || b.bands_[j].index < a.bands_[i].index) {
            bb = b.bands_[j++].band.get();
        } else {
            ba = a.bands_[i++].band.get();
            bb = b.bands_[j++].band.get();
            if (ba == bb) continue;  // the very same band: nothing can differ
        }
        // Rows and cells are sorted: merge them. Differences and removals are
        // recorded in a's order, additions after them in b's order.
        std::vector<CellRef> added;
        auto ra = ba->rows.begin(), rb = bb->rows.begin();
        while (ra != ba->rows.end() || rb != bb->rows.end()) {
            if (rb == bb->rows.end() || (ra != ba->rows.end() && ra->row < rb->row)) {
                for (const RowEntry& e : ra->cells) out.push_back({ra->row, e.col});
                ++ra;
            } else if (ra == ba->rows.end() || rb->row < ra->row) {
                for (const RowEntry& e : rb->cells) added.push_back({rb->row, e.col});
                ++rb;
            } else if (ra->cells.data() == rb->cells.data()) {
                ++ra, ++rb;  // the very same cells
            } else {
                auto ca = ra->cells.begin(), cb = rb->cells.begin();
                while (ca != ra->cells.end() || cb != rb->cells.end()) {
                    if (cb == rb->cells.end() || (ca != ra->cells.end() && ca->col < cb->col)) {
                        out.push_back({ra->row, ca->col});
                        ++ca;
                    } else if (ca == ra->cells.end() || cb->col < ca->col) {
                        added.push_back({rb->row, cb->col});
                        ++cb;
                    } else {
                        if (!cells_equal(*ca, *cb)) out.push_back({ra->row, ca->col});
                        ++ca, ++cb;
                    }
                }
                ++ra, ++rb;
            }
        }
        out.insert(out.end(), added.begin(), added.end());
    }
    return out;
}

// ---------------------------------------------------------------- [SECTION] writing

Band& CellStore::band_for_write(std::uint32_t band_index) {
    auto it = bands_.end();
    if (!bands_.empty() && bands_.back().index < band_index) {
        it = bands_.end();  // filling downwards: append
    } else {
        it = std::lower_bound(bands_.begin(), bands_.end(), band_index,
                              [](const Slot& s, std::uint32_t v) { return s.index < v; });
    }
    if (it == bands_.end() || it->index != band_index) {
        it = bands_.insert(it, Slot{band_index, std::make_shared<Band>()});
        return *it->band;
    }
    // Copy on write: a band another store still holds is replaced by a copy.
    // The copy takes a use of each row's block, a locked add apiece that
    // waits for its line (the blocks lie apart): the lines are asked for
    // first, all together.
    if (it->band.use_count() > 1) {
        for (const BandRow& r : it->band->rows) r.cells.prefetch_use();
        it->band = std::make_shared<Band>(*it->band);
    }
    return *it->band;
}

Cell* CellStore::get_mut(std::uint32_t row, std::uint32_t col) {
    if (get(row, col) == nullptr) return nullptr;  // nothing is copied then
    Band& band = band_for_write(row >> kBandShift);
    auto r = row_lower(band, row);
    return r->cells.writable() + col_lower(*r, col);
}

namespace {

// Cells of one row inside the sheet, none empty, in strictly ascending columns.
bool one_row_ascending(std::span<const PlacedCell> cells) {
    const std::uint32_t row = cells.front().row;
    if (row > kLastRow) return false;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const PlacedCell& c = cells[k];
        if (c.row != row || c.col > kLastCol || c.cell.is_empty() || (k > 0 && c.col <= cells[k - 1].col)) return false;
    }
    return true;
}

}  // namespace

bool CellStore::append_row(std::span<PlacedCell> cells) {
    if (cells.empty()) return true;
    if (!one_row_ascending(cells)) return false;
    const std::uint32_t row = cells.front().row;
    // Looked at before any band is made or copied, so a refusal changes nothing.
    if (const Band* held = find_band(row >> kBandShift))
        if (const BandRow* r = detail::find_row(*held, row); r != nullptr && r->cells.back().col >= cells.front().col)
            return false;
    Band& band = band_for_write(row >> kBandShift);
    auto r = (!band.rows.empty() && band.rows.back().row < row) ? band.rows.end() : row_lower(band, row);
    if (r == band.rows.end() || r->row != row) r = band.rows.insert(r, BandRow{row, {}});
    r->cells.reserve_more(cells.size());
    for (PlacedCell& c : cells) {
        RowEntry entry;
        static_cast<Cell&>(entry) = std::move(c.cell);
        entry.col = c.col;
        r->cells.push_back(std::move(entry));
    }
    len_ += cells.size();
    column_bounds_.add(cells.front().col);
    column_bounds_.add(cells.back().col);
    return true;
}

bool CellStore::append_row(std::uint32_t row, RowCells&& cells) {
    if (cells.empty()) return true;
    if (row > kLastRow || cells.back().col > kLastCol || cells.front().col > cells.back().col) return false;
    if (const Band* held = find_band(row >> kBandShift))
        if (const BandRow* r = detail::find_row(*held, row); r != nullptr && r->cells.back().col >= cells.front().col)
            return false;
    const std::size_t n = cells.size();
    const std::uint32_t first = cells.front().col, last = cells.back().col;
    Band& band = band_for_write(row >> kBandShift);
    auto r = (!band.rows.empty() && band.rows.back().row < row) ? band.rows.end() : row_lower(band, row);
    if (r == band.rows.end() || r->row != row) {
        band.rows.insert(r, BandRow{row, std::move(cells)});
    } else {
        RowEntry* from = cells.writable();
        r->cells.reserve_more(n);
        for (std::size_t k = 0; k < n; ++k) r->cells.push_back(std::move(from[k]));
        cells = RowCells();
    }
    len_ += n;
    column_bounds_.add(first);
    column_bounds_.add(last);
    return true;
}

bool CellStore::merge_row(std::span<PlacedCell> cells) {
    if (cells.empty()) return true;
    if (!one_row_ascending(cells)) return false;
    const std::uint32_t row = cells.front().row;
    const auto entry_of = [](PlacedCell& c) {
        RowEntry entry;
        static_cast<Cell&>(entry) = std::move(c.cell);
        entry.col = c.col;
        return entry;
    };
    Band& band = band_for_write(row >> kBandShift);
    auto r = (!band.rows.empty() && band.rows.back().row < row) ? band.rows.end() : row_lower(band, row);
    if (r == band.rows.end() || r->row != row) r = band.rows.insert(r, BandRow{row, {}});
    const std::size_t held = r->cells.size();
    RowCells merged;
    merged.reserve(held + cells.size());
    RowEntry* old = held > 0 ? r->cells.writable() : nullptr;  // the row's own cells, moved from
    std::size_t i = 0;
    for (PlacedCell& c : cells) {
        for (; i < held && old[i].col < c.col; ++i) merged.push_back(std::move(old[i]));
        if (i < held && old[i].col == c.col)
            ++i;  // replaced
        else
            ++len_;
        merged.push_back(entry_of(c));
    }
    for (; i < held; ++i) merged.push_back(std::move(old[i]));
    r->cells = std::move(merged);
    column_bounds_.add(cells.front().col);
    column_bounds_.add(cells.back().col);
    return true;
}

void CellStore::set(std::uint32_t row, std::uint32_t col, Cell cell) {
    if (cell.is_empty()) {
        remove(row, col);
        return;
    }
    if (row > kLastRow || col > kLastCol) return;  // outside the sheet: nothing to hold
    Band& band = band_for_write(row >> kBandShift);
    auto r = (!band.rows.empty() && band.rows.back().row < row) ? band.rows.end() : row_lower(band, row);
    if (r == band.rows.end() || r->row != row) r = band.rows.insert(r, BandRow{row, {}});
    const std::size_t e = col_lower(*r, col);
    if (e != r->cells.size() && r->cells.data()[e].col == col) {
        static_cast<Cell&>(r->cells.writable()[e]) = std::move(cell);
        return;
    }
    RowEntry entry;
    static_cast<Cell&>(entry) = std::move(cell);
    entry.col = col;
    r->cells.insert_at(e, std::move(entry));
    ++len_;
    column_bounds_.add(col);
}

std::optional<Cell> CellStore::remove(std::uint32_t row, std::uint32_t col) {
    if (get(row, col) == nullptr) return std::nullopt;  // no band is copied
    column_bounds_.forget();
    const std::uint32_t band_index = row >> kBandShift;
    Band& band = band_for_write(band_index);
    auto r = row_lower(band, row);
    const std::size_t e = col_lower(*r, col);
    std::optional<Cell> out(std::move(static_cast<Cell&>(r->cells.writable()[e])));
    r->cells.erase_range(e, e + 1);
    if (r->cells.empty()) band.rows.erase(r);
    if (band.rows.empty()) {
        auto it = std::lower_bound(bands_.begin(), bands_.end(), band_index,
                                   [](const Slot& s, std::uint32_t v) { return s.index < v; });
        bands_.erase(it);
    }
    --len_;
    return out;
}

// Removes every cell of a normalised range in one pass per row, in row then
// column order. Bands that hold nothing inside the range are neither copied
// nor touched.
std::vector<PlacedCell> CellStore::extract(const RangeRef& range) {
    column_bounds_.forget();
    std::vector<PlacedCell> out;
    const std::uint32_t first_band = range.start.row >> kBandShift;
    const std::uint32_t last_band = range.end.row >> kBandShift;
    auto it = std::lower_bound(bands_.begin(), bands_.end(), first_band,
                               [](const Slot& s, std::uint32_t v) { return s.index < v; });
    while (it != bands_.end() && it->index <= last_band) {
        bool touches = false;
        for (const BandRow& r : it->band->rows) {
            if (r.row < range.start.row || r.row > range.end.row) continue;
            const RowEntry* e = detail::lower_col(r, range.start.col);
            if (e != r.cells.data() + r.cells.size() && e->col <= range.end.col) { touches = true; break; }
        }
        if (!touches) { ++it; continue; }
        if (it->band.use_count() > 1) {
            // Shared: copy the taken cells out and build the band's remainder,
            // rather than copying the whole band and then erasing from it.
            auto rest = std::make_shared<Band>();
            for (const BandRow& r : it->band->rows) {
                if (r.row < range.start.row || r.row > range.end.row) {
                    rest->rows.push_back(r);
                    continue;
                }
                const RowEntry* first = r.cells.data();
                const RowEntry* end = first + r.cells.size();
                const RowEntry* lo = detail::lower_col(r, range.start.col);
                const RowEntry* hi = lo;
                for (; hi != end && hi->col <= range.end.col; ++hi)
                    out.push_back(PlacedCell{r.row, hi->col, static_cast<const Cell&>(*hi)});
                if (lo == hi) {
                    rest->rows.push_back(r);  // nothing taken: the row stays shared
                    continue;
                }
                len_ -= static_cast<std::uint64_t>(hi - lo);
                if (lo == first && hi == end) continue;
                BandRow kept{r.row, {}};
                kept.cells.reserve(r.cells.size() - static_cast<std::size_t>(hi - lo));
                kept.cells.append(first, lo);
                kept.cells.append(hi, end);
                rest->rows.push_back(std::move(kept));
            }
            if (rest->rows.empty()) {
                it = bands_.erase(it);
            } else {
                it->band = std::move(rest);
                ++it;
            }
            continue;
        }
        Band& band = *it->band;
        for (BandRow& r : band.rows) {
            if (r.row < range.start.row || r.row > range.end.row) continue;
            const std::size_t lo = col_lower(r, range.start.col);
            std::size_t hi = lo;
            if (lo == r.cells.size() || r.cells.data()[lo].col > range.end.col) continue;  // nothing taken: not copied
            RowEntry* const cells = r.cells.writable();
            while (hi != r.cells.size() && cells[hi].col <= range.end.col) {
                out.push_back(PlacedCell{r.row, cells[hi].col, std::move(static_cast<Cell&>(cells[hi]))});
                ++hi;
            }
            len_ -= static_cast<std::uint64_t>(hi - lo);
            r.cells.erase_range(lo, hi);
        }
        std::erase_if(band.rows, [](const BandRow& r) { return r.cells.empty(); });
        if (band.rows.empty()) it = bands_.erase(it);
        else ++it;
    }
    return out;
}

std::vector<PlacedCell> CellStore::take_range(const RangeRef& range) { return extract(range); }

void CellStore::reinsert(std::vector<PlacedCell> cells, std::int64_t drow, std::int64_t dcol) {
    column_bounds_.forget();
    drow = bounded_shift(drow);
    dcol = bounded_shift(dcol);
    for (PlacedCell& p : cells) {
        const std::int64_t row = std::int64_t{p.row} + drow;
        const std::int64_t col = std::int64_t{p.col} + dcol;
        if (!in_sheet(row, col)) continue;  // pushed off the sheet: lost
        set(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), std::move(p.cell));
    }
}

// Whole rows move as rows: their cell vectors are moved (or, from a shared
// band, copied once) instead of cell by cell. The outcome is that of taking
// every cell at or below first_row out and setting it back n rows away.
void CellStore::shift_rows_from(std::uint32_t first_row, std::int64_t n) {
    column_bounds_.forget();
    n = bounded_shift(n);
    if (n == 0 || first_row > kLastRow) return;
    std::vector<BandRow> moving;
    auto it = std::lower_bound(bands_.begin(), bands_.end(), first_row >> kBandShift,
                               [](const Slot& s, std::uint32_t v) { return s.index < v; });
    while (it != bands_.end()) {
        std::vector<BandRow>& rows = it->band->rows;
        auto from = std::lower_bound(rows.begin(), rows.end(), first_row,
                                     [](const BandRow& r, std::uint32_t v) { return r.row < v; });
        if (from == rows.end()) {
            ++it;
            continue;
        }
        if (it->band.use_count() > 1) {
            moving.insert(moving.end(), from, rows.end());
            if (from == rows.begin()) {
                it = bands_.erase(it);
                continue;
            }
            auto rest = std::make_shared<Band>();
            rest->rows.assign(rows.begin(), from);
            it->band = std::move(rest);
            ++it;
            continue;
        }
        moving.insert(moving.end(), std::make_move_iterator(from), std::make_move_iterator(rows.end()));
        rows.erase(from, rows.end());
        if (rows.empty()) it = bands_.erase(it);
        else ++it;
    }
    for (const BandRow& r : moving) len_ -= r.cells.size();
    for (BandRow& r : moving) {
        const std::int64_t row = std::int64_t{r.row} + n;
        if (row < 0 || row > kLastRow) continue;  // pushed off the sheet: lost
        r.row = static_cast<std::uint32_t>(row);
        put_row(std::move(r));
    }
}

// Places a whole non-empty row; cells of a row already there are replaced
// where the columns meet and kept elsewhere.
void CellStore::put_row(BandRow row) {
    column_bounds_.forget();
    Band& band = band_for_write(row.row >> kBandShift);
    auto pos = (band.rows.empty() || band.rows.back().row < row.row) ? band.rows.end() : row_lower(band, row.row);
    if (pos == band.rows.end() || pos->row != row.row) {
        len_ += row.cells.size();
        band.rows.insert(pos, std::move(row));
        return;
    }
    RowEntry* const cells = row.cells.writable();
    for (std::size_t i = 0; i < row.cells.size(); ++i) set(row.row, cells[i].col, std::move(static_cast<Cell&>(cells[i])));
}

// Each row moves its cells at or right of first_col in place, merging them
// with the cells left of it where they meet (moved cells win).
void CellStore::shift_columns_from(std::uint32_t first_col, std::int64_t n) {
    column_bounds_.forget();
    n = bounded_shift(n);
    if (n == 0 || first_col > kLastCol) return;
    for (auto it = bands_.begin(); it != bands_.end();) {
        const bool touches = std::any_of(it->band->rows.begin(), it->band->rows.end(),
                                         [&](const BandRow& r) { return r.cells.back().col >= first_col; });
        if (!touches) {
            ++it;
            continue;
        }
        if (it->band.use_count() > 1) it->band = std::make_shared<Band>(*it->band);
        for (BandRow& r : it->band->rows) {
            const std::size_t split_at = col_lower(r, first_col);
            if (split_at == r.cells.size()) continue;
            RowEntry* const split = r.cells.writable() + split_at;
            RowEntry* const row_end = r.cells.writable() + r.cells.size();
            std::vector<RowEntry> moved;
            moved.reserve(static_cast<std::size_t>(row_end - split));
            for (auto e = split; e != row_end; ++e) {
                const std::int64_t col = std::int64_t{e->col} + n;
                if (col < 0 || col > kLastCol) {
                    --len_;  // pushed off the sheet: lost
                    continue;
                }
                e->col = static_cast<std::uint32_t>(col);
                moved.push_back(std::move(*e));
            }
            r.cells.erase_range(split_at, r.cells.size());
            if (n > 0 || moved.empty() || r.cells.empty() || r.cells.back().col < moved.front().col) {
                r.cells.reserve(r.cells.size() + moved.size());
                for (RowEntry& e : moved) r.cells.push_back(std::move(e));
                continue;
            }
            RowCells merged;
            merged.reserve(r.cells.size() + moved.size());
            RowEntry* a = r.cells.writable();
            RowEntry* const a_end = a + r.cells.size();
            auto b = moved.begin();
            while (a != a_end || b != moved.end()) {
                if (b == moved.end() || (a != a_end && a->col < b->col)) {
                    merged.push_back(std::move(*a++));
                } else {
                    if (a != a_end && a->col == b->col) {
                        ++a;  // replaced by the moved cell
                        --len_;
                    }
                    merged.push_back(std::move(*b++));
                }
            }
            r.cells = std::move(merged);
        }
        std::erase_if(it->band->rows, [](const BandRow& r) { return r.cells.empty(); });
        if (it->band->rows.empty()) it = bands_.erase(it);
        else ++it;
    }
}

void CellStore::shift_rows_in_columns(std::uint32_t col_a, std::uint32_t col_b, std::uint32_t first_row,
                                      std::int64_t n) {
    if (n == 0) return;
    const std::uint32_t r1 = std::min(first_row, kLastRow);
    const std::uint32_t r2 = first_row > kLastRow ? first_row : kLastRow;
    const std::uint32_t c1 = std::min({col_a, col_b, kLastCol});
    const std::uint32_t c2 = std::min(std::max(col_a, col_b), kLastCol);
    reinsert(extract(RangeRef{{r1, c1}, {r2, c2}}), n, 0);
}

void CellStore::shift_cols_in_rows(std::uint32_t row_a, std::uint32_t row_b, std::uint32_t first_col,
                                   std::int64_t n) {
    if (n == 0) return;
    const std::uint32_t c1 = std::min(first_col, kLastCol);
    const std::uint32_t c2 = first_col > kLastCol ? first_col : kLastCol;
    const std::uint32_t r1 = std::min({row_a, row_b, kLastRow});
    const std::uint32_t r2 = std::min(std::max(row_a, row_b), kLastRow);
    reinsert(extract(RangeRef{{r1, c1}, {r2, c2}}), 0, n);
}

void CellStore::permute_rows_calling(std::uint32_t first_row, std::uint32_t first_col, std::uint32_t last_col,
                                     std::span<const std::uint32_t> perm, void* callee,
                                     void (*call)(void*, std::uint32_t, std::uint32_t, std::uint32_t, Cell&)) {
    if (perm.empty()) return;
    column_bounds_.forget();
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
    // No member initialisers: the million sources are written once each, in
    // order, rather than cleared first and then written.
    struct Source {
        BandRow* row;
        bool movable;
        bool whole;            // every cell inside the columns, none with a formula
        const RowEntry* begin;
        const RowEntry* lo;    // the row's cells inside the columns: [lo, hi)
        const RowEntry* hi;
        const RowEntry* end;
    };
    std::unique_ptr<Source[]> rows(new Source[n]);
    std::vector<Source> outside;  // rows of the old bands outside the rows sorted
    std::uint64_t old_count = 0;
    std::size_t written = 0;  // rows[0 .. written) are set
    for (Slot& s : old) {
        const bool band_movable = s.band.use_count() == 1;
        for (BandRow& r : s.band->rows) {
            old_count += r.cells.size();
            const bool movable = band_movable && !r.cells.shared();
            if (r.row < first_row || r.row > last_row) {
                outside.push_back(Source{&r, movable, false, nullptr, nullptr, nullptr, nullptr});
                continue;
            }
            const std::size_t k = r.row - first_row;
            for (; written < k; ++written) rows[written] = Source{nullptr, false, false, nullptr, nullptr, nullptr, nullptr};
            Source& src = rows[k];
            src.row = &r;
            src.movable = movable;
            src.begin = r.cells.data();
            src.end = src.begin + r.cells.size();
            src.lo = detail::lower_col(r, first_col);
            src.hi = src.lo;
            bool formulas = false;
            for (; src.hi != src.end && src.hi->col <= last_col; ++src.hi) formulas = formulas || src.hi->formula != nullptr;
            src.whole = src.lo == src.begin && src.hi == src.end && !formulas;
            written = k + 1;
        }
    }
    for (; written < n; ++written) rows[written] = Source{nullptr, false, false, nullptr, nullptr, nullptr, nullptr};
    // Cells of movable rows are moved out; they belong to this store alone.
    const auto take_cell = [](const RowEntry& e, bool movable) -> RowEntry {
        if (movable) return std::move(const_cast<RowEntry&>(e));
        return e;
    };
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
    // Places that keep cells of their own outside the columns, one byte
    // each: looked up in destination order without touching the rows.
    std::vector<std::uint8_t> keeps_outside(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const Source& own = rows[k];
        keeps_outside[k] = own.row != nullptr && (own.lo != own.begin || own.hi != own.end);
    }
    const auto as_row = [&](std::size_t s) { return rows[s].whole && keeps_outside[dest_of[s]] == 0; };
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
    // The blocks of rows moving whole, taken in source order (their counts
    // touched in the order the blocks lie in memory), by destination.
    std::vector<RowCells> whole_rows(n);
    std::uint64_t whole_count = 0;
    for (std::size_t s = 0; s < n; ++s) {
        if (rows[s].row == nullptr || dest_of[s] == kNowhere || !moves_as_row[s]) continue;
        whole_count += static_cast<std::uint64_t>(rows[s].hi - rows[s].lo);
        whole_rows[dest_of[s]] = rows[s].movable ? std::move(rows[s].row->cells) : rows[s].row->cells;
    }
    std::vector<Slot> made;
    std::size_t next_outside = 0;
    std::uint64_t count = whole_count;  // rows moving whole are counted already
    const auto place_row = [&](BandRow&& row) {
        const std::uint32_t index = row.row >> kBandShift;
        if (made.empty() || made.back().index != index) {
            made.push_back(Slot{index, std::make_shared<Band>()});
            made.back().band->rows.reserve(std::size_t{1} << kBandShift);
        }
        made.back().band->rows.push_back(std::move(row));
    };
    const auto place = [&](BandRow&& row) {
        count += row.cells.size();
        place_row(std::move(row));
    };
    // A row outside the sorted ones keeps its block: moved or shared.
    const auto place_outside_before = [&](std::uint32_t row) {
        for (; next_outside < outside.size() && outside[next_outside].row->row < row; ++next_outside) {
            BandRow& o = *outside[next_outside].row;
            place(BandRow{o.row, outside[next_outside].movable ? std::move(o.cells) : o.cells});
        }
    };
    // The moving cells of a run of destination blocks at a time, at most
    // about kGroupCells of them (a few megabytes) unless one block holds
    // more: the sources are walked once per run, but the cells in flight are
    // never all of the sorted ones at once (a million cells are 40 MB). The
    // blocks of a run are then built in order as before.
    constexpr std::size_t kGroupCells = std::size_t{1} << 17;
    std::vector<Moving> moving;
    std::vector<std::size_t> bucket_fill(bucket_at.begin(), bucket_at.end() - 1);
    std::vector<std::size_t> local_at(block + 1);
    std::vector<std::size_t> order;
    for (std::size_t group_first = 0; group_first < block_count;) {
        std::size_t group_end = group_first + 1;
        while (group_end < block_count && bucket_at[group_end + 1] - bucket_at[group_first] <= kGroupCells) ++group_end;
        const std::size_t base = bucket_at[group_first];
        moving.clear();
        moving.resize(bucket_at[group_end] - base);
        for (std::size_t s = 0; s < n; ++s) {
            if (rows[s].row == nullptr || dest_of[s] == kNowhere || moves_as_row[s]) continue;
            const std::uint32_t k = dest_of[s];
            const std::size_t b = k / block;
            if (b < group_first || b >= group_end) continue;
            const Source src = rows[s];
            for (const RowEntry* e = src.lo; e != src.hi; ++e) {
                Moving& m = moving[bucket_fill[b]++ - base];
                m.to = k;
                m.cell = take_cell(*e, src.movable);
                if (m.cell.formula)
                    call(callee, first_row + static_cast<std::uint32_t>(s), first_row + k, m.cell.col, static_cast<Cell&>(m.cell));
            }
        }
        for (std::size_t b = group_first; b < group_end; ++b) {
            const std::size_t block_first = b * block;
            const std::size_t block_end = std::min(n, block_first + block);
            const std::size_t bucket_lo = bucket_at[b] - base;
            const std::size_t bucket_hi = bucket_at[b + 1] - base;
            // The bucket's cells by destination row, each row's in source column
            // order (a counting sort within the block).
            std::fill(local_at.begin(), local_at.end(), 0);
            for (std::size_t i = bucket_lo; i != bucket_hi; ++i) ++local_at[moving[i].to - block_first + 1];
            for (std::size_t k = 0; k < block; ++k) local_at[k + 1] += local_at[k];
            order.resize(bucket_hi - bucket_lo);
            {
                std::vector<std::size_t> row_fill(local_at.begin(), local_at.end() - 1);
                for (std::size_t i = bucket_lo; i != bucket_hi; ++i) order[row_fill[moving[i].to - block_first]++] = i;
            }
            for (std::size_t k = block_first; k < block_end; ++k) {
                const std::uint32_t to = first_row + static_cast<std::uint32_t>(k);
                place_outside_before(to);
                // Known by its handle alone: the block itself, far away in
                // memory, is not read here.
                if (whole_rows[k].data() != nullptr) {
                    place_row(BandRow{to, std::move(whole_rows[k])});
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
        group_first = group_end;
    }
    place_outside_before(kLastRow + 1);
    len_ = len_ - old_count + count;
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::make_move_iterator(made.begin()),
                  std::make_move_iterator(made.end()));
}

// ---------------------------------------------------------------- [SECTION] sharing

std::size_t CellStore::shared_band_count(const CellStore& other) const {
    std::size_t shared = 0, i = 0, j = 0;
    while (i < bands_.size() && j < other.bands_.size()) {
        if (bands_[i].index < other.bands_[j].index) ++i;
        else if (other.bands_[j].index < bands_[i].index) ++j;
        else {
            if (bands_[i].band == other.bands_[j].band) ++shared;
            ++i, ++j;
        }
    }
    return shared;
}

CellStore::RowsSnapshot CellStore::snapshot_rows(std::uint32_t first_row, std::uint32_t last_row) const {
    RowsSnapshot out;
    if (first_row > last_row) return out;
    out.first_band_ = first_row >> kBandShift;
    out.last_band_ = last_row >> kBandShift;
    const auto it = std::lower_bound(bands_.begin(), bands_.end(), out.first_band_,
                                     [](const Slot& s, std::uint32_t v) { return s.index < v; });
    for (auto band = it; band != bands_.end() && band->index <= out.last_band_; ++band) out.bands_.push_back(*band);
    return out;
}

bool CellStore::RowsSnapshot::unchanged_in(const CellStore& store) const {
    if (first_band_ > last_band_) return true;
    auto it = std::lower_bound(store.bands_.begin(), store.bands_.end(), first_band_,
                               [](const Slot& s, std::uint32_t v) { return s.index < v; });
    for (const Slot& kept : bands_) {
        if (it == store.bands_.end() || it->index != kept.index || it->band != kept.band) return false;
        ++it;
    }
    return it == store.bands_.end() || it->index > last_band_;
}

std::size_t CellStore::approx_band_bytes() const {
    std::size_t bytes = bands_.capacity() * sizeof(Slot);
    for (const Slot& s : bands_) {
        bytes += sizeof(Band) + s.band->rows.capacity() * sizeof(BandRow);
        for (const BandRow& r : s.band->rows) bytes += r.cells.capacity() * sizeof(RowEntry);
    }
    return bytes;
}

namespace {
// What the heap keeps beside each block it hands out (its size word), and
// what a formula's record costs beside the formula (its count of uses or
// its share of a block's header).
constexpr std::size_t kHeapOverhead = sizeof(std::size_t);
constexpr std::size_t kFormulaRecordBytes = sizeof(Formula) + sizeof(std::uint64_t);
}  // namespace

std::size_t CellStore::approx_bytes_not_in(const CellStore& newer) const {
    // The bands of each store that the other does not share, matched by
    // band index (a band holds absolute rows, so it is shared at one index).
    std::vector<const Band*> own, theirs;
    std::size_t i = 0, j = 0;
    while (i < bands_.size() || j < newer.bands_.size()) {
        if (j == newer.bands_.size() || (i < bands_.size() && bands_[i].index < newer.bands_[j].index)) {
            own.push_back(bands_[i++].band.get());
        } else if (i == bands_.size() || newer.bands_[j].index < bands_[i].index) {
            theirs.push_back(newer.bands_[j++].band.get());
        } else {
            if (bands_[i].band != newer.bands_[j].band) {
                own.push_back(bands_[i].band.get());
                theirs.push_back(newer.bands_[j].band.get());
            }
            ++i, ++j;
        }
    }
    std::size_t bytes = bands_.capacity() * sizeof(Slot);
    if (own.empty()) return bytes;
    // Blocks the newer version's rows hold that another row holds too: a
    // row moved (a sort, an insert) keeps its block at another place. A
    // block held once is that row's alone and cannot be one of ours.
    std::vector<const void*> shared_blocks;
    for (const Band* band : theirs) {
        for (const BandRow& r : band->rows)
            if (r.cells.held_elsewhere()) shared_blocks.push_back(r.cells.block_identity());
    }
    std::sort(shared_blocks.begin(), shared_blocks.end());
    for (const Band* band : own) {
        bytes += sizeof(Band) + 2 * kHeapOverhead + band->rows.capacity() * sizeof(BandRow);
        for (const BandRow& r : band->rows) {
            if (r.cells.held_elsewhere() &&
                std::binary_search(shared_blocks.begin(), shared_blocks.end(), r.cells.block_identity()))
                continue;
            bytes += r.cells.block_bytes() + kHeapOverhead;
            // The formulas the newer version holds in the same place are
            // shared (the rest of a row one cell of which was written);
            // moved or rewritten ones are this version's.
            const Band* newer_band = newer.find_band(r.row >> kBandShift);
            const BandRow* newer_row = newer_band != nullptr ? detail::find_row(*newer_band, r.row) : nullptr;
            const RowEntry* at = newer_row != nullptr ? newer_row->cells.begin() : nullptr;
            const RowEntry* const end = newer_row != nullptr ? newer_row->cells.end() : nullptr;
            for (const RowEntry& e : r.cells) {
                if (!e.formula) continue;
                while (at != end && at->col < e.col) ++at;
                if (at != end && at->col == e.col && at->formula == e.formula) continue;
                bytes += kFormulaRecordBytes;
            }
        }
    }
    return bytes;
}

}  // namespace kg::sheet
