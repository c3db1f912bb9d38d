#include "components/functions/function_call.h"

#include <cmath>
#include <vector>

#include "components/functions/function_registry.h"

namespace kg::sheet {

Value call_worksheet_function(const FunctionDescriptor& descriptor, std::span<const EvalArg> args,
                              FunctionContext& context) {
    const std::size_t n = args.size();
    if (n > kMaxFunctionArgs || n < descriptor.min_args || n > descriptor.max_args)
        return Value::error(CellError::Value);
    return lift_scalar_args(descriptor, args, context);
}

Value lift_scalar_args(const FunctionDescriptor& descriptor, std::span<const EvalArg> args,
                       FunctionContext& context) {
    if (args.empty()) return descriptor.implementation(args, context);

    std::vector<std::size_t> lifted;
    std::uint64_t rows = 0, cols = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (descriptor.arg_kind(i) != ArgKind::Scalar || !args[i].value.is_array()) continue;
        lifted.push_back(i);
        const Array& array = args[i].value.as_array();
        rows = std::max(rows, array.rows);
        cols = std::max(cols, array.cols);
    }
    if (lifted.empty()) return descriptor.implementation(args, context);

    if (rows != 0 && cols > kMaxArrayCells / rows) return Value::error(CellError::Num);
    if (rows == 1 && cols == 1) {
        // Every lifted array has one cell: one run, a plain result.
    } else if (rows == 0 || cols == 0) {
        return Value::error(CellError::Calc);
    }

    std::vector<EvalArg> copy(args.begin(), args.end());
    std::vector<Value> results;
    results.reserve(static_cast<std::size_t>(rows * cols));
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::uint64_t c = 0; c < cols; ++c) {
            for (std::size_t i : lifted)
                copy[i].value = value_to_scalar(array_get_broadcast(args[i].value.as_array(), r, c));
            Value result = descriptor.implementation(copy, context);
            if (result.is_array()) result = value_to_scalar(result);
            // A text no argument shares is new: a million of them are
            // gigabytes, which the caller's budget refuses as they come.
            if (result.is_text() && result.shared_text().use_count() == 1 &&
                !context.charge_text_bytes(result.as_text().size()))
                return Value::error(CellError::Calc);
            results.push_back(std::move(result));
        }
    }
    if (rows == 1 && cols == 1) return std::move(results.front());
    return value_from_array(Array{rows, cols, std::move(results)});
}

Value call_function_by_name(std::string_view name, std::span<const Value> args, FunctionContext& context) {
    const FunctionDescriptor* descriptor = find_function_descriptor(name);
    if (descriptor == nullptr) return Value::error(CellError::Name);
    std::vector<EvalArg> evaluated;
    evaluated.reserve(args.size());
    for (const Value& value : args) {
        if (value.is_number() && !std::isfinite(value.as_number())) return Value::error(CellError::Num);
        evaluated.push_back(EvalArg{value, false});
    }
    return call_worksheet_function(*descriptor, evaluated, context);
}

}  // namespace kg::sheet
