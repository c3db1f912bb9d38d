/*
 * Turns call arguments into checked arrays, integers and sizes, and turns computed cells back into
 * one result value. The readers return either a value or a CellError, which the calling function
 * hands on as its result, so the first bad argument decides the outcome. Dimensions are checked
 * before memory is reserved or a double is cast. Arrays with a tail store only a block plus one
 * fill value, and the tail helpers keep that form or write it out according to the result's size.
 * Row keys and sort comparisons work on single values and keep no state between calls.
 */
#include "components/functions/dynamic/dynamic_support.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "components/functions/util/unicode_text.h"

namespace kg::sheet::dynamic {

namespace {

// Below 2^53, so every whole number up to it is exact in a double and fits std::int64_t.
constexpr double kMaxIndexMagnitude = 1e15;
// expand() in slice.cpp states this limit and the next as literals, so the two places have to
// change together.
constexpr std::uint64_t kMaxSheetRows = 1'048'576;
constexpr std::uint64_t kMaxSheetCols = 16'384;

}  // namespace

ValueOr<Array> owned_array_arg(FunctionArgs args, std::size_t i) {
    if (i >= args.size()) return CellError::Value;
    const Value& value = args[i].value;
    if (value.is_error()) return value.as_error();
    Array out = *array_arg(value);
    if (out.rows == 0 || out.cols == 0) return Array{};  // no cells: an empty array, whatever its other size
    const std::uint64_t cells = out.rows * out.cols;
    // Unsigned multiplication wraps, and dividing back reveals it: 2^33 rows by 2^31 columns wraps
    // to 0 cells, and 0 / cols is not rows.
    if (out.cols != 0 && cells / out.cols != out.rows) return CellError::Num;
    // Completes a short data list with default values, since at() and array_rows index it without
    // a bounds check. The cell limit is tested first because the resize may allocate.
    if (out.data.size() != cells) {
        if (cells > kMaxArrayCells) return CellError::Num;
        out.data.resize(cells);
    }
    return out;
}

// Two layers keep the outcomes apart: the outer ValueOr carries an error, the inner optional says
// whether the argument was given.
ValueOr<std::optional<Array>> optional_array_arg(FunctionArgs args, std::size_t i) {
    if (!arg_given(args, i)) return std::optional<Array>();
    auto array = owned_array_arg(args, i);
    if (!array.ok()) return array.error();
    return std::optional<Array>(std::move(array.value()));
}

ValueOr<std::optional<std::int64_t>> optional_integer_arg(FunctionArgs args, std::size_t i) {
    if (!arg_given(args, i)) return std::optional<std::int64_t>();
    const auto x = number_arg(args, i);
    if (!x.ok()) return x.error();
    const double v = x.value();
    // Must come before the cast, which is undefined for a double outside the integer's range.
    if (!std::isfinite(v) || std::fabs(v) > kMaxIndexMagnitude) return CellError::Num;
    // 2.9 becomes 2 and -1.9 becomes -1; 0.5 becomes 0, which TAKE then answers with #CALC!.
    return std::optional<std::int64_t>(static_cast<std::int64_t>(std::trunc(v)));
}

ValueOr<std::vector<std::int64_t>> index_list_arg(const Value& value) {
    const SharedArray array = array_arg(value);
    std::vector<std::int64_t> out;
    // Bounded by the values really held, so a short data list gives a shorter result. A tail is
    // not read here; slice.cpp writes such arguments out first.
    const std::uint64_t cells = std::min<std::uint64_t>(array->rows * array->cols, array->data.size());
    out.reserve(cells);
    for (std::uint64_t k = 0; k < cells; ++k) {
        const auto x = value_to_number(array->data[k], DateSystem::D1900);
        if (!x.ok()) return x.error();
        const double v = x.value();
        if (!std::isfinite(v) || std::fabs(v) > kMaxIndexMagnitude) return CellError::Value;
        out.push_back(static_cast<std::int64_t>(std::trunc(v)));
    }
    return out;
}

ValueOr<ArrayDims> size_args(FunctionArgs args) {
    double sizes[2] = {1, 1};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!arg_given(args, i)) continue;
        const auto x = number_arg(args, i);
        if (!x.ok()) return x.error();
        const double raw = x.value();
        // Tested on the raw number, since truncation would turn it into 0 and so into #CALC!
        // instead.
        if (std::fpclassify(raw) == FP_SUBNORMAL) return CellError::Value;
        sizes[i] = std::trunc(raw);
        // The sign is judged after truncation: -0.5 becomes negative zero, which is not below 0
        // and ends as #CALC!, while -1 is #VALUE!.
        if (std::isnan(sizes[i]) || !std::isfinite(sizes[i]) || sizes[i] < 0) return CellError::Value;
    }
    // Waits until both sizes are read, so sizes 0 and -1 give #VALUE!, not #CALC!.
    if (sizes[0] == 0 || sizes[1] == 0) return CellError::Calc;
    if (sizes[0] > static_cast<double>(kMaxSheetRows) || sizes[1] > static_cast<double>(kMaxSheetCols) ||
        sizes[0] * sizes[1] > static_cast<double>(kMaxArrayCells))
        return CellError::Num;
    return ArrayDims{static_cast<std::uint64_t>(sizes[0]), static_cast<std::uint64_t>(sizes[1])};
}

ValueOr<bool> filter_flag(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Empty: return false;
        case ValueKind::Number: return value.as_number() != 0;
        case ValueKind::Bool: return value.as_bool();
        case ValueKind::Error: return value.as_error();
        case ValueKind::Text: return CellError::Value;
        case ValueKind::Array: return filter_flag(value_to_scalar(value));
    }
    return CellError::Value;
}

// Rows of 3, 1 and 2 values make a 3 x 3 array with three pads, two in the second row and one in
// the third.
Value rows_to_array(const RowList& rows, const Value& pad) {
    std::uint64_t width = 0;
    for (const auto& row : rows) width = std::max<std::uint64_t>(width, row.size());
    if (rows.empty() || width == 0) return Value::error(CellError::Calc);
    if (rows.size() * width > kMaxArrayCells) return Value::error(CellError::Num);
    std::vector<Value> cells;
    cells.reserve(rows.size() * width);
    for (const auto& row : rows) {
        cells.insert(cells.end(), row.begin(), row.end());
        for (std::size_t c = row.size(); c < width; ++c) cells.push_back(pad);
    }
    return array_result(rows.size(), width, std::move(cells));
}

RowList array_rows(const Array& array) {
    RowList rows(array.rows);
    for (std::uint64_t r = 0; r < array.rows; ++r) {
        const auto first = array.data.begin() + static_cast<std::ptrdiff_t>(r * array.cols);
        rows[r].assign(first, first + static_cast<std::ptrdiff_t>(array.cols));
    }
    return rows;
}

// Errors and scalars pass through unchanged, so callers can turn a result back without asking
// whether it failed.
Value transpose_value(const Value& value) {
    return value.is_array() ? Value::array(array_transpose(value.as_array())) : value;
}

bool cut_arg(FunctionArgs args, std::size_t i) {
    return i < args.size() && args[i].value.is_array() && array_has_tail(args[i].value.as_array());
}

bool cut_from(FunctionArgs args, std::size_t first) {
    for (std::size_t i = first; i < args.size(); ++i)
        if (cut_arg(args, i)) return true;
    return false;
}

Value tailed_result(Array block, std::uint64_t rows, std::uint64_t cols, const Value& fill) {
    if (rows == 0 || cols == 0 || block.rows == 0 || block.cols == 0) return Value::error(CellError::Calc);
    // Dividing avoids an overflowing product; rows is known to be nonzero here.
    if (cols > kMaxArrayCells / rows) return Value::error(CellError::Num);
    if (block.rows > rows || block.cols > cols || block.data.size() != block.rows * block.cols)
        return Value::error(CellError::Calc);
    block.tail = ArrayTail{};
    if (block.rows == rows && block.cols == cols) return Value::array(std::move(block));
    // Set before array_grown, which takes the added cells from the tail's fill. A block of 3 cells
    // in a result of 5 gets two fills and becomes plain; in a result of 100000 rows it stays 3
    // cells with a tail.
    block.tail = ArrayTail{rows, cols, fill};
    if (rows * cols > kMaxWrittenOutResultCells) return Value::array(std::move(block));
    Array full = array_grown(block, rows, cols);
    full.tail = ArrayTail{};
    return Value::array(std::move(full));
}

EvalArg arg_with_array(const EvalArg& arg, Array array) {
    EvalArg out = arg;
    // Has to look at the array before it is moved from below.
    if (!array_has_tail(array)) out.cut_blanks = 0;
    out.value = Value::array(std::move(array));
    return out;
}

std::vector<EvalArg> args_transposed(FunctionArgs args) {
    std::vector<EvalArg> turned(args.begin(), args.end());
    for (EvalArg& arg : turned)
        if (arg.value.is_array()) arg = arg_with_array(arg, array_transpose(arg.value.as_array()));
    return turned;
}

std::string row_key(std::span<const Value> values) {
    std::string key;
    for (const Value& original : values) {
        const Value value = original.is_array() ? value_to_scalar(original) : original;
        switch (value.kind()) {
            case ValueKind::Number: {
                // Folds negative zero into zero, which to_chars would otherwise write as "-0".
                const double x = value.as_number() == 0 ? 0.0 : value.as_number();
                char buf[32];
                // Writes the shortest text that reads back as the same double, so different
                // numbers get different keys; it fits the 32 bytes.
                const auto r = std::to_chars(buf, buf + sizeof buf, x);
                key += 'n';
                key.append(buf, r.ptr);
                break;
            }
            case ValueKind::Text: {
                key += 't';
                for (const char32_t cp : unicode::lower_code_points(value.as_text())) append_utf8(key, cp);
                break;
            }
            case ValueKind::Bool: key += value.as_bool() ? "btrue" : "bfalse"; break;
            case ValueKind::Error: key += 'x' + std::to_string(cell_error_order(value.as_error())); break;
            case ValueKind::Empty:
            case ValueKind::Array: key += 'e'; break;
        }
        // Ends each value, so that "ab","c" and "a","bc" give different keys.
        key += '\x01';
    }
    return key;
}

Ordering compare_sort_key(const Value& a, const Value& b, int direction) {
    const Ordering o = compare_values_sorted(a, b);
    // Returning the order unreversed for Empty is what keeps it last in a descending sort;
    // direction 0 counts as ascending.
    if (o == Ordering::Equal || direction >= 0 || a.is_empty() || b.is_empty()) return o;
    return o == Ordering::Less ? Ordering::Greater : Ordering::Less;
}

// The first key that differs decides. Keys without a direction are ascending, and keys past the
// shorter list are ignored.
Ordering compare_sort_keys(std::span<const Value> a, std::span<const Value> b, std::span<const int> directions) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const Ordering o = compare_sort_key(a[i], b[i], i < directions.size() ? directions[i] : 1);
        if (o != Ordering::Equal) return o;
    }
    return Ordering::Equal;
}

Array sort_rows(const Array& array, const std::vector<std::vector<Value>>& keys, const std::vector<int>& directions) {
    // Sorts row numbers instead of rows, so keys[k][x] keeps meaning original row x throughout.
    // Keys 2, 1, 2 give the order 1, 0, 2. Each key list needs a value for every row.
    std::vector<std::size_t> order(array.rows);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const Ordering o = compare_sort_key(keys[k][x], keys[k][y], k < directions.size() ? directions[k] : 1);
            if (o != Ordering::Equal) return o == Ordering::Less;
        }
        // Equal rows must compare as not less, as std::stable_sort requires; they then keep their
        // original order.
        return false;
    });
    Array out;
    out.rows = array.rows;
    out.cols = array.cols;
    out.data.reserve(array.data.size());
    for (const std::size_t r : order)
        for (std::uint64_t c = 0; c < array.cols; ++c) out.data.push_back(at(array, r, c));
    return out;
}

}  // namespace kg::sheet::dynamic
