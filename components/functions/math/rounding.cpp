// ROUND, ROUNDUP, ROUNDDOWN, TRUNC, MROUND, INT, EVEN and ODD.
#include <algorithm>
#include <cmath>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/math/number_calls.h"
#include "components/core/rounding.h"

namespace kg::sheet {

namespace {

using math_calls::binary;
using math_calls::unary;
using math_calls::without_noise;

// The num_digits argument: default 0, truncated, clamped to -400..400.
ValueOr<int> digits_arg(FunctionArgs args) {
    const ValueOr<double> d = number_arg_or(args, 1, 0.0);
    if (!d.ok()) return d.error();
    const double t = std::trunc(d.value());
    if (std::isnan(t)) return CellError::Num;
    return static_cast<int>(std::clamp(t, -400.0, 400.0));
}

// Rounding toward (up = false) or away from zero at a decimal place, after
// the number is brought to 15 significant digits so that binary noise does
// not decide the result.
double round_digits_directed(double x, int d, bool up) {
    if (x == 0) return x;
    double m = without_noise(std::fabs(x));
    const double p = std::pow(10.0, std::abs(d));
    // A place more than 308 digits left of the point: every number rounds
    // down to 0 and up beyond the largest double (0 x infinity would be NaN).
    if (d < 0 && std::isinf(p)) return up ? std::copysign(p, x) : 0.0;
    m = d >= 0 ? m * p : m / p;
    if (!std::isfinite(m) || m >= 1e17) return x;
    m = without_noise(m);
    double r = up ? std::ceil(m) : std::floor(m);
    r = d >= 0 ? without_noise(r / p) : r * p;
    return std::copysign(r, x);
}

Value directed(FunctionArgs args, bool up) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    const ValueOr<int> d = digits_arg(args);
    if (!d.ok()) return finish_result(d.error());
    return finish_result(Value::number(round_digits_directed(x.value(), d.value(), up)));
}

// EVEN and ODD: the next integer away from zero of the wanted parity.
double round_to_parity(double x, bool odd) {
    double c = std::ceil(without_noise(std::fabs(x)));
    const bool c_odd = std::fmod(c, 2.0) != 0;
    if (c_odd != odd) c += 1;
    if (x == 0) return odd ? 1 : 0;
    return std::copysign(c, x);
}

}  // namespace

Value fn_round(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    const ValueOr<int> d = digits_arg(args);
    if (!d.ok()) return finish_result(d.error());
    return finish_result(Value::number(round_decimal(x.value(), d.value())));
}

Value fn_roundup(FunctionArgs args, FunctionContext&) { return directed(args, true); }

Value fn_rounddown(FunctionArgs args, FunctionContext&) { return directed(args, false); }

Value fn_mround(FunctionArgs args, FunctionContext&) {
    return binary(args, [](double number, double multiple) -> ValueOr<double> {
        if (number == 0 || multiple == 0) return 0.0;
        if ((number > 0) != (multiple > 0)) return CellError::Num;
        return without_noise(round_decimal(number / multiple, 0) * multiple);
    });
}

Value fn_int(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) { return std::floor(x); });
}

Value fn_even(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) { return round_to_parity(x, false); });
}

Value fn_odd(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) { return round_to_parity(x, true); });
}

}  // namespace kg::sheet
