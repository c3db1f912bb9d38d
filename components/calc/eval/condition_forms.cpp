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

namespace kg::sheet {

namespace {

// An absent branch of IF: the argument was not written at all.
Value if_array_branch(EvalContext& context, std::span<const Expr> args, std::size_t i, bool fallback) {
    if (i >= args.size()) return Value::boolean(fallback);
    if (args[i].is<ExprMissing>()) return Value();
    return eval_to_value(context, args[i]);
}

// The registry's form of `name` on arguments all evaluated: it works cell by
// cell where a driving argument (a condition, the tested value, the index)
// is an array, with the registry's shape rules. The array it builds costs
// its cells.
EvalResult registry_form_over(EvalContext& context, std::string_view name, std::vector<EvalArg> evaluated) {
    const FunctionDescriptor* fn = find_function_descriptor(name);
    if (fn == nullptr) return EvalResult::error(CellError::Name);
    EvalFunctionContext fctx(context, std::nullopt);
    const Value result = call_worksheet_function(*fn, evaluated, fctx);
    if (result.is_array() && !charge_steps(context, result.as_array().data.size())) {
        return EvalResult::error(CellError::Calc);
    }
    return result;
}

}  // namespace

EvalResult eval_if_after_condition(EvalContext& context, std::span<const Expr> args, const Value& condition) {
    if (condition.is_array()) {
        const Value yes = if_array_branch(context, args, 1, true);
        const Value no = if_array_branch(context, args, 2, false);
        const Array& c = condition.as_array();
        std::uint64_t rows = c.rows, cols = c.cols;
        for (const Value* v : {&yes, &no}) {
            const auto [r, k] = value_shape(*v);
            rows = std::max(rows, r), cols = std::max(cols, k);
        }
        // Over whole columns the choice is made for the blocks read, and once
        // for the cells past them (once per band past some block over areas
        // differing both ways, crossed_tail), which the result keeps as its
        // tail; other mixes choose over every cell of the areas.
        const Value* operands[] = {&condition, &yes, &no};
        const bool tails = std::any_of(std::begin(operands), std::end(operands),
                                       [](const Value* v) { return v->is_array() && array_has_tail(v->as_array()); });
        const std::optional<CellwiseBlock> block = cellwise_tail_block(operands);
        const std::optional<CrossedShape> crossed = tails && !block ? crossed_tail_shape(operands) : std::nullopt;
        const std::optional<CellwiseBlock> grid = tails && !block ? std::optional(cellwise_grid(operands)) : std::nullopt;
        auto at = [&](const Value& v, std::uint64_t r, std::uint64_t k) {
            if (!v.is_array()) return v;
            const std::optional<CellwiseBlock>& over = block ? block : grid;
            return over ? cellwise_operand_at(*over, v.as_array(), r, k) : array_get_broadcast(v.as_array(), r, k);
        };
        auto choose = [&](std::uint64_t r, std::uint64_t k) {
            const ValueOr<bool> b = value_to_bool(at(condition, r, k));
            if (!b.ok()) return Value::error(b.error());
            return at(b.value() ? yes : no, r, k);
        };
        std::optional<CrossedTail> crossed_tail_read;
        if (crossed) {
            if (!charge_steps(context, crossed->regions())) return EvalResult::error(CellError::Calc);
            crossed_tail_read = crossed_tail(*crossed, kMaxAreaCells, choose);
        }
        if (block) rows = block->rows, cols = block->cols;
        else if (crossed_tail_read) rows = crossed_tail_read->rows, cols = crossed_tail_read->cols;
        else if (grid) rows = grid->grid_rows, cols = grid->grid_cols;
        if (rows * cols > kMaxAreaCells) return EvalResult::error(CellError::Num);
        // The cells chosen are built: charged before, as every array's.
        if (!charge_steps(context, rows * cols)) return EvalResult::error(CellError::Calc);
        Array out{rows, cols, {}};
        out.data.reserve(rows * cols);
        for (std::uint64_t r = 0; r < rows; ++r)
            for (std::uint64_t k = 0; k < cols; ++k) out.data.push_back(choose(r, k));
        if (block) out.tail = cellwise_tail(*block, choose);
        else if (crossed_tail_read) out.tail = std::move(crossed_tail_read->tail);
        return Value::array(std::move(out));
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
    const Value subject = value_to_scalar(eval_to_value(context, args[0]));
    if (subject.is_error()) return subject;
    const std::size_t pairs = (args.size() - 1) / 2;
    for (std::size_t p = 0; p < pairs; ++p) {
        const Value candidate = value_to_scalar(eval_to_value(context, args[1 + 2 * p]));
        if (candidate.is_error()) continue;
        const bool same_kind = candidate.kind() == subject.kind() || candidate.is_empty() || subject.is_empty();
        if (same_kind && compare_values(subject, candidate) == Ordering::Equal) return eval_expr(context, args[2 + 2 * p]);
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
