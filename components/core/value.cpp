// Value construction, error literals, coercions and arrays.
#include "components/core/value.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "components/core/cell_input.h"

namespace kg::sheet {

namespace {

// Indexed by the numeric value of CellError, like the two arrays below. All three must keep the
// enum's order, or codes, texts and order numbers drift apart.
constexpr std::array<std::string_view, kCellErrorCount> kErrorLiterals = {
    "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!",
    "#N/A", "#GETTING_DATA", "#SPILL!", "#CALC!", "#CIRC!",
};
// Order numbers run 1 to 9 and then jump to 14 and 15, so they cannot be computed from the index.
constexpr std::array<int, kCellErrorCount> kErrorOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15};
constexpr std::array<CellError, kCellErrorCount> kAllErrors = {
    CellError::Null, CellError::Div0, CellError::Value, CellError::Ref,
    CellError::Name, CellError::Num, CellError::NA, CellError::GettingData,
    CellError::Spill, CellError::Calc, CellError::Circ,
};

// One empty text for the whole program, created on first use; C++ makes that initialisation
// thread-safe.
const SharedText& empty_text() {
    static const SharedText kEmpty = make_shared_text();
    return kEmpty;
}

}  // namespace

// ---- Errors -------------------------------------------------------------------

std::string_view cell_error_text(CellError error) {
    auto i = static_cast<std::size_t>(error);
    // A code outside the table reads as #VALUE!, matching the order number 3 that cell_error_order
    // falls back to.
    return i < kErrorLiterals.size() ? kErrorLiterals[i] : "#VALUE!";
}

int cell_error_order(CellError error) {
    auto i = static_cast<std::size_t>(error);
    return i < kErrorOrder.size() ? kErrorOrder[i] : 3;
}

std::optional<CellError> parse_error_literal(std::string_view text) {
    // Rejects most ordinary text before the loop. The shortest literal, "#N/A", has 4 characters
    // and the longest, "#GETTING_DATA", has 13.
    if (text.size() < 4 || text.size() > 14 || text[0] != '#') return std::nullopt;
    for (std::size_t i = 0; i < kErrorLiterals.size(); ++i) {
        if (ascii_iequals(text, kErrorLiterals[i])) return kAllErrors[i];
    }
    return std::nullopt;
}

// The span refers to a constant with static lifetime, so callers may keep it.
std::span<const CellError> all_cell_errors() { return kAllErrors; }

// ---- Value ----------------------------------------------------------------------

Value Value::text(std::string s) { return text(make_shared_text(std::move(s))); }

Value Value::text(SharedText s) {
    Value v(ValueKind::Text);
    // The handle's storage holds no live object yet, so it is constructed in place; assigning
    // would first release whatever the raw bytes seemed to hold. A null handle is swapped for the
    // shared empty text, which keeps a Text value from holding null.
    new (&v.pointer_.text) SharedText(s ? std::move(s) : empty_text());
    return v;
}

SharedArray make_shared_array(Array array) { return SharedArray::make(std::move(array)); }

Value Value::array(Array a) { return array(make_shared_array(std::move(a))); }

Value Value::array(SharedArray a) {
    Value v(ValueKind::Array);
    // As with text, the handle is constructed in place, and a null one becomes a fresh array
    // without cells.
    new (&v.pointer_.array) SharedArray(a ? std::move(a) : make_shared_array(Array{}));
    return v;
}

// Call this only when other holds text or an array and this Value has no live handle, because the
// old contents are not released. A kind other than Text is taken to be an array. kind_ is left for
// the caller to set.
void Value::copy_pointer(const Value& other) noexcept {
    if (other.kind_ == ValueKind::Text) new (&pointer_.text) SharedText(other.pointer_.text);
    else new (&pointer_.array) SharedArray(other.pointer_.array);
}

// Has the same preconditions as copy_pointer. The source keeps its kind and a moved-from handle,
// so it is still destroyed in the usual way.
void Value::move_pointer(Value& other) noexcept {
    if (other.kind_ == ValueKind::Text) new (&pointer_.text) SharedText(std::move(other.pointer_.text));
    else new (&pointer_.array) SharedArray(std::move(other.pointer_.array));
}

// Reads kind_ to choose the destructor, so it must run before kind_ changes. Afterwards the
// storage holds no object until a new handle or scalar is put there.
void Value::release_pointer() noexcept {
    if (kind_ == ValueKind::Text) pointer_.text.~SharedText();
    else pointer_.array.~SharedArray();
}

Value& Value::assign_slow(const Value& other) noexcept {
    // other may be an element of the array that this Value owns, as in holder =
    // holder.as_array().data[0]. The local copy keeps it alive while the array is released.
    Value copy(other);
    // std::move selects the rvalue overload below; without it the call would come back to this
    // one.
    return assign_slow(std::move(copy));
}

Value& Value::assign_slow(Value&& other) noexcept {
    // Takes the contents out before anything is released, since other may live inside this Value's
    // own array.
    Value taken(std::move(other));
    if (holds_pointer()) release_pointer();
    // Has to come after release_pointer, which still needs the old kind, and completes the switch
    // together with the storage set next.
    kind_ = taken.kind_;
    if (taken.holds_pointer()) move_pointer(taken);
    else scalar_ = taken.scalar_;
    return *this;
}

// ---- Coercions ------------------------------------------------------------------

ValueOr<double> value_to_number(const Value& value, DateSystem date_system) {
    switch (value.kind()) {
    case ValueKind::Empty: return 0.0;
    case ValueKind::Number: return value.as_number();
    case ValueKind::Text: {
        // Empty text does not parse and gives #VALUE!, whereas the Empty kind above gives 0.
        auto n = parse_cell_number_text(value.as_text(), date_system);
        if (!n) return CellError::Value;
        return *n;
    }
    case ValueKind::Bool: return value.as_bool() ? 1.0 : 0.0;
    case ValueKind::Error: return value.as_error();
    case ValueKind::Array: {
        const Array& a = value.as_array();
        if (a.data.empty()) return 0.0;
        // Recurses, so an array whose first element is again an array is followed down to the
        // first scalar.
        return value_to_number(a.data[0], date_system);
    }
    }
    // Each case above returns, so this is reached only by a kind outside those listed.
    return CellError::Value;
}

ValueOr<bool> value_to_bool(const Value& value) {
    switch (value.kind()) {
    case ValueKind::Empty: return false;
    case ValueKind::Number: return value.as_number() != 0.0;  // NaN is true
    case ValueKind::Text:
        // The text must match in full apart from case: " TRUE" and "1" both give #VALUE!.
        if (ascii_iequals(value.as_text(), "TRUE")) return true;
        if (ascii_iequals(value.as_text(), "FALSE")) return false;
        return CellError::Value;
    case ValueKind::Bool: return value.as_bool();
    case ValueKind::Error: return value.as_error();
    case ValueKind::Array: {
        const Array& a = value.as_array();
        if (a.data.empty()) return false;
        // An array stands for its first element, and an error there is passed on.
        return value_to_bool(a.data[0]);
    }
    }
    return CellError::Value;
}

ValueOr<std::string> value_to_text_or_error(const Value& value) {
    switch (value.kind()) {
    case ValueKind::Empty: return std::string();
    case ValueKind::Number: return format_number_general(value.as_number());
    // Returns a copy of the string, so the result does not depend on the Value staying alive.
    case ValueKind::Text: return value.as_text();
    case ValueKind::Bool: return std::string(value.as_bool() ? "TRUE" : "FALSE");
    case ValueKind::Error: return value.as_error();
    case ValueKind::Array: {
        const Array& a = value.as_array();
        if (a.data.empty()) return std::string();
        return value_to_text_or_error(a.data[0]);
    }
    }
    return CellError::Value;
}

std::string value_display_text(const Value& value) {
    // Handled first because the conversion below reports an error as a failure and would lose its
    // literal. An array whose first element is an error takes the other path and shows as empty
    // text.
    if (value.is_error()) return std::string(cell_error_text(value.as_error()));
    auto t = value_to_text_or_error(value);
    return t.ok() ? t.value() : std::string();
}

Value value_to_scalar(const Value& value) {
    if (!value.is_array()) return value;
    const Array& a = value.as_array();
    // Unwraps one level only: a first element that is itself an array is returned as an array.
    return a.data.empty() ? Value() : a.data[0];
}

// ---- Arrays -----------------------------------------------------------------------

Array array_from_scalar(Value value) {
    Array a{1, 1, {}};
    // Pushed rather than listed in the braces, since elements of an initializer list are const and
    // would be copied instead of moved.
    a.data.push_back(std::move(value));
    return a;
}

Array row_array_from_values(std::vector<Value> values) {
    // An array without cells cannot be shown, so an empty list becomes a single #CALC! cell.
    if (values.empty()) return array_from_scalar(Value::error(CellError::Calc));
    // Braced initialisers are evaluated from left to right, so the size is read before the vector
    // is moved away.
    Array a{1, values.size(), std::move(values)};
    return a;
}

Array column_array_from_values(std::vector<Value> values) {
    if (values.empty()) return array_from_scalar(Value::error(CellError::Calc));
    Array a{values.size(), 1, std::move(values)};
    return a;
}

Value array_get_broadcast(const Array& array, std::uint64_t row, std::uint64_t col) {
    // A single row or column repeats without end: in a 1 by 3 array, row 5, column 2 reads element
    // 2. Other positions outside the array give #N/A. A tail is not looked at here; array_get_grid
    // does that.
    std::uint64_t r = array.rows == 1 ? 0 : row;
    std::uint64_t c = array.cols == 1 ? 0 : col;
    if (r >= array.rows || c >= array.cols) return Value::error(CellError::NA);
    // r < rows and c < cols, so r * cols + c < rows * cols; guard the product
    // against wrap-around for absurd dimensions all the same.
    if (array.cols != 0 && r > (UINT64_MAX - c) / array.cols) return Value::error(CellError::NA);
    std::uint64_t i = r * array.cols + c;
    // The data may be shorter than the dimensions claim, and a missing element reads as #N/A.
    if (i >= array.data.size()) return Value::error(CellError::NA);
    return array.data[i];
}

Array array_transpose(const Array& array) {
    Array t{array.cols, array.rows, {}};
    // The element count comes from the source's data, never from the declared
    // dimensions alone: a short data list must not make us allocate wildly.
    if (array.rows != 0 && array.cols > SIZE_MAX / array.rows) return t;
    // Cannot wrap, as the check above has returned already in that case, with the swapped
    // dimensions and no data.
    std::uint64_t n = array.rows * array.cols;
    // For 2 by 3 with 5 elements, n stays 6 and one Empty is added. For a million by a million
    // with one element, n drops from 10^12 to 1.
    if (n > array.data.size()) {
        // Missing source elements become Empty, but only up to a sane size.
        if (n > array.data.size() + (std::uint64_t{1} << 24)) n = array.data.size();
    }
    t.data.reserve(n);
    // Both loops also stop at n elements, so huge declared dimensions cost no extra rounds.
    for (std::uint64_t i = 0; i < t.rows && t.data.size() < n; ++i) {
        for (std::uint64_t j = 0; j < t.cols && t.data.size() < n; ++j) {
            // Cell (i, j) of the result is (j, i) of the source. For a 2 by 3 source, result cell
            // (0, 1) reads element 1 * 3 + 0 = 3.
            std::uint64_t src = j * array.cols + i;
            t.data.push_back(src < array.data.size() ? array.data[src] : Value());
        }
    }
    // The tail turns with the block: its sides swap and bands of rows become bands of columns. The
    // band ends need no change, because they count the same lines as before.
    if (array_has_tail(array)) {
        t.tail = array.tail;
        std::swap(t.tail.rows, t.tail.cols);
        t.tail.bands_by_row = !array.tail.bands_by_row;
    }
    return t;
}

namespace {

// Bands end in ascending order, the last at the rectangle's side.
bool bands_well_formed(const ArrayTail& t) {
    if (t.bands.empty()) return true;
    std::uint64_t previous = 0;
    for (const TailBand& band : t.bands) {
        // Ends must rise strictly from above 0, so no band is empty and a binary search over them
        // works.
        if (band.end <= previous) return false;
        previous = band.end;
    }
    return previous == (t.bands_by_row ? t.rows : t.cols);
}

}  // namespace

bool array_has_tail(const Array& array) {
    const ArrayTail& t = array.tail;
    // The tail's rectangle includes the block and must cover it in both directions; an empty block
    // has no tail.
    if (array.rows == 0 || array.cols == 0 || t.rows < array.rows || t.cols < array.cols) return false;
    // A grid's sides stay far below 2^32, so the cell count never wraps.
    if (t.rows > UINT32_MAX || t.cols > UINT32_MAX) return false;
    // The rectangle must also extend past the block on at least one side, and the block must be
    // complete. When any condition fails, the helpers below treat the array as plain, whatever its
    // tail fields say.
    return (t.rows > array.rows || t.cols > array.cols) && array.data.size() == array.rows * array.cols &&
           bands_well_formed(t);
}

bool array_has_bands(const Array& array) { return !array.tail.bands.empty() && array_has_tail(array); }

// Gives the value for a position past the block without checking that it is past it; the caller
// does that. The reference points into the array and lasts no longer than it.
const Value& array_fill_at(const Array& array, std::uint64_t row, std::uint64_t col) {
    const ArrayTail& t = array.tail;
    if (t.bands.empty()) return t.fill;
    const std::uint64_t line = t.bands_by_row ? row : col;
    const auto band = std::upper_bound(t.bands.begin(), t.bands.end(), line,
                                       [](std::uint64_t i, const TailBand& b) { return i < b.end; });
    // A line past the last end takes the last band's fill, so the end iterator is not
    // dereferenced.
    return band == t.bands.end() ? t.bands.back().fill : band->fill;
}

// Joins neighbouring bands with equal fills: ends 3, 7, 10 with fills 1, 1, 2 become ends 7 and
// 10. The band ends are taken as given, and array_has_tail checks them later.
ArrayTail array_tail_from_bands(std::uint64_t rows, std::uint64_t cols, bool by_row, std::vector<TailBand> bands) {
    std::vector<TailBand> joined;
    for (TailBand& band : bands) {
        if (!joined.empty() && values_equal(joined.back().fill, band.fill)) {
            joined.back().end = band.end;
        } else {
            joined.push_back(std::move(band));
        }
    }
    // The fill is copied from the first band before joined is moved below. Without any band it is
    // Empty.
    ArrayTail tail{rows, cols, joined.empty() ? Value() : joined.front().fill};
    // One remaining band is the same as a plain fill, so the band list stays empty and
    // array_has_bands reports false.
    if (joined.size() > 1) {
        tail.bands = std::move(joined);
        tail.bands_by_row = by_row;
    }
    return tail;
}

std::uint64_t array_tail_cells(const Array& array) {
    if (!array_has_tail(array)) return 0;
    // Counts the cells outside the block: a 10 by 4 rectangle around a 3 by 2 block has 40 - 6 =
    // 34.
    return array.tail.rows * array.tail.cols - array.rows * array.cols;
}

std::pair<std::uint64_t, std::uint64_t> array_grid_shape(const Array& array) {
    if (array_has_tail(array)) return {array.tail.rows, array.tail.cols};
    return {array.rows, array.cols};
}

Value array_get_grid(const Array& array, std::uint64_t row, std::uint64_t col) {
    // The block takes precedence over the tail. Unlike array_get_broadcast, a single row or column
    // does not repeat, and a position outside both gives #N/A.
    if (row < array.rows && col < array.cols) {
        const std::uint64_t i = row * array.cols + col;
        return i < array.data.size() ? array.data[i] : Value::error(CellError::NA);
    }
    if (array_has_tail(array) && row < array.tail.rows && col < array.tail.cols) return array_fill_at(array, row, col);
    return Value::error(CellError::NA);
}

// Writes part of the tail out as real cells, so that the block reaches at least the requested size
// as far as the rectangle allows. An array without a tail, or with a block already large enough,
// comes back unchanged.
Array array_grown(const Array& array, std::uint64_t rows, std::uint64_t cols) {
    if (!array_has_tail(array) || (rows <= array.rows && cols <= array.cols)) return array;
    // max keeps the block from shrinking and min stops it at the rectangle. A 2 by 2 block in a 10
    // by 5 rectangle, asked for 4 by 9, becomes 4 by 5.
    rows = std::min(std::max(rows, array.rows), array.tail.rows);
    cols = std::min(std::max(cols, array.cols), array.tail.cols);
    Array out{rows, cols, {}};
    out.data.reserve(rows * cols);
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::uint64_t c = 0; c < cols; ++c) {
            // Old cells are found with the old width, array.cols, not the new one.
            out.data.push_back(r < array.rows && c < array.cols ? array.data[r * array.cols + c]
                                                                : array_fill_at(array, r, c));
        }
    }
    // Copied as it is, since the rectangle has not changed. If the block now fills it,
    // array_has_tail turns false by itself.
    out.tail = array.tail;
    return out;
}

namespace {

// An operand of a cell-by-cell operation as an area: an array with a tail
// stands for its tail's rectangle, any other array for itself, its block
// all of it.
struct CellwiseShape {
    // The grid sides are those of the full rectangle; rows and cols are those of the block held as
    // data.
    std::uint64_t grid_rows = 0, grid_cols = 0, rows = 0, cols = 0;
    // Points into the operand's array, so a shape must not outlive its operand. Null means a plain
    // array.
    const std::vector<TailBand>* bands = nullptr;
    bool bands_by_row = true;
};

std::optional<CellwiseShape> cellwise_shape(const Value& v) {
    if (!v.is_array()) return std::nullopt;
    const Array& a = v.as_array();
    if (array_has_tail(a)) return CellwiseShape{a.tail.rows, a.tail.cols, a.rows, a.cols, &a.tail.bands, a.tail.bands_by_row};
    return CellwiseShape{a.rows, a.cols, a.rows, a.cols, nullptr, true};
}

}  // namespace

// Describes a cell-by-cell result as a block to compute in full and bands past it that each need
// one value. Gives nullopt when no operand has a tail, a plain array is empty or incomplete, the
// result changes along both dimensions, or there would be too many bands.
std::optional<CellwiseBlock> cellwise_tail_block(std::span<const Value* const> operands) {
    std::optional<CellwiseBlock> block;
    std::vector<CellwiseShape> shapes;
    for (const Value* v : operands) {
        if (!v->is_array()) continue;
        const Array& a = v->as_array();
        // An engaged block also records that some operand has a tail.
        if (array_has_tail(a) && !block) block = CellwiseBlock{0, 0, 0, 0, true, {}};
        // A plain array of one cell repeats everywhere.
        if (!array_has_tail(a) && a.rows == 1 && a.cols == 1 && a.data.size() == 1) continue;
        if (!array_has_tail(a) && (a.rows == 0 || a.cols == 0 || a.data.size() != a.rows * a.cols)) return std::nullopt;
        shapes.push_back(*cellwise_shape(*v));
    }
    if (!block) return std::nullopt;
    for (const CellwiseShape& s : shapes) {
        // The grid is the largest extent in each direction, so a smaller area ends inside it.
        block->grid_rows = std::max(block->grid_rows, s.grid_rows);
        block->grid_cols = std::max(block->grid_cols, s.grid_cols);
    }
    // Which way the cells past the block change: along the rows where an
    // area ends short of the others' rows, has bands of rows, or is one
    // column stretched across the others' columns (its block's rows then
    // differ row by row); along the columns alike. Both ways is no tail.
    const auto short_of = [](std::uint64_t own, std::uint64_t side) { return own != 1 && own < side; };
    bool by_rows = false, by_cols = false;
    for (const CellwiseShape& s : shapes) {
        const bool banded = s.bands != nullptr && !s.bands->empty();
        by_rows = by_rows || short_of(s.grid_rows, block->grid_rows) || (s.grid_cols == 1 && block->grid_cols > 1) ||
                  (banded && s.bands_by_row);
        by_cols = by_cols || short_of(s.grid_cols, block->grid_cols) || (s.grid_rows == 1 && block->grid_rows > 1) ||
                  (banded && !s.bands_by_row);
    }
    // Bands can run in one direction only; crossed_tail_shape covers some of the cases refused
    // here.
    if (by_rows && by_cols) return std::nullopt;
    block->by_row = !by_cols;
    const std::uint64_t side = block->by_row ? block->grid_rows : block->grid_cols;
    const std::uint64_t side_across = block->by_row ? block->grid_cols : block->grid_rows;
    // The block the areas' blocks make, but for a stretched line's along the
    // bands: its band a line reads its cells there (a whole row read in
    // full, 16,384 cells, beside taller rows keeps their block's width).
    for (const CellwiseShape& s : shapes) {
        const bool stretched = (block->by_row ? s.grid_cols : s.grid_rows) == 1 && side_across > 1;
        if (!stretched || block->by_row) block->cols = std::max(block->cols, s.cols);
        if (!stretched || !block->by_row) block->rows = std::max(block->rows, s.rows);
    }
    block->rows = std::max<std::uint64_t>(block->rows, 1);
    block->cols = std::max<std::uint64_t>(block->cols, 1);
    std::vector<std::uint64_t>& ends = block->band_ends;
    // The last band ends at the grid's side, so the bands together cover all its lines.
    ends.push_back(side);
    for (const CellwiseShape& s : shapes) {
        const std::uint64_t own = block->by_row ? s.grid_rows : s.grid_cols;
        const std::uint64_t across = block->by_row ? s.grid_cols : s.grid_rows;
        const std::uint64_t held = block->by_row ? s.rows : s.cols;
        // Past its own end an area yields #N/A, so the result changes there. Areas of 10 and 6
        // rows give the ends 6 and 10.
        if (own != 1) ends.push_back(own);
        if (s.bands != nullptr)
            for (const TailBand& band : *s.bands) ends.push_back(band.end);
        // A stretched line's block reads anew on each of its lines.
        if (across == 1 && side_across > 1) {
            // Checked before the loop, so a long line cannot fill the list with ends that would be
            // refused anyway.
            if (held > kMaxCellwiseBands) return std::nullopt;
            // Each held line may carry a different value across the grid, so it becomes a band of
            // its own: a column holding 3 cells adds the ends 1, 2 and 3.
            for (std::uint64_t line = 1; line <= held; ++line) ends.push_back(line);
        }
    }
    // Sorted first, because std::unique drops only neighbouring duplicates and the bands must
    // ascend.
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    if (ends.size() > kMaxCellwiseBands) return std::nullopt;
    return block;
}

// Picks one cell past the block to stand for band i, or nullopt when the band lies wholly in the
// block or i is out of range. With a 3 by 2 block in a 10 by 4 grid, bands by row and a first band
// ending at 3, the cell is (0, 3). Were the block 4 wide, that band would have no such cell.
std::optional<std::pair<std::uint64_t, std::uint64_t>> cellwise_band_cell(const CellwiseBlock& block, std::size_t i) {
    if (i >= block.band_ends.size()) return std::nullopt;
    const std::uint64_t start = i == 0 ? 0 : block.band_ends[i - 1], end = block.band_ends[i];
    // Along the bands' dimension the band's first line past the block (its
    // first line when the block ends short across); across, the last line.
    const std::uint64_t held_along = block.by_row ? block.rows : block.cols;
    const std::uint64_t held_across = block.by_row ? block.cols : block.rows;
    const std::uint64_t across = block.by_row ? block.grid_cols : block.grid_rows;
    // When the block stops short across, even the band's first line has cells outside it.
    // Otherwise the line itself must lie past the block.
    const std::uint64_t line = held_across < across ? start : std::max(start, held_along);
    if (line >= end) return std::nullopt;
    return block.by_row ? std::pair{line, across - 1} : std::pair{across - 1, line};
}

Value cellwise_operand_at(const CellwiseBlock& block, const Array& array, std::uint64_t row, std::uint64_t col) {
    // A plain array repeats a single row or column and gives #N/A elsewhere outside its cells.
    if (!array_has_tail(array)) return array_get_broadcast(array, row, col);
    // An area one line across stretches over the others' lines.
    if (array.tail.rows == 1 && block.grid_rows > 1) row = 0;
    // Needed because array_get_grid does not repeat lines: column 3 of a one-column area would
    // otherwise be #N/A.
    if (array.tail.cols == 1 && block.grid_cols > 1) col = 0;
    return array_get_grid(array, row, col);
}

// Covers areas that end at different rows and different columns, which cellwise_tail_block
// refuses. The ends cut the grid into rectangles: areas of 10 by 4 and 6 by 8 give row ends 6, 10
// and column ends 4, 8.
std::optional<CrossedShape> crossed_tail_shape(std::span<const Value* const> operands) {
    CrossedShape shape;
    bool tail = false;
    std::vector<std::uint64_t>& rows = shape.row_ends;
    std::vector<std::uint64_t>& cols = shape.col_ends;
    for (const Value* v : operands) {
        if (!v->is_array()) continue;
        const Array& a = v->as_array();
        const bool has_tail = array_has_tail(a);
        // A plain single cell repeats everywhere and adds no end.
        if (!has_tail && a.rows == 1 && a.cols == 1 && a.data.size() == 1) continue;
        if (!has_tail && (a.rows == 0 || a.cols == 0 || a.data.size() != a.rows * a.cols)) return std::nullopt;
        // Inside a rectangle between ends each tail must have one fill, which a banded tail does
        // not.
        if (array_has_bands(a)) return std::nullopt;
        const auto [grid_rows, grid_cols] = array_grid_shape(a);
        // An area of one line would stretch over the others and vary along its length.
        if (grid_rows == 1 || grid_cols == 1) return std::nullopt;
        tail = tail || has_tail;
        shape.rows = std::max(shape.rows, a.rows);
        shape.cols = std::max(shape.cols, a.cols);
        shape.grid_rows = std::max(shape.grid_rows, grid_rows);
        shape.grid_cols = std::max(shape.grid_cols, grid_cols);
        rows.push_back(grid_rows);
        cols.push_back(grid_cols);
    }
    // Without a tail there is nothing to shorten, and the caller gets nullopt.
    if (!tail) return std::nullopt;
    for (std::vector<std::uint64_t>* ends : {&rows, &cols}) {
        std::sort(ends->begin(), ends->end());
        ends->erase(std::unique(ends->begin(), ends->end()), ends->end());
    }
    return shape;
}

// Treats the whole grid as the block, leaving nothing past it and no band ends. Scalars add
// nothing to its size.
CellwiseBlock cellwise_grid(std::span<const Value* const> operands) {
    CellwiseBlock grid;
    for (const Value* v : operands) {
        if (!v->is_array()) continue;
        const auto [rows, cols] = array_grid_shape(v->as_array());
        grid.grid_rows = std::max(grid.grid_rows, rows);
        grid.grid_cols = std::max(grid.grid_cols, cols);
    }
    grid.rows = grid.grid_rows;
    grid.cols = grid.grid_cols;
    return grid;
}

Value value_from_array(Array array) { return Value::array(std::move(array)); }

std::optional<Value> value_from_array(std::vector<Value> values, std::uint64_t rows, std::uint64_t cols) {
    // Without this check a wrapped product could match a short list by chance.
    if (rows != 0 && cols > UINT64_MAX / rows) return std::nullopt;
    // The count must fit exactly: 2 by 3 takes six values, and five give nullopt. An empty list
    // fits when either side is 0.
    if (values.size() != rows * cols) return std::nullopt;
    return Value::array(Array{rows, cols, std::move(values)});
}

std::optional<Value> clone_value_ref_opt(const Value* value) {
    // nullopt means that there was no value at all, which differs from a value of kind Empty.
    if (!value) return std::nullopt;
    return *value;
}

std::vector<Value> value_vec_repeat(const Value& value, std::size_t n) {
    // The copies of a text share one string, so a large n costs n Values but no further string
    // storage.
    return std::vector<Value>(n, value);
}

}  // namespace kg::sheet
