// DELTA, GESTEP and the error functions ERF, ERF.PRECISE, ERFC and
// ERFC.PRECISE over the shared special functions.
#include "components/functions/distributions/distribution_kernels.h"
#include "components/functions/engineering/engineering_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// The first number and the optional second (default 0) of DELTA and GESTEP.
Value compare(FunctionArgs args, bool at_least) {
    // Arguments are read in order, so when both are errors the first one is returned.
    const ValueOr<double> a = number_arg(args, 0);
    if (!a.ok()) return finish_result(a.error());
    const ValueOr<double> b = number_arg_or(args, 1, 0);
    if (!b.ok()) return finish_result(b.error());
    // DELTA compares the two doubles exactly, with no tolerance. With the default of 0, GESTEP(5)
    // gives 1 and DELTA(5) gives 0.
    const bool hit = at_least ? a.value() >= b.value() : a.value() == b.value();
    return Value::number(hit ? 1 : 0);
}

// Shared frame of the functions of one number: f runs only when the argument is a number, so it
// needs no error handling of its own.
Value unary(FunctionArgs args, double (*f)(double)) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    return finish_result(Value::number(f(x.value())));
}

}  // namespace

Value fn_delta(FunctionArgs args, FunctionContext&) { return compare(args, false); }
Value fn_gestep(FunctionArgs args, FunctionContext&) { return compare(args, true); }

Value fn_erf(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> lower = number_arg(args, 0);
    if (!lower.ok()) return finish_result(lower.error());
    // A second argument left blank in the call counts as absent. A reference to an empty cell does
    // not, and goes on to number_arg as an upper limit.
    if (args.size() < 2 || (args[1].value.is_empty() && !args[1].from_reference))
        return finish_result(Value::number(erf_value(lower.value())));
    const ValueOr<double> upper = number_arg(args, 1);
    if (!upper.ok()) return finish_result(upper.error());
    // Equal limits give 0, and swapping the limits changes the sign.
    return finish_result(Value::number(erf_value(upper.value()) - erf_value(lower.value())));
}

Value fn_erf_precise(FunctionArgs args, FunctionContext&) { return unary(args, erf_value); }
Value fn_erfc(FunctionArgs args, FunctionContext&) { return unary(args, erfc_value); }

}  // namespace kg::sheet
