// MOD, QUOTIENT, ABS and SIGN.
#include <cmath>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/math/number_calls.h"
#include "components/core/rounding.h"

namespace kg::sheet {

using math_calls::binary;
using math_calls::unary;

ValueOr<double> mod_remainder(double number, double divisor) {
    if (divisor == 0) return CellError::Div0;
    // Past 2^53 neither the number's units nor the quotient's are all held,
    // so floor(n / d) * d keeps none of the remainder (MOD(1E+20, 7) would
    // be 0); the exact remainder of the two doubles is the answer there.
    constexpr double kWhole = 9007199254740992.0;  // 2^53
    const double quotient = number / divisor;
    if (std::fabs(number) >= kWhole || !(std::fabs(quotient) < kWhole)) {
        const double exact = std::fmod(number, divisor);
        if (exact != 0 && std::signbit(exact) != std::signbit(divisor)) {
            const double shifted = exact + divisor;
            return std::fabs(shifted) >= std::fabs(divisor) ? 0.0 : shifted;
        }
        return exact;
    }
    const double r = number - std::floor(quotient) * divisor;
    // The floor of a rounded quotient can leave a remainder of the wrong
    // sign or a whole divisor; both mean the remainder is really 0 or r + d.
    if (r != 0 && std::signbit(r) != std::signbit(divisor)) return r + divisor;
    if (std::fabs(r) >= std::fabs(divisor)) return 0.0;
    return round_significant(r, 15);
}

Value fn_mod(FunctionArgs args, FunctionContext&) { return binary(args, mod_remainder); }

Value fn_quotient(FunctionArgs args, FunctionContext&) {
    return binary(args, [](double numerator, double denominator) -> ValueOr<double> {
        if (denominator == 0) return CellError::Div0;
        return std::trunc(round_significant(numerator / denominator, 15));
    });
}

Value fn_abs(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) { return std::fabs(x); });
}

Value fn_sign(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); });
}

}  // namespace kg::sheet
