// VSTACK, HSTACK, TOROW, TOCOL, WRAPROWS and WRAPCOLS: arrays stacked,
// flattened and wrapped.
#include <algorithm>
#include <cmath>

#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/dynamic/dynamic_support.h"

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
    std::vector<Value> kept;
    for (const Value& v : a.data) {
        if ((ignore & 1) && v.is_empty()) continue;  // empty text is not Empty and stays
        if ((ignore & 2) && v.is_error()) continue;
        kept.push_back(v);
    }
    if (kept.empty()) return Value::error(CellError::Calc);
    const std::uint64_t n = kept.size();
    return as_row ? array_result(1, n, std::move(kept)) : array_result(n, 1, std::move(kept));
}

Value wrap(FunctionArgs args, bool as_columns) {
    auto vector = owned_array_arg(args, 0);
    if (!vector.ok()) return Value::error(vector.error());
    if (vector.value().rows != 1 && vector.value().cols != 1) return Value::error(CellError::Value);
    const auto count = number_arg(args, 1);
    if (!count.ok()) return Value::error(count.error());
    const double t = std::trunc(count.value());
    if (!(t >= 1) || !std::isfinite(t)) return Value::error(CellError::Num);
    const std::vector<Value>& values = vector.value().data;
    const std::size_t width =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::min(t, static_cast<double>(values.size()))));
    const Value pad = arg_given(args, 2) ? value_to_scalar(args[2].value) : Value::error(CellError::NA);
    RowList rows;
    for (std::size_t i = 0; i < values.size(); i += width)
        rows.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(i),
                          values.begin() + static_cast<std::ptrdiff_t>(std::min(i + width, values.size())));
    const Value result = rows_to_array(rows, pad);
    return as_columns ? transpose_value(result) : result;
}

}  // namespace

Value fn_vstack(FunctionArgs args, FunctionContext&) {
    const auto arrays = stacked_args(args);
    if (!arrays.ok()) return Value::error(arrays.error());
    RowList rows;
    for (const Array& a : arrays.value()) {
        RowList part = array_rows(a);
        for (auto& row : part) rows.push_back(std::move(row));
    }
    return rows_to_array(rows, Value::error(CellError::NA));
}

Value fn_hstack(FunctionArgs args, FunctionContext&) {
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

Value fn_torow(FunctionArgs args, FunctionContext&) { return flatten(args, true); }
Value fn_tocol(FunctionArgs args, FunctionContext&) { return flatten(args, false); }
Value fn_wraprows(FunctionArgs args, FunctionContext&) { return wrap(args, false); }
Value fn_wrapcols(FunctionArgs args, FunctionContext&) { return wrap(args, true); }

}  // namespace kg::sheet
