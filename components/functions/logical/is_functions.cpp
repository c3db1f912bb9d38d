// The IS functions, ISEVEN and ISODD.
#include <cmath>

#include "components/functions/logical/logical_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Tests the kind or the parity of one argument. The IS functions pass a predicate to is_value,
// which reduces the argument to a scalar and wraps the verdict as a truth value, so an error is
// something to test and not something to pass on. ISEVEN and ISODD go through parity instead, and
// there a failed conversion becomes the result.
template <class Test>
Value is_value(FunctionArgs args, Test test) {
    const Value value = args.empty() ? Value() : value_to_scalar(args[0].value);
    return Value::boolean(test(value));
}

bool is_na(const Value& v) { return v.is_error() && v.as_error() == CellError::NA; }

// The parity of the integer part: 0 even, 1 odd, or the error.
ValueOr<int> parity(FunctionArgs args) {
    const Value value = args.empty() ? Value() : value_to_scalar(args[0].value);
    // Truth values are turned away before value_to_number sees them, so ISODD(TRUE) is #VALUE!.
    if (value.is_bool()) return CellError::Value;
    const auto number = value_to_number(value, DateSystem::D1900);
    if (!number.ok()) return number.error();
    // Dropping the sign first leaves fmod only 0 or 1 to return: -3.7 becomes 3.7, then 3, which
    // is odd.
    const double x = std::trunc(std::fabs(number.value()));
    // The limit is 2^53, above which doubles no longer hold every integer and parity loses its
    // meaning. The negated comparison also catches NaN.
    if (!(x <= 9007199254740992.0)) return CellError::Num;
    return static_cast<int>(std::fmod(x, 2.0));
}

}  // namespace

Value fn_isblank(FunctionArgs args, FunctionContext&) {
    return is_value(args, [](const Value& v) { return v.is_empty(); });
}
Value fn_iserr(FunctionArgs args, FunctionContext&) {
    return is_value(args, [](const Value& v) { return v.is_error() && !is_na(v); });
}
Value fn_iserror(FunctionArgs args, FunctionContext&) {
    return is_value(args, [](const Value& v) { return v.is_error(); });
}
Value fn_isna(FunctionArgs args, FunctionContext&) { return is_value(args, is_na); }
Value fn_isnumber(FunctionArgs args, FunctionContext&) {
    return is_value(args, [](const Value& v) { return v.is_number(); });
}
Value fn_istext(FunctionArgs args, FunctionContext&) {
    return is_value(args, [](const Value& v) { return v.is_text(); });
}
Value fn_isnontext(FunctionArgs args, FunctionContext&) {
    return is_value(args, [](const Value& v) { return !v.is_text(); });
}
Value fn_islogical(FunctionArgs args, FunctionContext&) {
    return is_value(args, [](const Value& v) { return v.is_bool(); });
}

Value fn_iseven(FunctionArgs args, FunctionContext&) {
    const auto p = parity(args);
    return p.ok() ? Value::boolean(p.value() == 0) : finish_result(p.error());
}

Value fn_isodd(FunctionArgs args, FunctionContext&) {
    const auto p = parity(args);
    return p.ok() ? Value::boolean(p.value() == 1) : finish_result(p.error());
}

}  // namespace kg::sheet
