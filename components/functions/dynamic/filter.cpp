// FILTER: the rows (or columns) of an array whose include flag is TRUE.
#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/dynamic/dynamic_support.h"

namespace kg::sheet {

using namespace dynamic;

Value fn_filter(FunctionArgs args, FunctionContext&) {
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
