#include "components/functions/function_call.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "components/functions/function_registry.h"

namespace kg::sheet {

namespace {

// An argument handed over whole whose array stands for a larger area (see
// ArrayTail). Arrays at a scalar parameter are left as they are: they lift
// the call once per element, and growing a range to their size would
// multiply the work of every element by it.
const Array* cut_array(const FunctionDescriptor& descriptor, std::span<const EvalArg> args, std::size_t i) {
    if (descriptor.arg_kind(i) != ArgKind::Whole) return nullptr;
    const Value& v = args[i].value;
    if (!v.is_array() || !array_has_tail(v.as_array())) return nullptr;
    return &v.as_array();
}

// The arguments with the arrays of each area size grown to that size's
// largest block; none when no argument needs growing.
std::optional<std::vector<EvalArg>> lined_up_args(const FunctionDescriptor& descriptor, std::span<const EvalArg> args) {
    std::optional<std::vector<EvalArg>> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Array* first = cut_array(descriptor, args, i);
        if (first == nullptr) continue;
        const auto grid = array_grid_shape(*first);
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) {
            const Array* other = cut_array(descriptor, args, j);
            seen = other != nullptr && array_grid_shape(*other) == grid;
        }
        if (seen) continue;  // its size's arrays are lined up already
        std::uint64_t rows = 0, cols = 0;
        for (std::size_t j = 0; j < args.size(); ++j) {
            const Value& v = args[j].value;
            if (descriptor.arg_kind(j) != ArgKind::Whole || !v.is_array() || array_grid_shape(v.as_array()) != grid) continue;
            rows = std::max(rows, v.as_array().rows);
            cols = std::max(cols, v.as_array().cols);
        }
        for (std::size_t j = i; j < args.size(); ++j) {
            const Array* a = cut_array(descriptor, args, j);
            if (a == nullptr || array_grid_shape(*a) != grid || (a->rows == rows && a->cols == cols)) continue;
            if (!out) out.emplace(args.begin(), args.end());
            const std::uint64_t added = rows * cols - a->rows * a->cols;
            EvalArg& grown = (*out)[j];
            grown.value = Value::array(array_grown(*a, rows, cols));
            grown.cut_blanks -= std::min(grown.cut_blanks, added);
        }
    }
    return out;
}

}  // namespace

std::optional<CellError> written_out_bands(const FunctionDescriptor* descriptor, std::span<const EvalArg> args,
                                           std::optional<std::vector<EvalArg>>& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Value& v = args[i].value;
        if (descriptor != nullptr && descriptor->arg_kind(i) != ArgKind::Whole) continue;
        if (!v.is_array() || !array_has_bands(v.as_array())) continue;
        const auto [rows, cols] = array_grid_shape(v.as_array());
        if (rows != 0 && cols > kMaxArrayCells / rows) return CellError::Num;
        if (!out) out.emplace(args.begin(), args.end());
        Array full = array_grown(v.as_array(), rows, cols);
        full.tail = ArrayTail{};
        (*out)[i].value = Value::array(std::move(full));
        (*out)[i].cut_blanks = 0;
    }
    return std::nullopt;
}

std::optional<std::vector<EvalArg>> written_out_args(std::span<const EvalArg> args,
                                                     const FunctionDescriptor* descriptor) {
    // Arrays at scalar parameters lift the call instead (see
    // lift_scalar_args), each element once: they stay as they are.
    const auto written = [&](std::size_t i) {
        return args[i].value.is_array() && array_has_tail(args[i].value.as_array()) &&
               (descriptor == nullptr || descriptor->arg_kind(i) == ArgKind::Whole);
    };
    std::uint64_t cells = 0;
    bool any = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!written(i)) continue;
        const EvalArg& arg = args[i];
        const auto [rows, cols] = array_grid_shape(arg.value.as_array());
        if (cols != 0 && rows > kMaxWrittenOutCells / cols) return std::nullopt;
        cells += rows * cols;
        any = true;
        if (cells > kMaxWrittenOutCells) return std::nullopt;
    }
    if (!any) return std::nullopt;
    std::vector<EvalArg> out(args.begin(), args.end());
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!written(i)) continue;
        EvalArg& arg = out[i];
        const Array& a = arg.value.as_array();
        const auto [rows, cols] = array_grid_shape(a);
        Array full = array_grown(a, rows, cols);
        full.tail = ArrayTail{};
        arg.value = Value::array(std::move(full));
        arg.cut_blanks = 0;
    }
    return out;
}

Value call_worksheet_function(const FunctionDescriptor& descriptor, std::span<const EvalArg> args,
                              FunctionContext& context) {
    const std::size_t n = args.size();
    if (n > kMaxFunctionArgs || n < descriptor.min_args || n > descriptor.max_args)
        return Value::error(CellError::Value);
    if (descriptor.reads_blocks_only)
        if (std::optional<std::vector<EvalArg>> full = written_out_args(args, &descriptor))
            return lift_scalar_args(descriptor, *full, context);
    if (std::optional<std::vector<EvalArg>> lined_up = lined_up_args(descriptor, args))
        return lift_scalar_args(descriptor, *lined_up, context);
    return lift_scalar_args(descriptor, args, context);
}

Value lift_scalar_args(const FunctionDescriptor& descriptor, std::span<const EvalArg> args,
                       FunctionContext& context) {
    if (args.empty()) return descriptor.implementation(args, context);
    if (!descriptor.reads_tail_bands) {
        std::optional<std::vector<EvalArg>> plain;
        if (const std::optional<CellError> error = written_out_bands(&descriptor, args, plain)) return Value::error(*error);
        if (plain) return lift_scalar_args(descriptor, *plain, context);
    }
    std::vector<std::size_t> lifted;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (descriptor.arg_kind(i) == ArgKind::Scalar && args[i].value.is_array()) lifted.push_back(i);
    if (lifted.empty()) return descriptor.implementation(args, context);
    return lift_scalar_args(args, CellLift{lifted}, context,
                            [&](FunctionArgs cell) { return descriptor.implementation(cell, context); });
}

Value lift_scalar_args(std::span<const EvalArg> args, const CellLift& lift, FunctionContext& context,
                       const CellCall& call) {
    std::uint64_t rows = 0, cols = 0;
    std::vector<const Value*> operands;
    bool tails = false;
    for (const std::size_t i : lift.lifted) {
        const Array& array = args[i].value.as_array();
        rows = std::max(rows, array.rows);
        cols = std::max(cols, array.cols);
        operands.push_back(&args[i].value);
        tails = tails || array_has_tail(array);
    }
    // Whole columns: the call runs over the blocks read and once more for
    // the cells past them, which the result keeps as its tail. Areas
    // differing both ways (rows 1:3 beside columns A:B) keep a block and a
    // tail with bands where the cells past some block read one value per
    // band (crossed_tail).
    const std::optional<CellwiseBlock> block = tails ? cellwise_tail_block(operands) : std::nullopt;
    const std::optional<CrossedShape> crossed = tails && !block ? crossed_tail_shape(operands) : std::nullopt;
    // Without a block, arrays with a tail are read over their areas.
    const std::optional<CellwiseBlock> grid = tails && !block ? std::optional(cellwise_grid(operands)) : std::nullopt;
    const std::optional<CellwiseBlock>& over = block ? block : grid;

    std::vector<EvalArg> copy(args.begin(), args.end());
    bool refused = false;
    // The call at (r, c); `refused` set when the text budget refuses it.
    const auto run_at = [&](std::uint64_t r, std::uint64_t c) -> Value {
        for (const std::size_t i : lift.lifted) {
            const Array& a = args[i].value.as_array();
            Value element = over ? cellwise_operand_at(*over, a, r, c) : array_get_broadcast(a, r, c);
            copy[i].value = lift.scalar_elements ? value_to_scalar(element) : std::move(element);
        }
        Value result = call(copy);
        if (result.is_array()) result = value_to_scalar(result);
        // A text no argument shares is new: a million of them are
        // gigabytes, which the caller's budget refuses as they come.
        if (result.is_text() && result.shared_text().use_count() == 1 &&
            !context.charge_text_bytes(result.as_text().size())) {
            refused = true;
            return Value();
        }
        return result;
    };
    std::optional<CrossedTail> crossed_tail_read;
    if (crossed) {
        if (!context.charge_steps(crossed->regions())) return Value::error(CellError::Calc);
        crossed_tail_read = crossed_tail(*crossed, kMaxArrayCells, run_at);
        if (refused) return Value::error(CellError::Calc);
        if (crossed_tail_read) rows = crossed_tail_read->rows, cols = crossed_tail_read->cols;
    }
    // Areas that pair in neither way (an area one line across beside
    // others differing both ways, or bands beside them) pair as their cells
    // written out: the arguments, as far as the written-out bound goes, else
    // the result over the whole rectangle, as far as the array limit goes.
    if (tails && !block && !crossed_tail_read) {
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args))
            return lift_scalar_args(*full, lift, context, call);
        rows = grid->grid_rows, cols = grid->grid_cols;
    }
    if (block) rows = block->rows, cols = block->cols;

    if (rows != 0 && cols > kMaxArrayCells / rows) return Value::error(CellError::Num);
    if (rows == 0 || cols == 0) return Value::error(CellError::Calc);
    if (!context.charge_steps(rows * cols)) return Value::error(CellError::Calc);
    std::vector<Value> results;
    results.reserve(static_cast<std::size_t>(rows * cols));
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::uint64_t c = 0; c < cols; ++c) {
            results.push_back(run_at(r, c));
            if (refused) return Value::error(CellError::Calc);
        }
    }
    Array out{rows, cols, std::move(results)};
    if (block) {
        out.tail = cellwise_tail(*block, run_at);
        if (refused) return Value::error(CellError::Calc);
    } else if (crossed_tail_read) {
        out.tail = std::move(crossed_tail_read->tail);
    } else if (rows == 1 && cols == 1 && lift.plain_single_cell) {
        return std::move(out.data.front());
    }
    return Value::array(std::move(out));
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
