// TAKE, DROP, CHOOSEROWS, CHOOSECOLS and EXPAND: parts of an array picked by
// count or position, and an array grown with a pad value.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/dynamic/dynamic_support.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

using namespace dynamic;

namespace {

struct Span {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
};

std::uint64_t magnitude_within(std::int64_t n, std::uint64_t size) {
    const std::uint64_t m = n < 0 ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
    return std::min(m, size);
}

// The part of a dimension of `size` that TAKE (take) or DROP keeps for n.
ValueOr<Span> kept_span(std::optional<std::int64_t> n, std::uint64_t size, bool take) {
    if (!n) return Span{0, size};
    const std::uint64_t m = magnitude_within(*n, size);
    Span span;
    if (take) {
        if (*n == 0) return CellError::Calc;
        span = *n > 0 ? Span{0, m} : Span{size - m, m};
    } else {
        span = *n >= 0 ? Span{m, size - m} : Span{0, size - m};
        if (span.count == 0) return CellError::Calc;
    }
    return span;
}

// Over a whole column or row (see ArrayTail) the counts run over the area it
// stands for: the kept cells inside its block come first in the kept part
// (which starts at the block's top left or further), and those past it are
// its fill, so the result keeps a tail where it reaches past the block.
Value take_or_drop(FunctionArgs args, bool take) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    const auto rows = optional_integer_arg(args, 1);
    if (!rows.ok()) return Value::error(rows.error());
    const auto cols = optional_integer_arg(args, 2);
    if (!cols.ok()) return Value::error(cols.error());
    const Array& a = array.value();
    const auto [grid_rows, grid_cols] = array_grid_shape(a);
    const auto row_span = kept_span(rows.value(), grid_rows, take);
    if (!row_span.ok()) return Value::error(row_span.error());
    const auto col_span = kept_span(cols.value(), grid_cols, take);
    if (!col_span.ok()) return Value::error(col_span.error());
    const Span rs = row_span.value(), cs = col_span.value();
    const auto inside = [](std::uint64_t first, std::uint64_t count, std::uint64_t held) {
        return std::clamp<std::uint64_t>(held > first ? held - first : 0, 1, count);
    };
    const std::uint64_t block_rows = inside(rs.first, rs.count, a.rows);
    const std::uint64_t block_cols = inside(cs.first, cs.count, a.cols);
    std::vector<Value> cells;
    cells.reserve(block_rows * block_cols);
    for (std::uint64_t r = 0; r < block_rows; ++r)
        for (std::uint64_t c = 0; c < block_cols; ++c) cells.push_back(array_get_grid(a, rs.first + r, cs.first + c));
    return tailed_result(Array{block_rows, block_cols, std::move(cells)}, rs.count, cs.count, a.tail.fill);
}

// Positions count over the area a whole column or row stands for; a picked
// line past its block is a line of its fill, and lines across a whole row
// keep its tail.
Value choose_rows(FunctionArgs args, bool columns) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    const Array a = columns ? array_transpose(array.value()) : std::move(array.value());
    const auto [grid_rows, grid_cols] = array_grid_shape(a);
    const std::int64_t s = static_cast<std::int64_t>(std::min<std::uint64_t>(grid_rows, kMaxArrayCells));
    std::vector<std::uint64_t> picked;
    bool too_many = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto list = index_list_arg(args[i].value);
        if (!list.ok()) return Value::error(list.error());
        for (const std::int64_t n : list.value()) {
            if (n == 0 || n > s || n < -s) return Value::error(CellError::Value);
            if (too_many) continue;
            picked.push_back(static_cast<std::uint64_t>(n > 0 ? n - 1 : s + n));
            too_many = picked.size() * std::max<std::uint64_t>(grid_cols, 1) > kMaxArrayCells;
        }
    }
    if (too_many) return Value::error(CellError::Num);
    if (picked.empty() || a.cols == 0) return Value::error(CellError::Calc);
    std::vector<Value> cells;
    cells.reserve(picked.size() * a.cols);
    for (const std::uint64_t r : picked)
        for (std::uint64_t c = 0; c < a.cols; ++c) cells.push_back(array_get_grid(a, r, c));
    const Value result = tailed_result(Array{picked.size(), a.cols, std::move(cells)}, picked.size(), grid_cols, a.tail.fill);
    return columns ? transpose_value(result) : result;
}

// The call over arguments whose whole columns past the first are written
// out: a count or position read from one is its first value.
Value with_counts_written_out(FunctionArgs args, Value (*run)(FunctionArgs)) {
    if (cut_from(args, 1))
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return run(*full);
    return run(args);
}

Value take(FunctionArgs args) { return take_or_drop(args, true); }
Value drop(FunctionArgs args) { return take_or_drop(args, false); }
Value pick_rows(FunctionArgs args) { return choose_rows(args, false); }
Value pick_cols(FunctionArgs args) { return choose_rows(args, true); }

// EXPAND of a whole column or row: the cells added past its area are the
// pad, those past its block the fill; one tail holds both where they are
// the same value (or nothing is added).
Value expand(FunctionArgs args) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    const auto rows = optional_integer_arg(args, 1);
    if (!rows.ok()) return Value::error(rows.error());
    const auto cols = optional_integer_arg(args, 2);
    if (!cols.ok()) return Value::error(cols.error());
    const Array& a = array.value();
    const auto [grid_rows, grid_cols] = array_grid_shape(a);
    const std::int64_t want_rows = rows.value().value_or(static_cast<std::int64_t>(grid_rows));
    const std::int64_t want_cols = cols.value().value_or(static_cast<std::int64_t>(grid_cols));
    if (want_rows < 0 || want_cols < 0 || static_cast<std::uint64_t>(want_rows) < grid_rows ||
        static_cast<std::uint64_t>(want_cols) < grid_cols)
        return Value::error(CellError::Value);
    const auto height = static_cast<std::uint64_t>(want_rows);
    const auto width = static_cast<std::uint64_t>(want_cols);
    if (height > 1'048'576 || width > 16'384 || height * width > kMaxArrayCells) return Value::error(CellError::Num);
    const Value pad = arg_given(args, 3) ? value_to_scalar(args[3].value) : Value::error(CellError::NA);
    if (array_has_tail(a)) {
        if ((height == grid_rows && width == grid_cols) || values_equal(pad, a.tail.fill))
            return tailed_result(Array{a.rows, a.cols, a.data}, height, width, a.tail.fill);
        // The pad beside a block's fill: written out.
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return expand(*full);
    }
    std::vector<Value> cells;
    cells.reserve(height * width);
    for (std::uint64_t r = 0; r < height; ++r)
        for (std::uint64_t c = 0; c < width; ++c) cells.push_back(r < a.rows && c < a.cols ? at(a, r, c) : pad);
    return array_result(height, width, std::move(cells));
}

}  // namespace

Value fn_take(FunctionArgs args, FunctionContext&) { return with_counts_written_out(args, take); }
Value fn_drop(FunctionArgs args, FunctionContext&) { return with_counts_written_out(args, drop); }
Value fn_chooserows(FunctionArgs args, FunctionContext&) { return with_counts_written_out(args, pick_rows); }
Value fn_choosecols(FunctionArgs args, FunctionContext&) { return with_counts_written_out(args, pick_cols); }
Value fn_expand(FunctionArgs args, FunctionContext&) { return with_counts_written_out(args, expand); }

}  // namespace kg::sheet
