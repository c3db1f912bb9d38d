// SQRT, SQRTPI, POWER, EXP, LN, LOG, LOG10, PI and SERIESSUM.
#include <cmath>
#include <numbers>
#include <optional>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/math/number_calls.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

using math_calls::binary;
using math_calls::unary;

// POWER's rules, shared with the terms of SERIESSUM.
ValueOr<double> checked_power(double x, double e) {
    if (x == 0) {
        if (e == 0) return CellError::Num;
        if (e < 0) return CellError::Div0;
        return 0.0;
    }
    if (x < 0 && e - std::trunc(e) != 0) return CellError::Num;
    const double r = std::pow(x, e);
    if (!std::isfinite(r)) return CellError::Num;
    return r;
}

// The sum of x^(n + (k + j) m) for j in 0..count-1 by POWER's rules: the
// first term POWER refuses gives its error. The powers of x run
// monotonically from the first exponent to the last, so the ends decide
// overflow; at x = 0 the first exponent at or below 0 decides.
ValueOr<double> series_run(double x, double n, double m, double k, double count) {
    const double e = n + k * m;
    if (x == 0) {
        if (e <= 0 || m >= 0) return checked_power(x, e);
        // The exponent reaches 0 or below first at j = ceil(e / -m).
        double j = std::ceil(e / -m);
        if (j > 0 && n + (k + j - 1) * m <= 0) j -= 1;
        if (n + (k + j) * m > 0) j += 1;
        return j < count ? checked_power(x, n + (k + j) * m) : ValueOr<double>(0.0);
    }
    if (x < 0 && (e != std::trunc(e) || m != std::trunc(m))) return CellError::Num;
    const ValueOr<double> first = checked_power(x, e);
    if (!first.ok()) return first;
    const ValueOr<double> last = checked_power(x, n + (k + count - 1) * m);
    if (!last.ok()) return last;
    const double r = std::pow(x, m);
    if (r == 1) return count * first.value();
    if (r == -1) return std::fmod(count, 2) == 0 ? 0.0 : first.value();
    // x > 0: (r^count - 1) / (r - 1) through expm1, so that a ratio near 1
    // keeps its digits; where that overflows, from the first and last terms.
    const double l = m * std::log(std::fabs(x));
    if (x > 0 && std::fabs(count * l) < 700) return first.value() * std::expm1(count * l) / std::expm1(l);
    return (first.value() - r * last.value()) / (1 - r);
}

}  // namespace

Value fn_sqrt(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        if (x < 0) return CellError::Num;
        return std::sqrt(x);
    });
}

Value fn_sqrtpi(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        if (x < 0) return CellError::Num;
        return std::sqrt(x * std::numbers::pi);
    });
}

Value fn_power(FunctionArgs args, FunctionContext&) { return binary(args, checked_power); }

Value fn_exp(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) { return std::exp(x); });
}

Value fn_ln(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        if (x <= 0) return CellError::Num;
        return std::log(x);
    });
}

Value fn_log10(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        if (x <= 0) return CellError::Num;
        return std::log10(x);
    });
}

Value fn_log(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    const ValueOr<double> b = number_arg_or(args, 1, 10.0);
    if (!b.ok()) return finish_result(b.error());
    const double number = x.value();
    const double base = b.value();
    if (number <= 0 || base <= 0) return finish_result(CellError::Num);
    if (base == 1) return finish_result(CellError::Div0);
    if (base == 10) return finish_result(Value::number(std::log10(number)));
    if (base == 2) return finish_result(Value::number(std::log2(number)));
    return finish_result(Value::number(std::log(number) / std::log(base)));
}

Value fn_pi(FunctionArgs, FunctionContext&) { return Value::number(std::numbers::pi); }

Value fn_seriessum(FunctionArgs args, FunctionContext&) {
    if (args.size() < 4) return finish_result(CellError::Value);
    double xnm[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const ValueOr<double> v = number_arg(args, i);
        if (!v.ok()) return finish_result(v.error());
        xnm[i] = v.value();
    }
    const SharedArray coefficients = array_arg(args[3].value);
    const double x = xnm[0], n = xnm[1], m = xnm[2];
    double sum = 0;
    double k = 0;
    std::optional<CellError> error;
    const auto coefficient = [&](const Value& c) {
        if (c.is_error()) error = c.as_error();
        else if (!c.is_number()) error = CellError::Value;
        return !error;
    };
    const auto term = [&](const Value& c) {
        if (!coefficient(c)) return false;
        const ValueOr<double> power = checked_power(x, n + k * m);
        if (!power.ok()) {
            error = power.error();
            return false;
        }
        sum += c.as_number() * power.value();
        k += 1;
        return true;
    };
    // The cells past a whole column's block: `count` terms of one
    // coefficient, a geometric series summed in closed form.
    const auto terms = [&](const Value& c, std::uint64_t count) {
        if (count == 1) return term(c);
        if (!coefficient(c)) return false;
        const ValueOr<double> run = series_run(x, n, m, k, static_cast<double>(count));
        if (!run.ok()) {
            error = run.error();
            return false;
        }
        sum += c.as_number() * run.value();
        k += static_cast<double>(count);
        return true;
    };
    if (!walk_array_runs(*coefficients, term, terms)) return finish_result(*error);
    return finish_result(Value::number(sum));
}

}  // namespace kg::sheet
