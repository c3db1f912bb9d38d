// TAKE, DROP, CHOOSEROWS, CHOOSECOLS and EXPAND: parts of an array picked by
// count or position, and an array grown with a pad value.
#include <algorithm>
#include <cstdlib>

#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/dynamic/dynamic_support.h"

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

Value take_or_drop(FunctionArgs args, bool take) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    const auto rows = optional_integer_arg(args, 1);
    if (!rows.ok()) return Value::error(rows.error());
    const auto cols = optional_integer_arg(args, 2);
    if (!cols.ok()) return Value::error(cols.error());
    const Array& a = array.value();
    const auto row_span = kept_span(rows.value(), a.rows, take);
    if (!row_span.ok()) return Value::error(row_span.error());
    const auto col_span = kept_span(cols.value(), a.cols, take);
    if (!col_span.ok()) return Value::error(col_span.error());
    RowList kept(row_span.value().count);
    for (std::uint64_t r = 0; r < kept.size(); ++r)
        for (std::uint64_t c = 0; c < col_span.value().count; ++c)
            kept[r].push_back(at(a, row_span.value().first + r, col_span.value().first + c));
    return rows_to_array(kept, Value());
}

Value choose_rows(FunctionArgs args, bool columns) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    const Array a = columns ? array_transpose(array.value()) : std::move(array.value());
    const std::int64_t s = static_cast<std::int64_t>(std::min<std::uint64_t>(a.rows, kMaxArrayCells));
    std::vector<std::uint64_t> picked;
    bool too_many = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto list = index_list_arg(args[i].value);
        if (!list.ok()) return Value::error(list.error());
        for (const std::int64_t n : list.value()) {
            if (n == 0 || n > s || n < -s) return Value::error(CellError::Value);
            if (too_many) continue;
            picked.push_back(static_cast<std::uint64_t>(n > 0 ? n - 1 : s + n));
            too_many = picked.size() * std::max<std::uint64_t>(a.cols, 1) > kMaxArrayCells;
        }
    }
    if (too_many) return Value::error(CellError::Num);
    RowList rows;
    rows.reserve(picked.size());
    for (const std::uint64_t r : picked) {
        const auto first = a.data.begin() + static_cast<std::ptrdiff_t>(r * a.cols);
        rows.emplace_back(first, first + static_cast<std::ptrdiff_t>(a.cols));
    }
    const Value result = rows_to_array(rows, Value());
    return columns ? transpose_value(result) : result;
}

}  // namespace

Value fn_take(FunctionArgs args, FunctionContext&) { return take_or_drop(args, true); }
Value fn_drop(FunctionArgs args, FunctionContext&) { return take_or_drop(args, false); }
Value fn_chooserows(FunctionArgs args, FunctionContext&) { return choose_rows(args, false); }
Value fn_choosecols(FunctionArgs args, FunctionContext&) { return choose_rows(args, true); }

Value fn_expand(FunctionArgs args, FunctionContext&) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    const auto rows = optional_integer_arg(args, 1);
    if (!rows.ok()) return Value::error(rows.error());
    const auto cols = optional_integer_arg(args, 2);
    if (!cols.ok()) return Value::error(cols.error());
    const Array& a = array.value();
    const std::int64_t want_rows = rows.value().value_or(static_cast<std::int64_t>(a.rows));
    const std::int64_t want_cols = cols.value().value_or(static_cast<std::int64_t>(a.cols));
    if (want_rows < 0 || want_cols < 0 || static_cast<std::uint64_t>(want_rows) < a.rows ||
        static_cast<std::uint64_t>(want_cols) < a.cols)
        return Value::error(CellError::Value);
    const auto height = static_cast<std::uint64_t>(want_rows);
    const auto width = static_cast<std::uint64_t>(want_cols);
    if (height > 1'048'576 || width > 16'384 || height * width > kMaxArrayCells) return Value::error(CellError::Num);
    const Value pad = arg_given(args, 3) ? value_to_scalar(args[3].value) : Value::error(CellError::NA);
    std::vector<Value> cells;
    cells.reserve(height * width);
    for (std::uint64_t r = 0; r < height; ++r)
        for (std::uint64_t c = 0; c < width; ++c) cells.push_back(r < a.rows && c < a.cols ? at(a, r, c) : pad);
    return array_result(height, width, std::move(cells));
}

}  // namespace kg::sheet
