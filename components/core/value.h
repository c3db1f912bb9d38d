// Value: the one value type of the spreadsheet. What a cell stores, what a
// formula yields, what worksheet functions take and return. Cell errors are
// values too (`Error`), never exceptions.
//
// Copying a Value never copies text or array contents: both are immutable and
// shared through atomically counted pointers.
#pragma once

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/unicode_text.h"

#if defined(__GLIBC__) && __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define KG_VALUE_SINGLE_THREADED_KNOWN 1
#endif

namespace kg::sheet {

// The eleven error kinds. The enumerator value is the stored code; the order
// number used when two errors are compared is `cell_error_order`.
enum class CellError : std::uint8_t {
    Null = 0,         // #NULL!
    Div0 = 1,         // #DIV/0!
    Value = 2,        // #VALUE!
    Ref = 3,          // #REF!
    Name = 4,         // #NAME?
    Num = 5,          // #NUM!
    NA = 6,           // #N/A
    GettingData = 7,  // #GETTING_DATA
    Spill = 8,        // #SPILL!
    Calc = 9,         // #CALC!
    Circ = 10,        // #CIRC!
};
inline constexpr int kCellErrorCount = 11;

// "#DIV/0!" and so on.
std::string_view cell_error_text(CellError error);
// Rank used only when two errors compare: 1..9, then 14 (#CALC!), 15 (#CIRC!).
int cell_error_order(CellError error);
// Upper-cases ASCII letters and matches one of the eleven literals exactly
// (no trimming): "#n/a" is #N/A, " #N/A" is nothing.
std::optional<CellError> parse_error_literal(std::string_view text);
// Every error kind in code order, for tables and tests.
std::span<const CellError> all_cell_errors();

// Which date system a workbook counts in (serial 0 is 1900-01-00 or 1904-01-01).
enum class DateSystem : std::uint8_t { D1900, D1904 };

// Kind numbers are fixed: they are the variant order of stored workbooks.
enum class ValueKind : std::uint8_t { Empty = 0, Number = 1, Text = 2, Bool = 3, Error = 4, Array = 5 };

enum class Ordering : std::int8_t { Less = -1, Equal = 0, Greater = 1 };

// A shared, immutable object in one word, so that a value holding one is 16
// bytes: its count of uses and the object in one allocation (a counted
// record), no weak count or deleter. Counts are atomic: texts and arrays are
// shared across the open's workers and the window's threads as a
// std::shared_ptr is. Made by `make_shared_text` and `make_shared_array`.
template <class T>
class SharedConst {
public:
    SharedConst() noexcept = default;
    SharedConst(std::nullptr_t) noexcept {}  // a null pointer converts, as to std::shared_ptr
    SharedConst(const SharedConst& other) noexcept : record_(other.record_) {
        if (record_ != nullptr) add_use();
    }
    SharedConst(SharedConst&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
    SharedConst& operator=(const SharedConst& other) noexcept {
        SharedConst(other).swap(*this);
        return *this;
    }
    SharedConst& operator=(SharedConst&& other) noexcept {
        SharedConst(std::move(other)).swap(*this);
        return *this;
    }
    SharedConst& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~SharedConst() {
        if (record_ != nullptr && drop_use()) delete record_;
    }

    // The object's own constructor arguments; the count starts at one use.
    template <class... Args>
    static SharedConst make(Args&&... args) {
        SharedConst p;
        p.record_ = new Record{{1}, T(std::forward<Args>(args)...)};
        return p;
    }

    void reset() noexcept { SharedConst().swap(*this); }
    void swap(SharedConst& other) noexcept { std::swap(record_, other.record_); }

    const T* get() const noexcept { return record_ != nullptr ? &record_->object : nullptr; }
    const T& operator*() const noexcept { return record_->object; }
    const T* operator->() const noexcept { return &record_->object; }
    explicit operator bool() const noexcept { return record_ != nullptr; }
    // The uses of the object; 0 for none.
    long use_count() const noexcept {
        return record_ != nullptr ? static_cast<long>(record_->uses.load(std::memory_order_relaxed)) : 0;
    }

    friend bool operator==(const SharedConst& a, const SharedConst& b) noexcept { return a.record_ == b.record_; }
    friend bool operator==(const SharedConst& a, std::nullptr_t) noexcept { return a.record_ == nullptr; }

private:
    struct Record {
        std::atomic<std::uint64_t> uses;
        const T object;
    };
    // While the process has started no thread, a count needs no locked
    // instruction (as std::shared_ptr's does not); the flag is cleared
    // before the first thread starts, so no count is ever shared unlocked.
    static bool single_threaded() noexcept {
#ifdef KG_VALUE_SINGLE_THREADED_KNOWN
        return __libc_single_threaded != 0;
#else
        return false;
#endif
    }
    void add_use() const noexcept {
        if (single_threaded()) record_->uses.store(record_->uses.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        else record_->uses.fetch_add(1, std::memory_order_relaxed);
    }
    // True when the last use went.
    bool drop_use() const noexcept {
        if (single_threaded()) {
            const std::uint64_t uses = record_->uses.load(std::memory_order_relaxed);
            record_->uses.store(uses - 1, std::memory_order_relaxed);
            return uses == 1;
        }
        return record_->uses.fetch_sub(1, std::memory_order_acq_rel) == 1;
    }

    Record* record_ = nullptr;
};

struct Array;
using SharedText = SharedConst<std::string>;
using SharedArray = SharedConst<Array>;

// A text or array shared from here on.
inline SharedText make_shared_text(std::string text = {}) { return SharedText::make(std::move(text)); }
SharedArray make_shared_array(Array array);

class Value {
public:
    Value() noexcept { scalar_.number = 0; }  // Empty

    static Value number(double x) {
        Value v(ValueKind::Number);
        v.scalar_.number = x;
        return v;
    }
    static Value text(std::string s);
    static Value text(SharedText s);  // shares s; a null pointer gives ""
    static Value boolean(bool b) {
        Value v(ValueKind::Bool);
        v.scalar_.boolean = b;
        return v;
    }
    static Value error(CellError e) {
        Value v(ValueKind::Error);
        v.scalar_.error = e;
        return v;
    }
    static Value array(Array a);
    static Value array(SharedArray a);  // shares a; a null pointer gives a 0 x 0 array

    // Copies and moves of the scalar kinds copy their bytes; only a text or
    // an array touches its shared pointer. A moved-from text or array keeps
    // its kind with a null pointer, as it would in a variant.
    Value(const Value& other) noexcept : kind_(other.kind_) {
        if (other.holds_pointer()) copy_pointer(other);
        else scalar_ = other.scalar_;
    }
    Value(Value&& other) noexcept : kind_(other.kind_) {
        if (other.holds_pointer()) move_pointer(other);
        else scalar_ = other.scalar_;
    }
    Value& operator=(const Value& other) noexcept {
        if (holds_pointer() || other.holds_pointer()) return assign_slow(other);
        kind_ = other.kind_;
        scalar_ = other.scalar_;
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (holds_pointer() || other.holds_pointer()) return assign_slow(std::move(other));
        kind_ = other.kind_;
        scalar_ = other.scalar_;
        return *this;
    }
    ~Value() {
        if (holds_pointer()) release_pointer();
    }

    ValueKind kind() const { return kind_; }
    bool is_empty() const { return kind() == ValueKind::Empty; }
    bool is_number() const { return kind() == ValueKind::Number; }
    bool is_text() const { return kind() == ValueKind::Text; }
    bool is_bool() const { return kind() == ValueKind::Bool; }
    bool is_error() const { return kind() == ValueKind::Error; }
    bool is_array() const { return kind() == ValueKind::Array; }

    // Accessors; each asserts the kind.
    double as_number() const {
        assert(is_number());
        return scalar_.number;
    }
    const std::string& as_text() const {
        assert(is_text());
        return *pointer_.text;
    }
    bool as_bool() const {
        assert(is_bool());
        return scalar_.boolean;
    }
    CellError as_error() const {
        assert(is_error());
        return scalar_.error;
    }
    const Array& as_array() const {
        assert(is_array());
        return *pointer_.array;
    }
    const SharedText& shared_text() const {
        assert(is_text());
        return pointer_.text;
    }
    const SharedArray& shared_array() const {
        assert(is_array());
        return pointer_.array;
    }

private:
    explicit Value(ValueKind kind) noexcept : kind_(kind) { scalar_.number = 0; }
    bool holds_pointer() const { return kind_ == ValueKind::Text || kind_ == ValueKind::Array; }
    // The pointer of a text or array `other`, into this value's storage
    // (holding no pointer); moved leaves `other`'s null.
    void copy_pointer(const Value& other) noexcept;
    void move_pointer(Value& other) noexcept;
    // Drops the pointer of a text or array.
    void release_pointer() noexcept;
    // Assignment where either side holds a pointer, through a copy: `other`
    // may live inside the array this value holds.
    Value& assign_slow(const Value& other) noexcept;
    Value& assign_slow(Value&& other) noexcept;

    // Empty, Number, Bool and Error: the scalar; Text and Array: the pointer.
    union Scalar {
        double number;
        bool boolean;
        CellError error;
    };
    union Pointer {
        Pointer() {}
        ~Pointer() {}
        SharedText text;
        SharedArray array;
    };
    union {
        Scalar scalar_;
        Pointer pointer_;
    };
    ValueKind kind_ = ValueKind::Empty;
};
static_assert(sizeof(Value) == 16, "a value is its scalar or pointer and its kind");

// What an array stands for past the block it holds. An area read only as
// far as its sheet's cells go (a whole column or row) keeps the size of the
// area here, every cell past the block being `fill`: Empty as read, and
// what an operator made of Empty after it (A:A="" gives TRUE). Zero rows:
// the array holds all it stands for.
//
// Areas of different heights (or widths) paired cell by cell differ past
// the block by line: inside every area the operation on their fills, past
// the shorter one's last row #N/A. Such a tail holds `bands`: successive
// stretches of rows (`bands_by_row`) or columns, each ending before `end`
// (ascending, the last at the rectangle's side), a cell past the block
// reading its stretch's fill; `fill` is then the first stretch's. No bands:
// `fill` stands for every cell past the block. Readers of `fill` alone that
// know nothing of bands see such an array written out first (see
// array_has_bands).
struct TailBand {
    std::uint64_t end = 0;
    Value fill;
};
struct ArrayTail {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    Value fill;
    std::vector<TailBand> bands;
    bool bands_by_row = true;

    ArrayTail() = default;
    ArrayTail(std::uint64_t r, std::uint64_t c, Value f) : rows(r), cols(c), fill(std::move(f)) {}
};

// A rectangle of values, row-major: element (r, c) is data[r * cols + c].
// Readers never trust that data holds exactly rows * cols elements. A
// reader that knows nothing of `tail` sees the block held, as it was read.
struct Array {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    std::vector<Value> data;
    ArrayTail tail;

    Array() = default;
    Array(std::uint64_t r, std::uint64_t c, std::vector<Value> values = {})
        : rows(r), cols(c), data(std::move(values)) {}
};

// A coercion's outcome: the converted value or the cell error it met.
template <class T>
class ValueOr {
public:
    ValueOr(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    ValueOr(CellError error) : v_(std::in_place_index<1>, error) {}
    bool ok() const { return v_.index() == 0; }
    const T& value() const { return std::get<0>(v_); }
    T& value() { return std::get<0>(v_); }
    CellError error() const { return std::get<1>(v_); }
    friend bool operator==(const ValueOr&, const ValueOr&) = default;

private:
    std::variant<T, CellError> v_;
};

// ---- Coercions --------------------------------------------------------------
// Empty 0, Bool 1/0, Text through the input recogniser (trimmed; "12%",
// "$1,200", "10:30" all read), Error passes through, Array its first element.
ValueOr<double> value_to_number(const Value& value, DateSystem date_system);
// Empty false, numbers true unless 0 (NaN is true), texts "TRUE"/"FALSE" in
// any ASCII case (no trimming), else #VALUE!.
ValueOr<bool> value_to_bool(const Value& value);
// Empty "", numbers in General text, TRUE/FALSE, errors pass through.
ValueOr<std::string> value_to_text_or_error(const Value& value);
// Never fails: errors show their literal; "" where the text coercion failed.
std::string value_display_text(const Value& value);
// An array's first element (Empty when it has none); other values themselves.
Value value_to_scalar(const Value& value);

// The General text of a number: 15 significant digits, plain notation for
// 1e-9 <= |x| < 1e15, else scientific ("1E+15", "9.99E-10"). Zero and
// non-finite numbers give "0".
std::string format_number_general(double x);

// ---- Order and equality -----------------------------------------------------
// Comparison of the evaluator, lookups and conditional formats: numbers <
// texts < truth values < errors < arrays; Empty compares as 0, "" or false.
Ordering compare_values(const Value& a, const Value& b);
// Sorting order: Empty after everything else; all errors are Equal.
Ordering compare_values_sorted(const Value& a, const Value& b);
// Case-insensitive text order by full Unicode lower-case mapping, code point
// by code point.
Ordering compare_text_ci(std::string_view a, std::string_view b);
// Number order where values within 1e-13 relative that agree in 15
// significant digits are Equal (0.1 + 0.2 equals 0.3). NaN pairs are Equal.
Ordering compare_numbers_tolerant(double a, double b);
// Exact equality: same kinds, numbers ==, texts byte-equal (case matters).
bool values_equal(const Value& a, const Value& b);
bool values_equal(std::span<const Value> a, std::span<const Value> b);

// ---- Arrays -------------------------------------------------------------------
Array array_from_scalar(Value value);
// 1 x n; an empty list gives 1 x 1 holding #CALC!.
Array row_array_from_values(std::vector<Value> values);
// n x 1; an empty list gives 1 x 1 holding #CALC!.
Array column_array_from_values(std::vector<Value> values);
// A single row or column repeats across the other dimension; outside the
// array (or past a short data list) the result is #N/A.
Value array_get_broadcast(const Array& array, std::uint64_t row, std::uint64_t col);
// Rows and columns exchanged; missing source elements become Empty. A tail
// (see ArrayTail) is exchanged with them: a whole column's block becomes a
// whole row's.
Array array_transpose(const Array& array);
// True when the array's tail stands for cells past its block: a block of
// every value it claims, inside a larger tail rectangle.
bool array_has_tail(const Array& array);
// The cells the tail stands for past the block (0 without a tail).
std::uint64_t array_tail_cells(const Array& array);
// True when the array's tail has bands: its cells past the block read more
// than one fill (see ArrayTail).
bool array_has_bands(const Array& array);
// The fill a cell (row, col) past the block reads: its band's, or the one
// fill (Empty without a tail).
const Value& array_fill_at(const Array& array, std::uint64_t row, std::uint64_t col);
// A tail from one fill per band (ends ascending, the last at the side along
// `by_row`'s dimension), neighbouring bands of one value joined: a single
// band left gives a tail of one fill.
ArrayTail array_tail_from_bands(std::uint64_t rows, std::uint64_t cols, bool by_row, std::vector<TailBand> bands);
// `f(Value&)` on the tail's fill and each band's: an operation of one value
// applied to every cell past the block.
template <class F>
void array_tail_map_fills(ArrayTail& tail, F f) {
    f(tail.fill);
    for (TailBand& band : tail.bands) f(band.fill);
}
// The rows and columns the array stands for: its tail's, or its own.
std::pair<std::uint64_t, std::uint64_t> array_grid_shape(const Array& array);
// Element (row, col) of the rectangle the array stands for: the block's
// value, the tail's fill past it, #N/A outside the rectangle.
Value array_get_grid(const Array& array, std::uint64_t row, std::uint64_t col);
// The block grown to rows x cols (inside the rectangle it stands for) with
// the tail's fill, the tail kept; an array without a tail is returned as
// it is.
Array array_grown(const Array& array, std::uint64_t rows, std::uint64_t cols);
// The block of a cell-by-cell result over operands of which some are arrays
// standing for a larger area (whole columns or rows, see ArrayTail): the
// largest block among them and the largest area they stand for, an area one
// line across stretching over the others' lines, an array without a tail
// standing for itself (a dimension other than 1 ending short reads #N/A
// past it). None unless an operand has a tail and the cells past the block
// change along one dimension at most. Past the block the result is then one
// value per band along that dimension: a band ends where an area or a band
// of one ends (past an area's end its cells read #N/A), and after each line
// of a stretched area's block (those lines read its cells), so that inside a
// band every operand reads one value. The operation runs once per band, at
// cellwise_band_cell.
inline constexpr std::size_t kMaxCellwiseBands = std::size_t{1} << 20;
struct CellwiseBlock {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    std::uint64_t grid_rows = 0;
    std::uint64_t grid_cols = 0;
    bool by_row = true;
    std::vector<std::uint64_t> band_ends;  // ascending, the last the grid's side
};
std::optional<CellwiseBlock> cellwise_tail_block(std::span<const Value* const> operands);
// A cell past the block inside band i of the result; none when the block
// covers the band.
std::optional<std::pair<std::uint64_t, std::uint64_t>> cellwise_band_cell(const CellwiseBlock& block, std::size_t i);
// The result's tail: `at(row, col)` (the operation at a cell, giving a
// Value) run once per band.
template <class At>
ArrayTail cellwise_tail(const CellwiseBlock& block, At at) {
    std::vector<TailBand> bands;
    bands.reserve(block.band_ends.size());
    for (std::size_t i = 0; i < block.band_ends.size(); ++i) {
        const auto cell = cellwise_band_cell(block, i);
        // A band the block covers has no cell past it: it joins the one before.
        Value fill = cell ? at(cell->first, cell->second) : bands.empty() ? Value() : bands.back().fill;
        bands.push_back(TailBand{block.band_ends[i], std::move(fill)});
    }
    return array_tail_from_bands(block.grid_rows, block.grid_cols, block.by_row, std::move(bands));
}
// Element (row, col) of a cell-by-cell operand over `block`: an array with a
// tail read over its area (array_get_grid), one line across stretching over
// the block's grid, any other array broadcast.
Value cellwise_operand_at(const CellwiseBlock& block, const Array& array, std::uint64_t row, std::uint64_t col);
// Operands of a cell-by-cell operation whose areas differ both ways (rows
// 1:3 beside columns A:B), where cellwise_tail_block finds no block: each
// an array with a tail and without bands, or a plain array, none one line
// across (a plain array of one cell repeats everywhere). Past the blocks
// every operand reads one value in each rectangle its area's end and the
// others' cut out of the grid: its fill inside its area, #N/A past it. The
// result keeps a block and a tail with bands when some block (the blocks'
// and at most the corners the areas' ends make) leaves cells past it that
// read one value per band of rows, or of columns (crossed_tail). The stretches
// of rows and of columns those rectangles span end at `row_ends` and
// `col_ends` (ascending, the last the grid's side).
struct CrossedShape {
    std::uint64_t rows = 0;  // the blocks' extent
    std::uint64_t cols = 0;
    std::uint64_t grid_rows = 0;
    std::uint64_t grid_cols = 0;
    std::vector<std::uint64_t> row_ends;
    std::vector<std::uint64_t> col_ends;
    // The rectangles, each read once by crossed_tail.
    std::uint64_t regions() const { return row_ends.size() * col_ends.size(); }
};
std::optional<CrossedShape> crossed_tail_shape(std::span<const Value* const> operands);
// The rectangle the operands of a cell-by-cell operation stand for
// together (the largest of their areas' rows and columns) as a block
// without a tail: cellwise_operand_at over it reads every cell of it, as
// over the operands written out.
CellwiseBlock cellwise_grid(std::span<const Value* const> operands);
// The block and the tail of a result over a crossed shape: the smallest
// block (of at most `max_cells` cells) past which `at(row, col)` (the
// operation at a cell, giving a Value), run once in each rectangle, gives
// one value per band; none when there is no such block.
struct CrossedTail {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    ArrayTail tail;
};
template <class At>
std::optional<CrossedTail> crossed_tail(const CrossedShape& shape, std::uint64_t max_cells, At at) {
    const std::vector<std::uint64_t>& rows = shape.row_ends;
    const std::vector<std::uint64_t>& cols = shape.col_ends;
    // The value of each rectangle past the blocks; none inside them.
    std::vector<std::optional<Value>> value(rows.size() * cols.size());
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const std::uint64_t r0 = j == 0 ? 0 : rows[j - 1];
        for (std::size_t k = 0; k < cols.size(); ++k) {
            const std::uint64_t c0 = k == 0 ? 0 : cols[k - 1];
            if (std::max(r0, shape.rows) < rows[j]) value[j * cols.size() + k] = at(std::max(r0, shape.rows), c0);
            else if (std::max(c0, shape.cols) < cols[k]) value[j * cols.size() + k] = at(r0, std::max(c0, shape.cols));
        }
    }
    // Bands along `ends` (the rectangles' stretches, split at the block's
    // side `held`); across, the stretches `across` from `beside` on (the
    // block's other side) beside the block, all of them past it. None when
    // a band reads two values.
    const auto bands_along = [&](const std::vector<std::uint64_t>& ends, const std::vector<std::uint64_t>& across,
                                 std::uint64_t held, std::uint64_t beside,
                                 bool by_row) -> std::optional<std::vector<TailBand>> {
        std::vector<TailBand> bands;
        std::vector<bool> read;  // whether the band has a cell past the block
        std::uint64_t start = 0;
        for (std::size_t j = 0; j < ends.size(); ++j) {
            for (const std::uint64_t end : {std::min(held, ends[j]), ends[j]}) {
                if (end <= start) continue;
                const std::uint64_t from = end <= held ? beside : 0;
                std::optional<Value> fill;
                for (std::size_t k = 0; k < across.size(); ++k) {
                    if (across[k] <= from) continue;
                    const std::optional<Value>& v = by_row ? value[j * cols.size() + k] : value[k * cols.size() + j];
                    if (!v) return std::nullopt;
                    if (fill && !values_equal(*fill, *v)) return std::nullopt;
                    fill = *v;
                }
                read.push_back(fill.has_value());
                bands.push_back(TailBand{end, fill ? std::move(*fill) : Value()});
                start = end;
            }
        }
        // A band no cell reads (beside a block as wide as the grid) joins
        // the band after it.
        for (std::size_t i = bands.size(); i-- > 1;)
            if (!read[i - 1]) bands[i - 1].fill = bands[i].fill;
        return bands;
    };
    std::vector<std::uint64_t> block_rows{shape.rows}, block_cols{shape.cols};
    for (const std::uint64_t e : rows)
        if (e > shape.rows) block_rows.push_back(e);
    for (const std::uint64_t e : cols)
        if (e > shape.cols) block_cols.push_back(e);
    std::optional<CrossedTail> best;
    for (const std::uint64_t br : block_rows) {
        for (const std::uint64_t bc : block_cols) {
            if (bc != 0 && br > max_cells / bc) continue;
            if (best && br * bc >= best->rows * best->cols) continue;
            for (const bool by_row : {true, false}) {
                std::optional<std::vector<TailBand>> bands =
                    by_row ? bands_along(rows, cols, br, bc, true) : bands_along(cols, rows, bc, br, false);
                if (!bands) continue;
                best = CrossedTail{br, bc, array_tail_from_bands(shape.grid_rows, shape.grid_cols, by_row, std::move(*bands))};
                break;
            }
        }
    }
    return best;
}
Value value_from_array(Array array);
// Row-major values with their dimensions; none when the count is not
// rows x cols (callers report #CALC!).
std::optional<Value> value_from_array(std::vector<Value> values, std::uint64_t rows, std::uint64_t cols);
// A copy of the value behind the pointer, or none when there is none.
std::optional<Value> clone_value_ref_opt(const Value* value);
std::vector<Value> value_vec_repeat(const Value& value, std::size_t n);

// ---- Text helpers shared by the value core ----------------------------------
// The ground floor's: Unicode white-space trimming and ASCII case, named here
// for the many spreadsheet callers that reach them through the value core.
using kg::ascii_iequals;
using kg::ascii_lower;
using kg::ascii_upper;
using kg::trim_unicode_space;

}  // namespace kg::sheet
