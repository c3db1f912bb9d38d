// FILTER: the rows (or columns) of an array whose include flag is TRUE.
#include <algorithm>
#include <optional>
#include <vector>

#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/function_call.h"
#include "components/functions/dynamic/dynamic_support.h"

namespace kg::sheet {

using namespace dynamic;

namespace {

// FILTER over whole columns (arrays with a tail, see ArrayTail): when the
// include column's cells past its block keep no row, the rows that can be
// kept are those of its block; the array is cut (or grown with its fill) to
// them. None where the arguments are not whole columns of one length with
// such a fill.
std::optional<std::vector<EvalArg>> filter_over_blocks(FunctionArgs args) {
    if (args.size() < 2 || !args[0].value.is_array() || !args[1].value.is_array()) return std::nullopt;
    const Array& a = args[0].value.as_array();
    const Array& inc = args[1].value.as_array();
    if (!array_has_tail(a) || !array_has_tail(inc) || a.tail.cols != a.cols || inc.cols != 1 ||
        inc.tail.cols != 1 || inc.tail.rows != a.tail.rows)
        return std::nullopt;
    const ValueOr<bool> past = filter_flag(inc.tail.fill);
    if (!past.ok() || past.value()) return std::nullopt;
    Array rows = array_grown(a, inc.rows, a.cols);
    rows.rows = inc.rows;
    rows.data.resize(static_cast<std::size_t>(inc.rows * a.cols));
    rows.tail = ArrayTail{};
    Array flags{inc.rows, 1, inc.data};
    std::vector<EvalArg> out(args.begin(), args.end());
    out[0].value = Value::array(std::move(rows));
    out[1].value = Value::array(std::move(flags));
    return out;
}

// FILTER over whole columns whose include column's cells past its block keep
// every row: those rows come last, after the block's rows kept, and stay the
// result's tail. The blocks with one row of fills give the rows before it.
std::optional<Value> filter_keeping_tail(FunctionArgs args, FunctionContext& context) {
    if (args.size() < 2 || !cut_arg(args, 0) || !cut_arg(args, 1) || cut_arg(args, 2)) return std::nullopt;
    const Array& a = args[0].value.as_array();
    const Array& inc = args[1].value.as_array();
    if (a.tail.cols != a.cols || inc.cols != 1 || inc.tail.cols != 1 || inc.tail.rows != a.tail.rows)
        return std::nullopt;
    const ValueOr<bool> past = filter_flag(inc.tail.fill);
    if (!past.ok() || !past.value()) return std::nullopt;
    const std::uint64_t block = std::max(a.rows, inc.rows);
    if (block >= a.tail.rows) return std::nullopt;
    const auto one_more = [&](const Array& x) {
        Array grown = array_grown(x, block + 1, x.cols);
        grown.tail = ArrayTail{};
        return grown;
    };
    std::vector<EvalArg> lines(args.begin(), args.end());
    lines[0] = arg_with_array(args[0], one_more(a));
    lines[1] = arg_with_array(args[1], one_more(inc));
    const Value kept = fn_filter(lines, context);
    if (!kept.is_array()) return kept;  // a flag's error
    const Array& r = kept.as_array();
    // The last row kept is the row of fills: the others past the block follow it.
    return tailed_result(r, r.rows + (a.tail.rows - block - 1), a.cols, a.tail.fill);
}

// FILTER of whole rows' columns by a whole row: the rows of them all
// transposed (if_empty too, so that it comes back as given).
std::optional<Value> filter_columns(FunctionArgs args, FunctionContext& context) {
    if (args.size() < 2 || !cut_arg(args, 0) || !cut_arg(args, 1) || cut_arg(args, 2)) return std::nullopt;
    const Array& a = args[0].value.as_array();
    const Array& inc = args[1].value.as_array();
    if (a.tail.rows != a.rows || inc.rows != 1 || inc.tail.rows != 1 || inc.tail.cols != a.tail.cols)
        return std::nullopt;
    return transpose_value(fn_filter(args_transposed(args), context));
}

}  // namespace

Value fn_filter(FunctionArgs args, FunctionContext& context) {
    if (std::optional<std::vector<EvalArg>> blocks = filter_over_blocks(args)) return fn_filter(*blocks, context);
    if (std::optional<Value> v = filter_keeping_tail(args, context)) return std::move(*v);
    if (std::optional<Value> v = filter_columns(args, context)) return std::move(*v);
    // Other whole columns are written out, their cells past the block being
    // rows to keep or to test.
    if (std::optional<std::vector<EvalArg>> full = written_out_args(args)) return fn_filter(*full, context);
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    const auto include = owned_array_arg(args, 1);
    if (!include.ok()) return Value::error(include.error());
    const Array& inc = include.value();

    bool by_rows = false;
    if (inc.cols == 1 && inc.rows == array.value().rows) {
        by_rows = true;
    } else if (inc.rows != 1 || inc.cols != array.value().cols) {
        return Value::error(CellError::Value);
    }
    std::vector<bool> keep;
    keep.reserve(inc.data.size());
    for (const Value& v : inc.data) {
        const auto flag = filter_flag(v);
        if (!flag.ok()) return Value::error(flag.error());
        keep.push_back(flag.value());
    }

    // Columns are filtered as the rows of the transposed array.
    const Array source = by_rows ? std::move(array.value()) : array_transpose(array.value());
    RowList kept;
    for (std::uint64_t r = 0; r < source.rows; ++r) {
        if (!keep[r] || source.cols == 0) continue;
        const auto first = source.data.begin() + static_cast<std::ptrdiff_t>(r * source.cols);
        kept.emplace_back(first, first + static_cast<std::ptrdiff_t>(source.cols));
    }
    if (!kept.empty()) {
        const Value result = rows_to_array(kept, Value());
        return by_rows ? result : transpose_value(result);
    }
    if (args.size() < 3) return Value::error(CellError::Calc);
    const EvalArg& if_empty = args[2];
    if (!if_empty.value.is_empty()) return finish_result(if_empty.value);
    return if_empty.from_reference ? Value() : Value::error(CellError::Calc);
}

}  // namespace kg::sheet
