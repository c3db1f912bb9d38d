// The calling pattern of the math table's number functions: read one or two
// numbers in argument order (the first error wins), compute, and pass the
// outcome through finish_result.
#pragma once

#include "components/functions/util/args.h"

namespace kg::sheet::math_calls {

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
