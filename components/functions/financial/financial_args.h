// How the financial functions read their scalar parameters: required numbers
// with number_arg, optional ones with number_arg_or (a present but empty
// argument reads as 0, not as the default), in parameter order.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "components/functions/util/args.h"

namespace kg::sheet {

// Reads `required` numbers and then one optional number per default into out;
// the first failure is returned.
inline std::optional<CellError> read_financial(FunctionArgs args, std::size_t required,
                                               std::initializer_list<double> defaults, double* out) {
    for (std::size_t i = 0; i < required; ++i) {
        const ValueOr<double> x = number_arg(args, i);
        if (!x.ok()) return x.error();
        out[i] = x.value();
    }
    std::size_t i = required;
    for (double fallback : defaults) {
        const ValueOr<double> x = number_arg_or(args, i, fallback);
        if (!x.ok()) return x.error();
        out[i++] = x.value();
    }
    return std::nullopt;
}

// Payment timing: every non-zero number is 1 (at the beginning of a period).
inline double payment_type(double type) { return type != 0 ? 1.0 : 0.0; }

// (1 + r)^n and (1 + r)^n - 1. The second is not the first less 1: near 1
// that subtraction cancels, and 1 + r itself rounds a tiny rate (1e-10 keeps
// only six of its digits), so both are taken through log1p and expm1. A
// rate of -1 or below (no logarithm) takes the plain power.
struct Growth {
    double q;
    double q_minus_1;
};

inline Growth growth(double r, double n) {
    if (!(r > -1)) {
        const double q = std::pow(1 + r, n);
        return {q, q - 1};
    }
    const double e = n * std::log1p(r);
    return {std::exp(e), std::expm1(e)};
}

inline Value financial_result(double x) { return finish_result(Value::number(x)); }

}  // namespace kg::sheet
