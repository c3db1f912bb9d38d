// LET, LAMBDA, calls of lambda values, ISOMITTED and the lambda array
// functions MAP, REDUCE, SCAN, BYROW, BYCOL and MAKEARRAY.
//
// Scope discipline: LET and invoke_lambda restore the caller's scope on
// every path; a lambda's body sees its captured scope followed by its
// parameters, and runs at the caller's sheet, cell and nesting depth.
#include <cmath>

#include "base/numbers.h"
#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/evaluator.h"
#include "components/model/workbook/workbook.h"
#include "components/functions/function_registry.h"

namespace kg::sheet {

// A lambda as a value: it owns its body and a copy of the bindings in force where it was written,
// so it can be called after the LET or the call that made it has ended.
struct LambdaValue {
    std::vector<std::string> params;
    std::vector<Binding> captured;
    Expr body;
};

namespace {

// Restores the scope's length when a construct that pushed bindings ends.
class ScopeGuard {
public:
    // Notes the scope's length on entry. The destructor cuts the scope back to it on early error
    // returns as well as on the normal one.
    explicit ScopeGuard(EvalContext& context) : context_(context), length_(context.scope.size()) {}
    // This drops what was pushed since, counting from the front, so code under the guard may push
    // bindings or swap the scope out and back, but must not leave it shorter than it found it.
    ~ScopeGuard() { context_.scope.resize(length_); }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    EvalContext& context_;
    std::size_t length_;
};

// Binds name and value pairs from left to right, then evaluates the last argument.
// LET(x,2,y,x+1,x*y) binds x to 2, then y to 3 because x is already in scope, and the body gives
// 6.
EvalResult eval_let(EvalContext& context, std::span<const Expr> args) {
    // Pairs plus one body make an odd count of at least three: five arguments are two pairs and
    // the body.
    if (args.size() < 3 || args.size() % 2 == 0) return EvalResult::error(CellError::Value);
    ScopeGuard guard(context);
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        // The name must stand in the formula as a bare name, which is why LET takes unevaluated
        // expressions. A failure in a later pair still drops the earlier bindings through the
        // guard.
        const ExprName* name = args[i].get_if<ExprName>();
        if (name == nullptr) return EvalResult::error(CellError::Value);
        // The result is bound as it comes: a reference stays a reference, a lambda can be called
        // by the name, and an error is stored here instead of ending the LET.
        EvalResult value = eval_expr(context, args[i + 1]);
        context.scope.push_back(Binding{name->name, std::move(value)});
    }
    // The body is evaluated before the guard's destructor runs, so the bindings are still there
    // while it works.
    return eval_expr(context, args.back());
}

// Builds the lambda without evaluating its body. The last argument is the body and those before it
// are parameter names, so a single argument makes a lambda with no parameters.
EvalResult eval_lambda(EvalContext& context, std::span<const Expr> args) {
    if (args.empty()) return EvalResult::error(CellError::Value);
    // The scope is copied at this moment and later bindings do not reach it. In
    // LET(f,LAMBDA(...),...) the name f is pushed after this copy, so the lambda's captured scope
    // does not hold f.
    auto lambda = std::make_shared<LambdaValue>(LambdaValue{{}, context.scope, args.back()});
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        const ExprName* name = args[i].get_if<ExprName>();
        if (name == nullptr) return EvalResult::error(CellError::Value);
        std::string_view p = name->name;
        // A parameter written in brackets is bound by its inner name: "[x]" becomes "x", the name
        // the body uses. The size test comes first because front() and back() need a character to
        // read.
        if (p.size() >= 2 && p.front() == '[' && p.back() == ']') p = p.substr(1, p.size() - 2);
        lambda->params.emplace_back(p);
    }
    return SharedLambda(std::move(lambda));
}

// Every road into a lambda (a call in a formula, through a defined name or a
// LET variable, and the lambda array functions) comes here, and each call
// costs the bindings it sets up: a recursion spends its budget the same way
// whichever road it takes.
EvalResult invoke_lambda(EvalContext& context, const LambdaValue& lambda, std::vector<Binding> bindings) {
    // One step for the call plus one for each binding it sets up: three captured bindings and two
    // arguments cost 6. The charge comes before the scope is touched, so a refused call leaves the
    // caller's bindings in place.
    if (!charge_steps(context, 1 + lambda.captured.size() + bindings.size())) return EvalResult::error(CellError::Calc);
    // Moved, not copied, so the caller's scope costs nothing to set aside. From here to the
    // restore below there must be no early return, or the caller would go on with the lambda's
    // bindings.
    std::vector<Binding> saved = std::move(context.scope);
    // The body sees what was in force where the lambda was written, not the caller's names. The
    // parameters go on after that, so a search from the back, as in eval_isomitted, meets a
    // parameter before a captured binding of the same name.
    context.scope = lambda.captured;
    for (Binding& b : bindings) context.scope.push_back(std::move(b));
    EvalResult result = eval_expr(context, lambda.body);
    context.scope = std::move(saved);
    return result;
}

// Calls with already evaluated values bound to the parameters in order.
Value invoke_with_values(EvalContext& context, const LambdaValue& lambda, std::initializer_list<Value> values) {
    // Values are matched to parameters by position. Values beyond the last parameter are dropped,
    // and parameters beyond the last value get no binding.
    std::vector<Binding> bindings;
    std::size_t i = 0;
    for (const Value& v : values) {
        if (i < lambda.params.size()) bindings.push_back(Binding{lambda.params[i], v});
        ++i;
    }
    // A lambda may answer with a reference, so its result is dereferenced first; an error then
    // passes through unchanged and other values are reduced to a scalar, ready to be one element
    // of the caller's array.
    const Value v = deref_result(context, invoke_lambda(context, lambda, std::move(bindings)));
    return v.is_error() ? v : value_to_scalar(v);
}

// The function argument of the lambda array functions: a lambda, or a bare
// worksheet-function name made into one with n parameters.
SharedLambda lambda_from_arg(EvalContext& context, const Expr& arg, std::size_t n) {
    // A bare name is tried as a function only when no binding in scope and no defined name claims
    // it, so a LET variable called sum wins over SUM. This is what lets BYROW(A1:B3,SUM) work
    // without a written LAMBDA.
    if (const ExprName* bare = arg.get_if<ExprName>()) {
        bool bound = false;
        for (const Binding& b : context.scope) bound = bound || ascii_iequals(b.name, bare->name);
        // The defined-name lookup takes a 32-bit sheet index, so a larger one is capped here
        // instead of wrapping round to some other sheet.
        const std::uint32_t sheet = static_cast<std::uint32_t>(std::min<std::uint64_t>(context.sheet, UINT32_MAX));
        const std::string upper = ascii_upper(bare->name);
        if (!bound && find_defined_name(context.host.workbook(), bare->name, sheet) == nullptr &&
            find_function_descriptor(upper) != nullptr) {
            auto lambda = std::make_shared<LambdaValue>();
            std::vector<Expr> call_args;
            for (std::size_t i = 0; i < n; ++i) {
                // Makes up one parameter for each value the caller will pass and hands them on in
                // order: SUM with n = 2 gets the body SUM(_xleta.0,_xleta.1). Its captured scope
                // stays empty.
                lambda->params.push_back("_xleta." + std::to_string(i));
                call_args.push_back(Expr::name(lambda->params.back()));
            }
            lambda->body = Expr::func(upper, std::move(call_args));
            return lambda;
        }
    }
    // Other arguments are evaluated in the ordinary way, which covers LAMBDA itself and names
    // bound to one. A result that is no lambda, an error included, gives null, and the callers
    // here answer that with #VALUE!.
    const EvalResult r = eval_expr(context, arg);
    return r.is_lambda() ? r.lambda() : nullptr;
}

// Lets the array functions treat a scalar as a one-cell array. An array that already exists is
// shared, not copied.
SharedArray as_array(const Value& v) {
    if (v.is_array()) return v.shared_array();
    return make_shared_array(array_from_scalar(v));
}

// The last gate before a built array leaves these functions: it must have at least one row and one
// column, and exactly rows * cols elements, or the result is #CALC!.
Value finish_array(Array a) {
    if (a.rows == 0 || a.cols == 0 || a.rows * a.cols != a.data.size()) return Value::error(CellError::Calc);
    return Value::array(std::move(a));
}

// Calls the lambda once for each cell of the result, passing the element of each array at that
// position. The arrays are evaluated before the lambda, since their number decides how many
// parameters a bare function name is given.
EvalResult eval_map(EvalContext& context, std::span<const Expr> args) {
    if (args.size() < 2) return EvalResult::error(CellError::Value);
    std::vector<SharedArray> arrays;
    std::uint64_t rows = 0, cols = 0;
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        arrays.push_back(as_array(eval_to_value(context, args[i])));
        // Rows and columns grow independently: a 3x1 and a 1x2 array give a 3x2 result and six
        // calls, with the smaller arrays read through array_get_broadcast.
        rows = std::max(rows, arrays.back()->rows), cols = std::max(cols, arrays.back()->cols);
    }
    const SharedLambda lambda = lambda_from_arg(context, args.back(), arrays.size());
    if (!lambda) return EvalResult::error(CellError::Value);
    // The size is checked and charged before the output is reserved, so an oversized result is
    // refused before memory is taken for it. This charge covers the output cells; invoke_lambda
    // charges for the calls on top.
    if (rows * cols > kMaxAreaCells) return EvalResult::error(CellError::Num);
    if (!charge_steps(context, rows * cols)) return EvalResult::error(CellError::Calc);
    Array out{rows, cols, {}};
    out.data.reserve(rows * cols);
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::uint64_t c = 0; c < cols; ++c) {
            // Looked at before each call, so a spent budget ends the whole MAP with one #CALC!
            // instead of running on through the remaining cells.
            if (budget_spent(context)) return EvalResult::error(CellError::Calc);
            std::vector<Binding> bindings;
            // Stops at the shorter of the two lists, so neither the arrays nor the parameters are
            // read past their end.
            for (std::size_t i = 0; i < arrays.size() && i < lambda->params.size(); ++i) {
                bindings.push_back(Binding{lambda->params[i], array_get_broadcast(*arrays[i], r, c)});
            }
            const Value v = deref_result(context, invoke_lambda(context, *lambda, std::move(bindings)));
            if (!charge_built_text(context, v)) return EvalResult::error(CellError::Calc);
            out.data.push_back(v.is_error() ? v : value_to_scalar(v));
        }
    }
    return finish_array(std::move(out));
}

// Carries an accumulator through the array in stored order, passing it first and the element
// second. From 0 over {1,2,3} with a sum, it goes 1, 3, 6: REDUCE returns 6 and SCAN returns
// {1,3,6}, without the starting value.
EvalResult eval_reduce_scan(EvalContext& context, std::span<const Expr> args, bool scan) {
    if (args.size() != 3) return EvalResult::error(CellError::Value);
    Value acc = eval_to_value(context, args[0]);
    const SharedArray array = as_array(eval_to_value(context, args[1]));
    const SharedLambda lambda = lambda_from_arg(context, args[2], 2);
    if (!lambda || lambda->params.size() != 2) return EvalResult::error(CellError::Value);
    // SCAN alone stores a result for each element, so it alone pays for output cells; both forms
    // pay for their calls in invoke_lambda.
    if (scan && !charge_steps(context, array->data.size())) return EvalResult::error(CellError::Calc);
    Array out{array->rows, array->cols, {}};
    for (const Value& e : array->data) {
        if (budget_spent(context)) return EvalResult::error(CellError::Calc);
        // The accumulator is not reduced to a scalar, so it can be an array that grows from call
        // to call. An error does not stop the loop either: it is handed to the next call, which
        // may deal with it.
        acc = deref_result(context, invoke_lambda(context, *lambda, {Binding{lambda->params[0], acc},
                                                                     Binding{lambda->params[1], e}}));
        // SCAN stores a scalar form of the accumulator, while the next call still receives the
        // full value.
        if (scan) {
            if (!charge_built_text(context, acc)) return EvalResult::error(CellError::Calc);
            out.data.push_back(value_to_scalar(acc));
        }
    }
    if (!scan) return acc;
    return finish_array(std::move(out));
}

// Calls the lambda once for each row or column, passing that line as an array, and collects one
// scalar from each call.
EvalResult eval_by_line(EvalContext& context, std::span<const Expr> args, bool by_row) {
    if (args.size() != 2) return EvalResult::error(CellError::Value);
    const SharedArray array = as_array(eval_to_value(context, args[0]));
    const SharedLambda lambda = lambda_from_arg(context, args[1], 1);
    if (!lambda || lambda->params.empty()) return EvalResult::error(CellError::Value);
    const std::uint64_t lines = by_row ? array->rows : array->cols;
    const std::uint64_t length = by_row ? array->cols : array->rows;
    // Pays for copying each line and for its one result: a 3x4 array by row costs 3 * (4 + 1) = 15
    // steps, before the calls themselves.
    if (!charge_steps(context, lines * (length + 1))) return EvalResult::error(CellError::Calc);
    std::vector<Value> results;
    for (std::uint64_t i = 0; i < lines; ++i) {
        if (budget_spent(context)) return EvalResult::error(CellError::Calc);
        std::vector<Value> line;
        for (std::uint64_t j = 0; j < length; ++j) {
            line.push_back(by_row ? array_get_broadcast(*array, i, j) : array_get_broadcast(*array, j, i));
        }
        // The line keeps its direction, so functions in the body that look at its shape see a row
        // as a row and a column as a column.
        const Value arg = Value::array(by_row ? row_array_from_values(std::move(line))
                                              : column_array_from_values(std::move(line)));
        results.push_back(invoke_with_values(context, *lambda, {arg}));
        if (!charge_built_text(context, results.back())) return EvalResult::error(CellError::Calc);
    }
    // The count is read first because the next statement moves the results away. BYROW gives a
    // column n high, BYCOL a row n wide.
    const std::uint64_t n = results.size();
    return finish_array(by_row ? Array{n, 1, std::move(results)} : Array{1, n, std::move(results)});
}

// Fills an array by calling the lambda with each row and column number, counted from 1 and going
// row by row: 2 by 3 with r*c gives 1,2,3 and then 2,4,6.
EvalResult eval_makearray(EvalContext& context, std::span<const Expr> args) {
    if (args.size() != 3) return EvalResult::error(CellError::Value);
    const DateSystem ds = context.host.workbook().date_system;
    const ValueOr<double> rows = value_to_number(value_to_scalar(eval_to_value(context, args[0])), ds);
    if (!rows.ok()) return EvalResult::error(rows.error());
    const ValueOr<double> cols = value_to_number(value_to_scalar(eval_to_value(context, args[1])), ds);
    if (!cols.ok()) return EvalResult::error(cols.error());
    // Sizes are truncated, so 2.9 means 2 and 0.5 means 0, which is refused below. The saturating
    // cast brings a huge number to the end of the integer range, where the limit test catches it.
    const std::int64_t r = kg::saturating_cast<std::int64_t>(std::trunc(rows.value()));
    const std::int64_t c = kg::saturating_cast<std::int64_t>(std::trunc(cols.value()));
    // Each side is tested against the limit before the product is formed, so the multiplication
    // only sees two positive numbers no larger than kMaxAreaCells.
    if (r < 1 || c < 1 || r > static_cast<std::int64_t>(kMaxAreaCells) || c > static_cast<std::int64_t>(kMaxAreaCells) ||
        static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(c) > kMaxAreaCells) {
        return EvalResult::error(CellError::Value);
    }
    const SharedLambda lambda = lambda_from_arg(context, args[2], 2);
    if (!lambda || lambda->params.size() != 2) return EvalResult::error(CellError::Value);
    const std::uint64_t cells = static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(c);
    if (!charge_steps(context, cells)) return EvalResult::error(CellError::Calc);
    Array out{static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(c), {}};
    out.data.reserve(cells);
    for (std::int64_t i = 1; i <= r; ++i) {
        for (std::int64_t j = 1; j <= c; ++j) {
            if (budget_spent(context)) return EvalResult::error(CellError::Calc);
            out.data.push_back(invoke_with_values(context, *lambda, {Value::number(static_cast<double>(i)),
                                                                      Value::number(static_cast<double>(j))}));
            if (!charge_built_text(context, out.data.back())) return EvalResult::error(CellError::Calc);
        }
    }
    return finish_array(std::move(out));
}

// Answers from the binding and does not evaluate the argument. It is true when the name is bound
// to an empty value, as call_lambda does for a left-out argument; a name bound to a reference
// gives false even when the cell is blank.
EvalResult eval_isomitted(EvalContext& context, std::span<const Expr> args) {
    if (args.empty()) return Value::boolean(false);
    const ExprName* name = args[0].get_if<ExprName>();
    if (name == nullptr) return Value::boolean(false);
    // Searched from the back so that the innermost binding of a name decides; an outer one with
    // the same name is not looked at.
    for (auto it = context.scope.rbegin(); it != context.scope.rend(); ++it) {
        if (ascii_iequals(it->name, name->name)) return Value::boolean(it->result.is_value() && it->result.value().is_empty());
    }
    return Value::boolean(false);
}

}  // namespace

// Evaluates the arguments in the caller's scope, before invoke_lambda swaps it out. They are bound
// unreduced, so the body can still use a reference as a reference, and an error argument does not
// stop the call.
EvalResult call_lambda(EvalContext& context, const SharedLambda& lambda, std::span<const Expr> args) {
    const std::size_t n = lambda->params.size();
    // The counts must match, with one exception: a lambda with one parameter may be called with
    // empty parentheses, and that parameter is then bound to an empty value.
    if (args.size() != n && !(n == 1 && args.empty())) return EvalResult::error(CellError::Value);
    std::vector<Binding> bindings;
    for (std::size_t i = 0; i < n; ++i) {
        EvalResult r = i < args.size() ? eval_expr(context, args[i]) : EvalResult(Value());
        bindings.push_back(Binding{lambda->params[i], std::move(r)});
    }
    return invoke_lambda(context, *lambda, std::move(bindings));
}

// Takes unevaluated arguments because LET and LAMBDA need the names themselves. The comparison is
// exact, so the name must arrive in upper case. No value means the name is not one of these forms,
// which differs from a form that failed.
std::optional<EvalResult> eval_lambda_form(EvalContext& context, std::string_view name, std::span<const Expr> args) {
    if (name == "LET") return eval_let(context, args);
    if (name == "LAMBDA") return eval_lambda(context, args);
    if (name == "MAP") return eval_map(context, args);
    if (name == "REDUCE") return eval_reduce_scan(context, args, false);
    if (name == "SCAN") return eval_reduce_scan(context, args, true);
    if (name == "BYROW") return eval_by_line(context, args, true);
    if (name == "BYCOL") return eval_by_line(context, args, false);
    if (name == "MAKEARRAY") return eval_makearray(context, args);
    if (name == "ISOMITTED") return eval_isomitted(context, args);
    return std::nullopt;
}

}  // namespace kg::sheet
