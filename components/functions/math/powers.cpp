// SQRT, SQRTPI, POWER, EXP, LN, LOG, LOG10, PI and SERIESSUM.
#include <cmath>
#include <numbers>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/math/number_calls.h"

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
    double sum = 0;
    double k = 0;
    for (const Value& c : coefficients->data) {
        if (c.is_error()) return finish_result(c.as_error());
        if (!c.is_number()) return finish_result(CellError::Value);
        const ValueOr<double> term = checked_power(xnm[0], xnm[1] + k * xnm[2]);
        if (!term.ok()) return finish_result(term.error());
        sum += c.as_number() * term.value();
        k += 1;
    }
    return finish_result(Value::number(sum));
}

}  // namespace kg::sheet
