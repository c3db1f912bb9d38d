// flat_eval: a formula's value with its most common scalar nodes (numbers,
// the value operators, IF, ROW() and MOD, an exact VLOOKUP into a reference
// and the SUM of one reference) worked out in direct steps, without
// the node dispatch, the call table and the registry's argument records they
// pass through in eval_expr. Each step is the general evaluator's own: the
// same depth and step charges, the same cell reads in the same order, the
// same helpers for every value that is not a plain number (or, for IF's
// condition, a boolean); every other node goes to eval_expr or eval_to_value
// as it stands. So a value, an error and a spent budget come out as they
// would there; nothing is kept between evaluations.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/evaluator.h"
#include "components/functions/function_call.h"
#include "components/functions/function_registry.h"
#include "components/functions/math/math_trig_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

const FunctionDescriptor* mod_descriptor() {
    // The registry never changes once made.
    static const FunctionDescriptor* const kMod = find_function_descriptor("MOD");
    return kMod;
}

enum class FlatCall : std::uint8_t { None, If, Row, Mod, VLookup, Sum };

// The calls taken here, by the exact upper-case name the dispatch compares,
// and only with the argument counts whose general path is mirrored.
FlatCall flat_call(const ExprFunc& call) {
    const std::string& name = call.name;
    const std::size_t n = call.args.size();
    if (name.size() == 2) return name[0] == 'I' && name[1] == 'F' && n >= 1 && n <= 3 ? FlatCall::If : FlatCall::None;
    if (name.size() == 7) return exact_vlookup_call(call) ? FlatCall::VLookup : FlatCall::None;
    if (name.size() != 3) return FlatCall::None;
    if (name[0] == 'R' && name[1] == 'O' && name[2] == 'W') return n == 0 ? FlatCall::Row : FlatCall::None;
    if (name[0] == 'S' && name[1] == 'U' && name[2] == 'M') return reference_sum_call(call) ? FlatCall::Sum : FlatCall::None;
    if (name[0] == 'M' && name[1] == 'O' && name[2] == 'D') {
        const FunctionDescriptor* fn = mod_descriptor();
        if (fn != nullptr && n >= fn->min_args && n <= fn->max_args && n == 2) return FlatCall::Mod;
    }
    return FlatCall::None;
}

bool is_value_operator(const Expr& e) {
    return e.kind() == ExprKind::Binary && static_cast<int>(e.as<ExprBinary>().op) <= 11;
}

Value flat_node(EvalContext& context, const Expr& e);

// A number, the commonest operand, is answered here without the frame of
// flat_node; every other node goes there.
inline Value flat_expr(EvalContext& context, const Expr& e) {
    if (e.kind() != ExprKind::Number) return flat_node(context, e);
    if (context.depth >= kMaxEvalDepth || !charge_steps(context, 1)) return Value::error(CellError::Calc);
    return numeric_result(e.as<double>());
}

// deref_result of a general result, a value moved out instead of copied.
Value value_of(EvalContext& context, EvalResult&& result) {
    if (result.is_value()) return std::move(result.value());
    return deref_result(context, result);
}

// eval_to_value: a reference keeps its own one-cell read.
Value flat_value(EvalContext& context, const Expr& e) {
    if (e.kind() == ExprKind::Ref) return eval_to_value(context, e);
    return flat_expr(context, e);
}

// Two numbers as combine_values takes them: arithmetic through
// numeric_result, comparisons by the tolerant number order.
Value flat_combine(EvalContext& context, int op, const Value& left, const Value& right) {
    if ((op <= 3 || op >= 6) && left.is_number() && right.is_number()) {
        const double x = left.as_number(), y = right.as_number();
        switch (op) {
        case 0: return numeric_result(x + y);
        case 1: return numeric_result(x - y);
        case 2: return numeric_result(x * y);
        case 3: return y == 0 ? Value::error(CellError::Div0) : numeric_result(x / y);
        default: break;
        }
        return comparison_result(op, compare_numbers_tolerant(x, y));
    }
    return combine_values(context, op, left, right);
}

// A chain of two links or more (rare), apart so that its lists do not
// weigh on the frame of every node.
[[gnu::noinline]] Value flat_long_chain(EvalContext& context, const ExprBinary& top) {
    return fold_operator_chain(
        top, [&](const Expr& operand) { return flat_value(context, operand); },
        [&](int op, const Value& left, const Value& right) { return flat_combine(context, op, left, right); });
}

// The operator chain as eval_expr unwinds it: the leftmost operand first,
// then each right operand from the innermost link out; the links themselves
// cost no step.
Value flat_chain(EvalContext& context, const ExprBinary& top) {
    if (!is_value_operator(*top.left)) {
        // One link (most operators): its result is made in place.
        const Value left = flat_value(context, *top.left);
        const Value right = flat_value(context, *top.right);
        return flat_combine(context, static_cast<int>(top.op), left, right);
    }
    return flat_long_chain(context, top);
}

[[gnu::noinline]] Value flat_if(EvalContext& context, std::span<const Expr> args) {
    Value condition = flat_value(context, args[0]);
    bool yes = false;
    if (condition.is_number()) yes = condition.as_number() != 0.0;  // NaN is true
    else if (condition.is_bool()) yes = condition.as_bool();
    else return value_of(context, eval_if_after_condition(context, args, condition));
    const std::size_t branch = yes ? 1 : 2;
    if (branch >= args.size()) return Value::boolean(yes);
    if (args[branch].is<ExprMissing>()) return Value::number(0);
    return flat_expr(context, args[branch]);
}

// A registry argument: the nodes whose general result is never a reference
// give a plain value record; any other goes through eval_expr.
EvalArg flat_arg(EvalContext& context, const Expr& e) {
    if (flat_scalar_node(e)) return EvalArg{flat_expr(context, e), false};
    return to_eval_arg(context, eval_expr(context, e));
}

[[gnu::noinline]] Value flat_mod(EvalContext& context, std::span<const Expr> args) {
    std::array<EvalArg, 2> evaluated{flat_arg(context, args[0]), flat_arg(context, args[1])};
    const Value& number = evaluated[0].value;
    const Value& divisor = evaluated[1].value;
    if (number.is_number() && divisor.is_number()) {
        // finish_result of the remainder, as numeric_result makes it.
        const ValueOr<double> r = mod_remainder(number.as_number(), divisor.as_number());
        return r.ok() ? numeric_result(r.value()) : Value::error(r.error());
    }
    EvalFunctionContext fctx(context, std::nullopt);
    Value result = call_worksheet_function(*mod_descriptor(), evaluated, fctx);
    // An array a function built costs its cells.
    if (result.is_array() && !charge_steps(context, result.as_array().data.size())) {
        return Value::error(CellError::Calc);
    }
    return result;
}

// Any other call: eval_expr's step and depth around eval_call, without the
// node dispatch in between; the result's value is taken once the depth is
// restored, as value_of(eval_expr) takes it.
[[gnu::noinline]] Value flat_other_call(EvalContext& context, const ExprFunc& call) {
    if (context.depth >= kMaxEvalDepth || !charge_steps(context, 1)) return Value::error(CellError::Calc);
    EvalResult result = [&] {
        struct EvalDepthStep {
            std::uint64_t& depth;
            ~EvalDepthStep() { --depth; }
        } step{++context.depth};
        return eval_call(context, call);
    }();
    return value_of(context, std::move(result));
}

Value flat_node(EvalContext& context, const Expr& e) {
    FlatCall call = FlatCall::None;
    switch (e.kind()) {
    case ExprKind::Number: break;
    case ExprKind::Binary:
        if (!is_value_operator(e)) return value_of(context, eval_expr(context, e));
        break;
    case ExprKind::Func:
        call = flat_call(e.as<ExprFunc>());
        if (call == FlatCall::None) return flat_other_call(context, e.as<ExprFunc>());
        // A LAMBDA name spelled like the registry function takes the call.
        if (call != FlatCall::If && call != FlatCall::Row && defined_lambda_named(context, e.as<ExprFunc>().name))
            return flat_other_call(context, e.as<ExprFunc>());
        break;
    default: return value_of(context, eval_expr(context, e));
    }
    if (context.depth >= kMaxEvalDepth || !charge_steps(context, 1)) return Value::error(CellError::Calc);
    struct EvalDepthStep {
        std::uint64_t& depth;
        ~EvalDepthStep() { --depth; }
    } step{++context.depth};
    switch (call) {
    case FlatCall::None:
        if (e.kind() == ExprKind::Number) return numeric_result(e.as<double>());
        return flat_chain(context, e.as<ExprBinary>());
    case FlatCall::If: return flat_if(context, e.as<ExprFunc>().args);
    case FlatCall::Row: return Value::number(context.row + 1.0);
    case FlatCall::Mod: return flat_mod(context, e.as<ExprFunc>().args);
    case FlatCall::VLookup: return eval_exact_vlookup(context, e.as<ExprFunc>());
    case FlatCall::Sum: return eval_reference_sum(context, e.as<ExprFunc>());
    }
    return Value::error(CellError::Value);
}

}  // namespace

bool flat_scalar_node(const Expr& e) {
    switch (e.kind()) {
    case ExprKind::Number: return true;
    case ExprKind::Binary: return is_value_operator(e);
    case ExprKind::Func: {
        const FlatCall call = flat_call(e.as<ExprFunc>());
        return call == FlatCall::Row || call == FlatCall::Mod;
    }
    default: return false;
    }
}

Value eval_formula_value(EvalContext& context, const Expr& expr) {
    if (!context.flat_steps) return value_of(context, eval_expr(context, expr));
    return flat_expr(context, expr);
}

}  // namespace kg::sheet
