// IF, IFS, IFERROR, IFNA, CHOOSE and SWITCH: they evaluate only the
// arguments they need, and a chosen branch that is a reference stays one.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/evaluator.h"
#include "components/model/workbook/workbook.h"
#include "components/functions/function_call.h"
#include "components/functions/function_registry.h"
#include "components/functions/logical/logical_functions.h"

namespace kg::sheet {

namespace {

// The registry's form of `name` on arguments all evaluated: it works cell by
// cell where a driving argument (a condition, the tested value, the index)
// is an array, with the registry's shape rules, and charges the cells it
// builds before it builds them. `body`, when given, runs in place of the
// registry's implementation on the same call path (a formula's own rule over
// the registry's lifting).
EvalResult registry_form_over(EvalContext& context, std::string_view name, std::vector<EvalArg> evaluated,
                              FunctionImpl body = nullptr) {
    const FunctionDescriptor* fn = find_function_descriptor(name);
    if (fn == nullptr) return EvalResult::error(CellError::Name);
    FunctionDescriptor form = *fn;
    if (body != nullptr) form.implementation = body;
    EvalFunctionContext fctx(context, std::nullopt);
    return call_worksheet_function(form, evaluated, fctx);
}

// SWITCH's match in a formula: a value that is not an error matches when it
// compares Equal (compare_values: numbers within its tolerance, texts
// ignoring case, Empty as 0, "" or FALSE) and is of the expression's kind,
// or one of them is Empty. A value that is an error is passed over.
SwitchCase formula_switch_case(const Value& expression, const Value& value) {
    if (value.is_error()) return SwitchCase::Differs;
    const bool same_kind = value.kind() == expression.kind() || value.is_empty() || expression.is_empty();
    return same_kind && compare_values(expression, value) == Ordering::Equal ? SwitchCase::Matches
                                                                             : SwitchCase::Differs;
}

// A formula's SWITCH over an array expression: the registry's lifting, cell
// by cell, with the formula's match.
Value formula_switch_cells(FunctionArgs args, FunctionContext& context) {
    return switch_over(args, context, formula_switch_case);
}

// A branch of IF over an array condition: TRUE or FALSE when it was not
// written at all, Empty when it was left blank.
EvalArg if_array_branch(EvalContext& context, std::span<const Expr> args, std::size_t i, bool fallback) {
    if (i >= args.size()) return EvalArg{Value::boolean(fallback), false};
    if (args[i].is<ExprMissing>()) return EvalArg{Value(), false};
    return EvalArg{eval_to_value(context, args[i]), false};
}

}  // namespace

EvalResult eval_if_after_condition(EvalContext& context, std::span<const Expr> args, const Value& condition) {
    if (condition.is_array()) {
        // Both branches are read and chosen between cell by cell.
        std::vector<EvalArg> evaluated{EvalArg{condition, false}, if_array_branch(context, args, 1, true),
                                       if_array_branch(context, args, 2, false)};
        return registry_form_over(context, "IF", std::move(evaluated));
    }
    const ValueOr<bool> b = value_to_bool(condition);
    if (!b.ok()) return EvalResult::error(b.error());
    const std::size_t branch = b.value() ? 1 : 2;
    if (branch >= args.size()) return Value::boolean(b.value());
    if (args[branch].is<ExprMissing>()) return Value::number(0);
    return eval_expr(context, args[branch]);
}

namespace {

EvalResult eval_if(EvalContext& context, std::span<const Expr> args) {
    if (args.empty() || args.size() > 3) return EvalResult::error(CellError::Value);
    return eval_if_after_condition(context, args, eval_to_value(context, args[0]));
}

EvalResult eval_ifs(EvalContext& context, std::span<const Expr> args) {
    if (args.size() < 2 || args.size() % 2 != 0) return EvalResult::error(CellError::Value);
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const Value condition = eval_to_value(context, args[i]);
        if (condition.is_array()) {
            // An array condition chooses cell by cell: the pairs from it on
            // are all needed (the false ones before it are left behind).
            std::vector<EvalArg> evaluated{EvalArg{condition, false}};
            for (std::size_t j = i + 1; j < args.size(); ++j)
                evaluated.push_back(EvalArg{eval_to_value(context, args[j]), false});
            return registry_form_over(context, "IFS", std::move(evaluated));
        }
        const ValueOr<bool> b = value_to_bool(condition);
        if (!b.ok()) return EvalResult::error(b.error());
        if (b.value()) return eval_expr(context, args[i + 1]);
    }
    return EvalResult::error(CellError::NA);
}

EvalResult eval_iferror(EvalContext& context, std::span<const Expr> args, bool only_na) {
    if (args.size() != 2) return EvalResult::error(CellError::Value);
    auto caught = [only_na](const Value& v) { return v.is_error() && (!only_na || v.as_error() == CellError::NA); };
    EvalResult first = eval_expr(context, args[0]);
    if (first.is_lambda()) return first;
    const Value seen = first.is_reference() ? deref_result(context, first) : first.value();
    if (caught(seen)) return eval_expr(context, args[1]);
    if (seen.is_array()) {
        const Array& a = seen.as_array();
        // The cells past a whole column's block are caught by their fill.
        bool any = std::any_of(a.data.begin(), a.data.end(), caught);
        if (array_has_tail(a)) {
            ArrayTail seen_tail = a.tail;
            array_tail_map_fills(seen_tail, [&](Value& fill) { any = any || caught(fill); });
        }
        // The fallback is read only when some cell is caught, and then cell
        // by cell beside the value.
        if (any) {
            std::vector<EvalArg> evaluated{EvalArg{seen, false}, EvalArg{eval_to_value(context, args[1]), false}};
            return registry_form_over(context, only_na ? "IFNA" : "IFERROR", std::move(evaluated));
        }
    }
    return first;
}

EvalResult eval_choose(EvalContext& context, std::span<const Expr> args) {
    if (args.size() < 2) return EvalResult::error(CellError::Value);
    const Value index = eval_to_value(context, args[0]);
    if (index.is_array()) {
        std::vector<EvalArg> evaluated{EvalArg{index, false}};
        for (std::size_t i = 1; i < args.size(); ++i) evaluated.push_back(EvalArg{eval_to_value(context, args[i]), false});
        return registry_form_over(context, "CHOOSE", std::move(evaluated));
    }
    const ValueOr<double> n = value_to_number(index, context.host.workbook().date_system);
    if (!n.ok()) return EvalResult::error(n.error());
    const std::int64_t k = kg::saturating_cast<std::int64_t>(std::trunc(n.value()));
    if (k < 1 || static_cast<std::uint64_t>(k) >= args.size()) return EvalResult::error(CellError::Value);
    return eval_expr(context, args[static_cast<std::size_t>(k)]);
}

EvalResult eval_switch(EvalContext& context, std::span<const Expr> args) {
    if (args.size() < 3) return EvalResult::error(CellError::Value);
    const Value expression = eval_to_value(context, args[0]);
    if (expression.is_array()) {
        // An array expression is matched cell by cell: every value and result
        // is needed.
        std::vector<EvalArg> evaluated{EvalArg{expression, false}};
        for (std::size_t i = 1; i < args.size(); ++i)
            evaluated.push_back(EvalArg{eval_to_value(context, args[i]), false});
        return registry_form_over(context, "SWITCH", std::move(evaluated), formula_switch_cells);
    }
    if (expression.is_error()) return expression;
    // One value: the values are read in order up to the first match, and
    // only its result is evaluated (a reference stays one).
    const std::size_t pairs = (args.size() - 1) / 2;
    for (std::size_t p = 0; p < pairs; ++p) {
        const Value value = value_to_scalar(eval_to_value(context, args[1 + 2 * p]));
        if (formula_switch_case(expression, value) == SwitchCase::Matches) return eval_expr(context, args[2 + 2 * p]);
    }
    if (args.size() % 2 == 0) return eval_expr(context, args.back());
    return EvalResult::error(CellError::NA);
}

}  // namespace

std::optional<EvalResult> eval_condition_form(EvalContext& context, std::string_view name, std::span<const Expr> args) {
    if (name == "IF") return eval_if(context, args);
    if (name == "IFS") return eval_ifs(context, args);
    if (name == "IFERROR") return eval_iferror(context, args, false);
    if (name == "IFNA") return eval_iferror(context, args, true);
    if (name == "CHOOSE") return eval_choose(context, args);
    if (name == "SWITCH") return eval_switch(context, args);
    return std::nullopt;
}

}  // namespace kg::sheet
