// The calling pattern of the math table's number functions: read one or two
// numbers in argument order (the first error wins), compute, and pass the
// outcome through finish_result.
#pragma once

#include <cmath>

#include "components/core/rounding.h"
#include "components/functions/util/args.h"

namespace kg::sheet::math_calls {

// A number brought to 15 significant digits, so that binary noise
// (2.9999999999999996 for 3) does not decide a rounding. From 1E+15 on the
// fifteenth digit lies at or left of the units: rounding there would drop
// whole digits (9007199254740992 would become 9007199254740990, and the
// ceiling of a quotient 18014398509481984 that of 18014398509482000), so
// such a number is kept as it is.
inline double without_noise(double x) { return std::fabs(x) < 1e15 ? round_significant(x, 15) : x; }

template <class F>
Value unary(FunctionArgs args, F&& f) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    return finish_result(ValueOr<double>(f(x.value())));
}

template <class F>
Value binary(FunctionArgs args, F&& f) {
    const ValueOr<double> a = number_arg(args, 0);
    if (!a.ok()) return finish_result(a.error());
    const ValueOr<double> b = number_arg(args, 1);
    if (!b.ok()) return finish_result(b.error());
    return finish_result(ValueOr<double>(f(a.value(), b.value())));
}

}  // namespace kg::sheet::math_calls
