// The registry forms of IF, IFS, IFERROR, IFNA, SWITCH and CHOOSE. In a
// formula the evaluator handles these names itself and evaluates only the
// branch taken; here every argument arrives evaluated.
#include <cmath>
#include <optional>
#include <vector>

#include "components/functions/function_call.h"
#include "components/functions/logical/logical_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Runs `body` once, or once per cell when an argument in a driving position
// (a condition, the tested value, the index) is an array. The result array
// takes the largest row and column counts of all array arguments; each cell
// sees every argument's broadcast element. A single run turns an Empty result
// into 0; cells of a lifted result keep Empty. The cells are charged to the
// caller's step budget before they are built (#CALC! once it is spent).
template <class Driving, class Body>
Value lift_condition_args(FunctionArgs args, FunctionContext& context, Driving driving, Body body) {
    bool lift = false;
    std::uint64_t rows = 0, cols = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].value.is_array()) continue;
        if (driving(i)) lift = true;
        rows = std::max(rows, args[i].value.as_array().rows);
        cols = std::max(cols, args[i].value.as_array().cols);
    }
    if (!lift) {
        Value result = body(args);
        if (result.is_empty()) return Value::number(0);
        return finish_result(std::move(result));
    }
    // Whole columns (arrays with a tail, see ArrayTail): over one area and
    // with single cells beside them, every cell past the blocks gives one
    // result, kept as the result's tail; over areas differing both ways,
    // one per band past some block (crossed_tail); other mixes are written
    // out.
    std::vector<const Value*> operands;
    bool tails = false;
    for (const EvalArg& arg : args) {
        if (!arg.value.is_array()) continue;
        operands.push_back(&arg.value);
        tails = tails || array_has_tail(arg.value.as_array());
    }
    const std::optional<CellwiseBlock> block = tails ? cellwise_tail_block(operands) : std::nullopt;
    const std::optional<CrossedShape> crossed = tails && !block ? crossed_tail_shape(operands) : std::nullopt;
    // Without a block, arrays with a tail are read over their areas.
    const std::optional<CellwiseBlock> grid = tails && !block ? std::optional(cellwise_grid(operands)) : std::nullopt;
    std::vector<EvalArg> cell_args(args.begin(), args.end());
    const auto run_at = [&](std::uint64_t r, std::uint64_t c) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (!args[i].value.is_array()) continue;
            const Array& a = args[i].value.as_array();
            const std::optional<CellwiseBlock>& over = block ? block : grid;
            cell_args[i].value = over ? cellwise_operand_at(*over, a, r, c) : array_get_broadcast(a, r, c);
        }
        Value result = body(FunctionArgs(cell_args));
        if (result.is_array()) result = value_to_scalar(result);
        return finish_result(std::move(result));
    };
    if (crossed && !context.charge_steps(crossed->regions())) return Value::error(CellError::Calc);
    std::optional<CrossedTail> crossed_tail_read = crossed ? crossed_tail(*crossed, kMaxArrayCells, run_at) : std::nullopt;
    if (crossed_tail_read) {
        rows = crossed_tail_read->rows, cols = crossed_tail_read->cols;
    } else if (tails && !block) {
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args))
            return lift_condition_args(FunctionArgs(*full), context, driving, body);
        // Too many cells to write the arguments out: the result over the
        // whole rectangle, as far as the array limit goes.
        rows = grid->grid_rows, cols = grid->grid_cols;
    }
    if (block) rows = block->rows, cols = block->cols;
    if (rows != 0 && cols > kMaxArrayCells / rows) return Value::error(CellError::Num);
    if (!context.charge_steps(rows * cols)) return Value::error(CellError::Calc);
    std::vector<Value> cells;
    cells.reserve(static_cast<std::size_t>(rows * cols));
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < cols; ++c) cells.push_back(run_at(r, c));
    if (!block && !crossed_tail_read) return array_result(rows, cols, std::move(cells));
    Array out{rows, cols, std::move(cells)};
    out.tail = block ? cellwise_tail(*block, run_at) : std::move(crossed_tail_read->tail);
    return Value::array(std::move(out));
}

const Value& arg_or_empty(FunctionArgs args, std::size_t i) {
    static const Value kEmpty;
    return i < args.size() ? args[i].value : kEmpty;
}

bool first_only(std::size_t i) { return i == 0; }

// The registry's match: exact numbers, Empty against 0 or "", texts ignoring
// case, equal truth values; arrays never.
bool switch_matches(const Value& a, const Value& b) {
    if (a.is_array() || b.is_array()) return false;
    if (a.is_empty() || b.is_empty()) {
        const Value& other = a.is_empty() ? b : a;
        return other.is_empty() || (other.is_number() && other.as_number() == 0) ||
               (other.is_text() && other.as_text().empty());
    }
    if (a.is_number() && b.is_number()) return a.as_number() == b.as_number();
    if (a.is_text() && b.is_text()) return compare_text_ci(a.as_text(), b.as_text()) == Ordering::Equal;
    if (a.is_bool() && b.is_bool()) return a.as_bool() == b.as_bool();
    return false;
}

}  // namespace

// An error among the values is the answer as soon as it is reached.
SwitchCase switch_case(const Value& expression, const Value& value) {
    if (value.is_error()) return SwitchCase::Fails;
    return switch_matches(expression, value) ? SwitchCase::Matches : SwitchCase::Differs;
}

Value switch_over(FunctionArgs args, FunctionContext& context, SwitchRule rule) {
    if (args.empty()) return Value::error(CellError::Value);
    return lift_condition_args(args, context, first_only, [rule](FunctionArgs a) -> Value {
        const Value& expression = a[0].value;
        if (expression.is_error()) return expression;
        std::size_t i = 1;
        for (; i + 1 < a.size(); i += 2) {
            switch (rule(expression, a[i].value)) {
                case SwitchCase::Fails: return a[i].value;
                case SwitchCase::Matches: return a[i + 1].value;
                case SwitchCase::Differs: break;
            }
        }
        if (i < a.size()) return a[i].value;  // the default
        return Value::error(CellError::NA);
    });
}

Value fn_if(FunctionArgs args, FunctionContext& context) {
    return lift_condition_args(args, context, first_only, [](FunctionArgs a) -> Value {
        const auto condition = value_to_bool(arg_or_empty(a, 0));
        if (!condition.ok()) return Value::error(condition.error());
        const std::size_t branch = condition.value() ? 1 : 2;
        if (branch < a.size()) return a[branch].value;
        return Value::boolean(condition.value());
    });
}

Value fn_ifs(FunctionArgs args, FunctionContext& context) {
    return lift_condition_args(
        args, context, [](std::size_t i) { return i % 2 == 0; },
        [](FunctionArgs a) -> Value {
            if (a.size() % 2 != 0) return Value::error(CellError::NA);
            for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
                const auto condition = value_to_bool(a[i].value);
                if (!condition.ok()) return Value::error(condition.error());
                if (condition.value()) return a[i + 1].value;
            }
            return Value::error(CellError::NA);
        });
}

Value fn_iferror(FunctionArgs args, FunctionContext& context) {
    if (args.empty()) return Value::error(CellError::Value);
    return lift_condition_args(args, context, first_only, [](FunctionArgs a) -> Value {
        return a[0].value.is_error() ? arg_or_empty(a, 1) : a[0].value;
    });
}

Value fn_ifna(FunctionArgs args, FunctionContext& context) {
    if (args.empty()) return Value::error(CellError::Value);
    return lift_condition_args(args, context, first_only, [](FunctionArgs a) -> Value {
        const Value& v = a[0].value;
        return v.is_error() && v.as_error() == CellError::NA ? arg_or_empty(a, 1) : v;
    });
}

Value fn_switch(FunctionArgs args, FunctionContext& context) { return switch_over(args, context, switch_case); }

Value fn_choose(FunctionArgs args, FunctionContext& context) {
    return lift_condition_args(args, context, first_only, [](FunctionArgs a) -> Value {
        const auto index = value_to_number(arg_or_empty(a, 0), DateSystem::D1900);
        if (!index.ok()) return Value::error(index.error());
        const double k = std::trunc(index.value());
        if (!(k >= 1 && k <= static_cast<double>(a.size() - (a.empty() ? 0 : 1))))
            return Value::error(CellError::Value);
        return a[static_cast<std::size_t>(k)].value;
    });
}

}  // namespace kg::sheet
