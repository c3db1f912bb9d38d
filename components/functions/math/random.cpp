// RAND and RANDBETWEEN: numbers from the recalculation's generator, which the
// context owns; the functions keep no state.
#include <algorithm>
#include <cmath>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

Value fn_rand(FunctionArgs, FunctionContext& context) {
    return finish_result(Value::number(context.random()));
}

Value fn_randbetween(FunctionArgs args, FunctionContext& context) {
    const ValueOr<double> bottom = number_arg(args, 0);
    if (!bottom.ok()) return finish_result(bottom.error());
    const ValueOr<double> top = number_arg(args, 1);
    if (!top.ok()) return finish_result(top.error());
    const double lo = std::ceil(bottom.value());
    const double hi = std::floor(top.value());
    if (lo > hi) return finish_result(CellError::Num);
    const double r = std::clamp(context.random(), 0.0, 1.0);
    return finish_result(Value::number(std::min(hi, std::floor(r * (hi - lo + 1)) + lo)));
}

}  // namespace kg::sheet
