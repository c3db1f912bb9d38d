// VSTACK, HSTACK, TOROW, TOCOL, WRAPROWS and WRAPCOLS: arrays stacked,
// flattened and wrapped.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/dynamic/dynamic_support.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

using namespace dynamic;

namespace {

// Every argument as an owned array, the first error winning; a running
// total of cells above kMaxArrayCells is #NUM!.
ValueOr<std::vector<Array>> stacked_args(FunctionArgs args) {
    std::vector<Array> arrays;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto a = owned_array_arg(args, i);
        if (!a.ok()) return a.error();
        total += a.value().data.size();
        if (total > kMaxArrayCells) return CellError::Num;
        arrays.push_back(std::move(a.value()));
    }
    return arrays;
}

// A whole column or row (see ArrayTail) flattens to its block and a tail
// where the scan meets the block first and the fill after it: a column's
// rows (or a single row) scanned row by row, or either scanned by column
// once transposed. Where the fill is skipped only the block is left.
Value flatten(FunctionArgs args, bool as_row) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    std::int64_t ignore = 0;
    if (arg_given(args, 1)) {
        const auto n = number_arg(args, 1);
        if (!n.ok()) return Value::error(n.error());
        const double t = std::trunc(n.value());
        if (!(t >= 0 && t <= 3)) return Value::error(CellError::Value);
        ignore = static_cast<std::int64_t>(t);
    }
    const auto by_column = bool_arg_or(args, 2, false);
    if (!by_column.ok()) return Value::error(by_column.error());
    const Array a = by_column.value() ? array_transpose(array.value()) : std::move(array.value());
    const auto skipped = [&](const Value& v) {
        return ((ignore & 1) && v.is_empty()) || ((ignore & 2) && v.is_error());  // empty text is not Empty and stays
    };
    const bool tail_kept = array_has_tail(a) && !skipped(a.tail.fill);
    if (tail_kept && a.cols != a.tail.cols && a.tail.rows != 1) {
        // The fill between the block's rows: written out.
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return flatten(*full, as_row);
    }
    std::vector<Value> kept;
    for (const Value& v : a.data)
        if (!skipped(v)) kept.push_back(v);
    std::uint64_t n = kept.size();
    if (tail_kept && (a.cols == a.tail.cols || a.tail.rows == 1)) {
        n += array_tail_cells(a);
        if (kept.empty()) kept.push_back(a.tail.fill);
    }
    if (kept.empty()) return Value::error(CellError::Calc);
    const std::uint64_t k = kept.size();
    Array block = as_row ? Array{1, k, std::move(kept)} : Array{k, 1, std::move(kept)};
    return as_row ? tailed_result(std::move(block), 1, n, a.tail.fill) : tailed_result(std::move(block), n, 1, a.tail.fill);
}

// A whole column or row wraps to its block's lines and a tail of fill where
// the last line has no pad or the pad is the fill.
Value wrap(FunctionArgs args, bool as_columns) {
    auto vector = owned_array_arg(args, 0);
    if (!vector.ok()) return Value::error(vector.error());
    const auto [grid_rows, grid_cols] = array_grid_shape(vector.value());
    if (grid_rows != 1 && grid_cols != 1) return Value::error(CellError::Value);
    const auto count = number_arg(args, 1);
    if (!count.ok()) return Value::error(count.error());
    const double t = std::trunc(count.value());
    if (!(t >= 1) || !std::isfinite(t)) return Value::error(CellError::Num);
    const std::vector<Value>& values = vector.value().data;
    const Value pad = arg_given(args, 2) ? value_to_scalar(args[2].value) : Value::error(CellError::NA);
    if (array_has_tail(vector.value())) {
        const Value& fill = vector.value().tail.fill;
        const std::uint64_t length = grid_rows * grid_cols;
        const std::uint64_t width = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::min(t, static_cast<double>(length))));
        if (length % width == 0 || values_equal(pad, fill)) {
            const std::uint64_t lines = length / width + (length % width != 0);
            const std::uint64_t block_lines = std::max<std::uint64_t>(1, values.size() / width + (values.size() % width != 0));
            std::vector<Value> cells;
            cells.reserve(block_lines * width);
            for (std::uint64_t i = 0; i < block_lines * width; ++i) cells.push_back(i < values.size() ? values[i] : fill);
            const Value result = tailed_result(Array{block_lines, width, std::move(cells)}, lines, width, fill);
            return as_columns ? transpose_value(result) : result;
        }
        // A pad after a million cells of fill: written out.
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return wrap(*full, as_columns);
    }
    const std::size_t width =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::min(t, static_cast<double>(values.size()))));
    RowList rows;
    for (std::size_t i = 0; i < values.size(); i += width)
        rows.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(i),
                          values.begin() + static_cast<std::ptrdiff_t>(std::min(i + width, values.size())));
    const Value result = rows_to_array(rows, pad);
    return as_columns ? transpose_value(result) : result;
}

// VSTACK over whole columns or rows (see ArrayTail), where the rows past the
// blocks come last in the stack: one whole column (its area as wide as the
// stack) under plain arrays, or whole rows only, of one width and one fill,
// their blocks grown to the widest. None for other shapes (a whole column
// above anything leaves rows of fill between the blocks).
std::optional<Value> vstack_cut(FunctionArgs args) {
    std::size_t cuts = 0;
    for (std::size_t i = 0; i < args.size(); ++i) cuts += cut_arg(args, i);
    if (cuts == 0) return std::nullopt;
    std::vector<Array> arrays;
    std::uint64_t width = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto a = owned_array_arg(args, i);
        if (!a.ok()) return std::nullopt;  // the plain stack's error
        width = std::max(width, array_grid_shape(a.value()).second);
        arrays.push_back(std::move(a.value()));
    }
    const Array& last = arrays.back();
    const bool one_column_last = cuts == 1 && cut_arg(args, args.size() - 1) && last.cols == last.tail.cols && last.cols == width;
    bool rows_only = cuts == args.size();
    for (const Array& a : arrays)
        rows_only = rows_only && a.rows == a.tail.rows && a.tail.cols == width && values_equal(a.tail.fill, last.tail.fill);
    if (!one_column_last && !rows_only) return std::nullopt;
    std::uint64_t block_width = 0, height = 0;
    for (const Array& a : arrays) {
        block_width = std::max(block_width, one_column_last ? width : a.cols);
        height += array_grid_shape(a).first;
    }
    RowList rows;
    for (const Array& a : arrays) {
        RowList part = array_rows(rows_only ? array_grown(a, a.rows, block_width) : a);
        for (auto& row : part) rows.push_back(std::move(row));
    }
    if (rows.size() * block_width > kMaxArrayCells) return Value::error(CellError::Num);
    const Value block = rows_to_array(rows, Value::error(CellError::NA));
    if (!block.is_array()) return block;
    return tailed_result(block.as_array(), height, width, last.tail.fill);
}

Value vstack_plain(FunctionArgs args) {
    const auto arrays = stacked_args(args);
    if (!arrays.ok()) return Value::error(arrays.error());
    RowList rows;
    for (const Array& a : arrays.value()) {
        RowList part = array_rows(a);
        for (auto& row : part) rows.push_back(std::move(row));
    }
    return rows_to_array(rows, Value::error(CellError::NA));
}

Value hstack_plain(FunctionArgs args) {
    const auto arrays = stacked_args(args);
    if (!arrays.ok()) return Value::error(arrays.error());
    std::uint64_t height = 0;
    std::uint64_t width = 0;
    for (const Array& a : arrays.value()) {
        height = std::max(height, a.rows);
        width += a.cols;
    }
    if (height > kMaxArrayCells || width > kMaxArrayCells || height * width > kMaxArrayCells) return Value::error(CellError::Num);
    const Value na = Value::error(CellError::NA);
    RowList rows(height);
    for (std::uint64_t r = 0; r < height; ++r) {
        rows[r].reserve(width);
        for (const Array& a : arrays.value())
            for (std::uint64_t c = 0; c < a.cols; ++c) rows[r].push_back(r < a.rows ? at(a, r, c) : na);
    }
    return rows_to_array(rows, na);
}

// HSTACK is VSTACK of the arrays transposed, transposed back.
std::optional<Value> hstack_cut(FunctionArgs args) {
    std::optional<Value> v = vstack_cut(args_transposed(args));
    if (v) v = transpose_value(*v);
    return v;
}

}  // namespace

Value fn_vstack(FunctionArgs args, FunctionContext&) {
    if (std::optional<Value> v = vstack_cut(args)) return std::move(*v);
    if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return vstack_plain(*full);
    return vstack_plain(args);
}

Value fn_hstack(FunctionArgs args, FunctionContext&) {
    if (std::optional<Value> v = hstack_cut(args)) return std::move(*v);
    if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return hstack_plain(*full);
    return hstack_plain(args);
}

Value fn_torow(FunctionArgs args, FunctionContext&) { return flatten(args, true); }
Value fn_tocol(FunctionArgs args, FunctionContext&) { return flatten(args, false); }
Value fn_wraprows(FunctionArgs args, FunctionContext&) { return wrap(args, false); }
Value fn_wrapcols(FunctionArgs args, FunctionContext&) { return wrap(args, true); }

}  // namespace kg::sheet
