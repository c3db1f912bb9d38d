// The registry forms of IF, IFS, IFERROR, IFNA, SWITCH and CHOOSE. In a
// formula the evaluator handles these names itself and evaluates only the
// branch taken; here every argument arrives evaluated.
#include <cmath>
#include <vector>

#include "components/functions/function_call.h"
#include "components/functions/logical/logical_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Runs `body` once, or once per cell when an argument in a driving position
// (a condition, the tested value, the index) is an array: then every array
// argument is read cell by cell (lift_scalar_args), its elements handed over
// as they are, and the result is an array even of one cell. A single run
// turns an Empty result into 0; cells of a lifted result keep Empty.
template <class Driving, class Body>
Value lift_condition_args(FunctionArgs args, FunctionContext& context, Driving driving, Body body) {
    bool lift = false;
    std::vector<std::size_t> arrays;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].value.is_array()) continue;
        arrays.push_back(i);
        lift = lift || driving(i);
    }
    if (!lift) {
        Value result = body(args);
        if (result.is_empty()) return Value::number(0);
        return finish_result(std::move(result));
    }
    const CellLift every_array{arrays, false, false};
    return lift_scalar_args(args, every_array, context,
                            [&](FunctionArgs cell) { return finish_result(value_to_scalar(body(cell))); });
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
