// Steps shared by the files of the evaluator; not for other modules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "components/calc/eval/eval_types.h"
#include "components/model/formula/expr.h"
#include "components/functions/function_call.h"
#include "components/functions/function_context.h"

namespace kg::sheet {

// ---- references and names (eval_refs.cpp)
EvalResult resolve_reference(EvalContext& context, const Reference& ref);
EvalResult eval_name(EvalContext& context, std::string_view name);
EvalResult eval_struct_ref(EvalContext& context, const StructuredRef& ref);
// The trim operators and TRIMRANGE: flags cut leading or trailing empty
// rows and columns.
struct TrimFlags {
    bool rows_leading = false;
    bool rows_trailing = false;
    bool cols_leading = false;
    bool cols_trailing = false;
};
EvalResult trim_result(EvalContext& context, const EvalResult& result, TrimFlags flags);

// ---- calls (eval_call.cpp)
EvalResult eval_call(EvalContext& context, const ExprFunc& call);
// The argument record of one evaluated argument: a reference's value (several
// areas joined into one row) with from_reference set, any other result's value.
// With ByCall, a kept array read for a single-area reference is left for
// the registry call to charge (read_area_value).
EvalArg to_eval_arg(EvalContext& context, const EvalResult& result, KeptCharge kept_charge = KeptCharge::Now);
EvalResult call_registry_function(EvalContext& context, std::string_view name, std::span<const Expr> args);
// Charges in full, as walks of them, the kept arrays listed in the context's
// kept_reads from `from` on, and drops them; false when there were some and
// the budget is spent.
bool settle_kept_reads(EvalContext& context, std::size_t from);
// The evaluator's own forms (IF, INDEX, ...): exactly the 33 names.
bool is_special_form(std::string_view name);
// Whether a defined name visible from the formula's sheet, spelled as `name`,
// holds a LAMBDA: the user's own function, called also where it is spelled
// like a worksheet function ("Fact" for FACT), so that its recursion is its
// own.
bool defined_lambda_named(const EvalContext& context, std::string_view name);

// ---- special forms (builtin_forms.cpp, reference_forms.cpp); each handles
// one name and returns none for a name it does not know.
std::optional<EvalResult> eval_condition_form(EvalContext& context, std::string_view name,
                                              std::span<const Expr> args);
std::optional<EvalResult> eval_reference_form(EvalContext& context, std::string_view name,
                                              std::span<const Expr> args);
std::optional<EvalResult> eval_lambda_form(EvalContext& context, std::string_view name,
                                           std::span<const Expr> args);
// Calls a lambda value with argument expressions evaluated in the caller's scope.
EvalResult call_lambda(EvalContext& context, const SharedLambda& lambda, std::span<const Expr> args);
// IF once its condition is evaluated (1 to 3 arguments).
EvalResult eval_if_after_condition(EvalContext& context, std::span<const Expr> args, const Value& condition);
EvalResult eval_subtotal(EvalContext& context, std::span<const Expr> args, bool aggregate);
EvalResult eval_cell_info(EvalContext& context, std::span<const Expr> args);
EvalResult eval_text_form(EvalContext& context, std::span<const Expr> args);
// XLOOKUP: its reference path first, else the registry's XLOOKUP.
EvalResult eval_xlookup(EvalContext& context, std::span<const Expr> args);

// What registry functions ask of the evaluation that calls them
// (eval_call.cpp); `criteria` is the criteria area of a database function.
class EvalFunctionContext final : public FunctionContext {
public:
    // `kept_from`: the first of the context's kept_reads that are this
    // call's arguments (those before it belong to calls further out).
    EvalFunctionContext(EvalContext& context, std::optional<Area> criteria, std::size_t kept_from = SIZE_MAX)
        : context_(context), criteria_(criteria), kept_from_(kept_from) {}

    bool uses_1904_dates() const override;
    double now() override;
    double random() override;
    std::uint8_t criterion_formula_matches(std::size_t row, std::size_t column, const Array& database,
                                           std::size_t record) override;
    bool charge_text_bytes(std::uint64_t bytes) override;
    bool charge_steps(std::uint64_t n) override;
    const CriteriaIndex* criteria_index(const Array& range, CriterionKind kind) override;
    bool charge_partial_walk(const Array& array, std::uint64_t cells) override;

private:
    EvalContext& context_;
    std::optional<Area> criteria_;
    std::size_t kept_from_;
};

// VLOOKUP(scalar node, reference of the formula's own sheet, literal column,
// literal FALSE or 0): the calls eval_exact_vlookup takes (eval_call.cpp).
bool exact_vlookup_call(const ExprFunc& call);
// Such a call as eval_call makes it, once its own step and depth are taken,
// without the dispatch and the argument records when an index answers.
Value eval_exact_vlookup(EvalContext& context, const ExprFunc& call);

// SUM of one reference of the formula's own sheet, and that call as
// eval_call makes it once its own step and depth are taken.
bool reference_sum_call(const ExprFunc& call);
Value eval_reference_sum(EvalContext& context, const ExprFunc& call);

// ---- flat scalar steps (flat_eval.cpp)
// Numbers, value operators, ROW() and MOD(a, b): the nodes eval_formula_value
// takes in direct steps whose general result is never a reference.
bool flat_scalar_node(const Expr& e);

// ---- comparison operators
// The answer of comparison operator 6..11 (=, <>, <, >, <=, >=) given how
// its two operands compare.
inline Value comparison_result(int op, Ordering o) {
    switch (op) {
    case 6: return Value::boolean(o == Ordering::Equal);
    case 7: return Value::boolean(o != Ordering::Equal);
    case 8: return Value::boolean(o == Ordering::Less);
    case 9: return Value::boolean(o == Ordering::Greater);
    case 10: return Value::boolean(o != Ordering::Greater);
    default: return Value::boolean(o != Ordering::Less);
    }
}

// ---- value operator chains
// Value operators 0..11 of a left-nested chain (a+b-c*d...), walked without
// recursion on the left: the leftmost operand, then each right operand from
// the innermost link out, combined as they come. Short chains (nearly all)
// are listed on the stack, longer ones on the heap. `value` evaluates an
// operand, `combine` applies one operator.
template <class OperandValue, class Combine>
Value fold_operator_chain(const ExprBinary& top, OperandValue&& value, Combine&& combine) {
    constexpr std::size_t kShortChain = 8;
    std::array<const ExprBinary*, kShortChain> short_chain{&top};
    std::vector<const ExprBinary*> long_chain;
    std::size_t length = 1;
    const Expr* leftmost = top.left.get();
    while (const ExprBinary* b = leftmost->get_if<ExprBinary>()) {
        if (static_cast<int>(b->op) > 11) break;
        if (length == kShortChain) long_chain.assign(short_chain.begin(), short_chain.end());
        if (length < kShortChain) short_chain[length] = b;
        else long_chain.push_back(b);
        ++length;
        leftmost = b->left.get();
    }
    const ExprBinary* const* chain = length <= kShortChain ? short_chain.data() : long_chain.data();
    Value acc = value(*leftmost);
    for (std::size_t k = length; k-- > 0;) {
        const Value right = value(*chain[k]->right);
        acc = combine(static_cast<int>(chain[k]->op), acc, right);
    }
    return acc;
}

// ---- helpers
// Shape of a value: rows x cols of an array, 1 x 1 otherwise.
std::pair<std::uint64_t, std::uint64_t> value_shape(const Value& v);
// True when the sheet index names a sheet of the workbook.
bool sheet_exists(const EvalContext& context, std::uint64_t sheet);

}  // namespace kg::sheet
