// FACT, FACTDOUBLE, COMBIN, COMBINA, PERMUT, PERMUTATIONA, MULTINOMIAL, GCD
// and LCM.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/math/number_calls.h"

namespace kg::sheet {

namespace {

using math_calls::binary;
using math_calls::unary;

constexpr double kTwoTo53 = 9007199254740992.0;

// n over k; the product is built term by term so that intermediate values
// stay as small as the result allows. Counts with more than 10,000,000 terms
// go through the log-gamma function instead and are not rounded.
ValueOr<double> binomial_coefficient(double n, double k) {
    n = std::trunc(n);
    k = std::trunc(k);
    if (n < k || n < 0 || k < 0) return CellError::Num;
    const double j = std::min(k, n - k);
    if (j > 10'000'000) {
        const double r = std::exp(std::lgamma(n + 1) - std::lgamma(j + 1) - std::lgamma(n - j + 1));
        if (!std::isfinite(r)) return CellError::Num;
        return r;
    }
    double d = 1;
    for (double c = 1; c <= j; ++c) {
        d *= n - j + c;
        d /= c;
        if (std::isinf(d)) return CellError::Num;
    }
    return d < 9e15 ? std::round(d) : d;
}

// GCD and LCM take whole numbers from 0 up to 2^53. Both give the same over
// a number repeated as over it once, so a run of the cells past a whole
// column's block is read once.
ValueOr<std::vector<std::uint64_t>> collect_integers(FunctionArgs args) {
    const auto numbers = collect_numbers(args);
    if (!numbers.ok()) return numbers.error();
    std::vector<std::uint64_t> out;
    out.reserve(numbers.value().numbers.size() + numbers.value().repeats.size());
    std::optional<CellError> error;
    for_each_number(numbers.value(), [&](double x, double) {
        const double t = std::trunc(x);
        if (!(t >= 0 && t < kTwoTo53)) error = CellError::Num;
        else out.push_back(static_cast<std::uint64_t>(t));
    });
    if (error) return *error;
    return out;
}

}  // namespace

Value fn_fact(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        const double t = std::trunc(x);
        if (!(t >= 0 && t <= 170)) return CellError::Num;
        double r = 1;
        for (double f = 2; f <= t; ++f) r *= f;
        return r;
    });
}

Value fn_factdouble(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        const double t = std::trunc(x);
        if (!(t >= -1 && t <= 300)) return CellError::Num;
        double r = 1;
        for (double f = t; f > 1; f -= 2) r *= f;
        return r;
    });
}

Value fn_combin(FunctionArgs args, FunctionContext&) {
    return binary(args, [](double n, double k) { return binomial_coefficient(n, k); });
}

Value fn_combina(FunctionArgs args, FunctionContext&) {
    return binary(args, [](double n, double k) -> ValueOr<double> {
        n = std::trunc(n);
        k = std::trunc(k);
        if (n < 0 || k < 0) return CellError::Num;
        if (n == 0 && k > 0) return CellError::Num;
        if (k == 0) return 1.0;
        return binomial_coefficient(n + k - 1, k);
    });
}

Value fn_permut(FunctionArgs args, FunctionContext&) {
    return binary(args, [](double n, double k) -> ValueOr<double> {
        n = std::trunc(n);
        k = std::trunc(k);
        if (n < k || n < 0 || k < 0) return CellError::Num;
        double r = 1;
        for (double i = 0; i < k; ++i) {
            r *= n - i;
            if (std::isinf(r)) return CellError::Num;
        }
        return r;
    });
}

Value fn_permutationa(FunctionArgs args, FunctionContext&) {
    return binary(args, [](double n, double k) -> ValueOr<double> {
        n = std::trunc(n);
        k = std::trunc(k);
        if (n < 0 || k < 0) return CellError::Num;
        return std::pow(n, k);  // pow(0, 0) is 1
    });
}

Value fn_multinomial(FunctionArgs args, FunctionContext&) {
    const auto numbers = collect_numbers(args);
    if (!numbers.ok()) return finish_result(numbers.error());
    double sum = 0;
    double result = 1;
    std::optional<CellError> error;
    // A run of zeros multiplies by 1; a run of any other whole number
    // overflows within a few hundred of its cells, so the walk of a run
    // stops long before a whole column's million.
    for_each_number_in_order(numbers.value(), [&](double x, double count) {
        const double t = std::trunc(x);
        if (error) return;
        if (t < 0) {
            error = CellError::Num;
            return;
        }
        if (t == 0) return;
        for (double i = 0; i < count && !error; ++i) {
            sum += t;
            const ValueOr<double> b = binomial_coefficient(sum, t);
            if (!b.ok()) error = b.error();
            else if (std::isinf(result *= b.value())) error = CellError::Num;
        }
    });
    if (error) return finish_result(*error);
    return finish_result(Value::number(result));
}

Value fn_gcd(FunctionArgs args, FunctionContext&) {
    const auto integers = collect_integers(args);
    if (!integers.ok()) return finish_result(integers.error());
    std::uint64_t g = 0;
    for (std::uint64_t v : integers.value()) g = std::gcd(g, v);
    return finish_result(Value::number(static_cast<double>(g)));
}

Value fn_lcm(FunctionArgs args, FunctionContext&) {
    const auto integers = collect_integers(args);
    if (!integers.ok()) return finish_result(integers.error());
    double l = 1;
    for (std::uint64_t v : integers.value()) {
        if (v == 0) return Value::number(0.0);
        const auto g = std::gcd(static_cast<std::uint64_t>(l), v);
        l = static_cast<double>(v) * (l / static_cast<double>(g));
        if (l >= kTwoTo53) return finish_result(CellError::Num);
    }
    return finish_result(Value::number(l));
}

}  // namespace kg::sheet
