// The normal and lognormal distributions, PHI, GAUSS and the Fisher
// transformation.
#include <cmath>

#include "components/functions/distributions/distribution_args.h"
#include "components/functions/distributions/distribution_functions.h"
#include "components/functions/distributions/distribution_kernels.h"

namespace kg::sheet {

namespace {

// Reads the leading numbers, then the cumulative flag at argument `flag`
// when the call has one (the short compatibility forms are always cumulative).
template <std::size_t N>
std::optional<CellError> read_with_flag(FunctionArgs args, double (&numbers)[N], bool& cumulative) {
    // N is deduced from the caller's array, so the array size sets both how many numbers are read
    // and where the flag is expected: argument 3 for p[3], argument 1 for z[1].
    if (auto error = read_numbers(args, 0, N, numbers)) return error;
    cumulative = true;
    // NORMSDIST(z) has one argument and N is 1, so it skips this block and stays cumulative.
    if (args.size() > N) {
        const ValueOr<bool> flag = bool_arg(args, N);
        if (!flag.ok()) return flag.error();
        cumulative = flag.value();
    }
    return std::nullopt;
}

// One number parameter through f.
Value unary(FunctionArgs args, double (*f)(double)) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    return finish_result(Value::number(f(x.value())));
}

}  // namespace

Value fn_norm_dist(FunctionArgs args, FunctionContext&) {
    double p[3];  // x, mean, sd
    bool cumulative = true;
    if (auto error = read_with_flag(args, p, cumulative)) return finish_result(*error);
    // Written as a negation so that NaN fails as well as zero and negative deviations.
    if (!(p[2] > 0)) return finish_result(CellError::Num);
    const double z = (p[0] - p[1]) / p[2];
    // The density is divided by the deviation because z is x rescaled. With x = 12, mean 10 and
    // deviation 2, z is 1 and the density 0.242 / 2 = 0.121.
    return finish_result(Value::number(cumulative ? normal_cdf(z) : normal_density(z) / p[2]));
}

Value fn_norm_inv(FunctionArgs args, FunctionContext&) {
    double p[3];  // probability, mean, sd
    if (auto error = read_numbers(args, 0, 3, p)) return finish_result(*error);
    // Both ends are excluded, since the quantile is infinite at 0 and 1.
    if (!(p[0] > 0 && p[0] < 1) || !(p[2] > 0)) return finish_result(CellError::Num);
    return finish_result(Value::number(p[1] + p[2] * normal_quantile(p[0])));
}

Value fn_norm_s_dist(FunctionArgs args, FunctionContext&) {
    double z[1];
    bool cumulative = true;
    if (auto error = read_with_flag(args, z, cumulative)) return finish_result(*error);
    return finish_result(Value::number(cumulative ? normal_cdf(z[0]) : normal_density(z[0])));
}

Value fn_norm_s_inv(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> p = number_arg(args, 0);
    if (!p.ok()) return finish_result(p.error());
    if (!(p.value() > 0 && p.value() < 1)) return finish_result(CellError::Num);
    return finish_result(Value::number(normal_quantile(p.value())));
}

Value fn_lognorm_dist(FunctionArgs args, FunctionContext&) {
    double p[3];  // x, mean, sd
    bool cumulative = true;
    if (auto error = read_with_flag(args, p, cumulative)) return finish_result(*error);
    if (!(p[0] > 0) || !(p[2] > 0)) return finish_result(CellError::Num);
    const double z = (std::log(p[0]) - p[1]) / p[2];
    // The extra factor p[0] comes from the slope 1/x of the logarithm.
    return finish_result(Value::number(cumulative ? normal_cdf(z) : normal_density(z) / (p[0] * p[2])));
}

Value fn_lognorm_inv(FunctionArgs args, FunctionContext&) {
    double p[3];  // probability, mean, sd
    if (auto error = read_numbers(args, 0, 3, p)) return finish_result(*error);
    if (!(p[0] > 0 && p[0] < 1) || !(p[2] > 0)) return finish_result(CellError::Num);
    // Solves on the log scale and then goes back: probability 0.5 gives exp(mean).
    return finish_result(Value::number(std::exp(p[1] + p[2] * normal_quantile(p[0]))));
}

Value fn_phi(FunctionArgs args, FunctionContext&) { return unary(args, normal_density); }

Value fn_gauss(FunctionArgs args, FunctionContext&) {
    // Equals Φ(z) - 0.5 without the subtraction, which would lose digits near zero. z = 1 gives
    // about 0.3413, and negative z gives a negative result.
    return unary(args, [](double z) { return erf_value(z / kSqrtTwo) / 2; });
}

Value fn_fisher(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) {
        // At ±1 the logarithm is infinite and beyond it undefined, so NaN is returned. x = 0.5
        // gives 0.5·ln 3, about 0.5493.
        return std::fabs(x) < 1 ? 0.5 * std::log((1 + x) / (1 - x)) : std::nan("");
    });
}

Value fn_fisherinv(FunctionArgs args, FunctionContext&) {
    // tanh undoes the transformation above and accepts any finite y: 0.5493 goes back to 0.5.
    return unary(args, [](double y) { return std::tanh(y); });
}

}  // namespace kg::sheet
