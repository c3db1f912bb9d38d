// GAMMA, GAMMALN, the gamma, beta, exponential and Weibull distributions and
// the inverses of the gamma and beta distributions.
#include <cmath>
#include <limits>

#include "components/functions/distributions/distribution_args.h"
#include "components/functions/distributions/distribution_functions.h"
#include "components/functions/distributions/distribution_kernels.h"

namespace kg::sheet {

namespace {

// Evaluators read their arguments by position, check the domain of the distribution where it has
// one, and then use a closed form or a kernel. The gamma and beta densities are sums of logarithms
// put through exp once, so that huge gamma values cancel before they could overflow. The inverses
// give solve_cdf an adapter and a pointer to the shape parameters inside the argument array, so
// the order in which arguments are read decides what the adapter sees. NaN stands for a result
// that does not exist and travels to finish_result like a number.
constexpr double kGammaBetaNaN = std::numeric_limits<double>::quiet_NaN();

Value gamma_number_or_error(double x) { return finish_result(Value::number(x)); }

// Reads count numbers and then the truth value after them.
std::optional<CellError> read_numbers_and_flag(FunctionArgs args, std::size_t count, double* out, bool& flag) {
    // Numbers come first, so a bad number is reported ahead of a bad flag. The flag sits right
    // behind them: count 3 puts it at argument 3.
    if (auto error = read_numbers(args, 0, count, out)) return error;
    const ValueOr<bool> read = bool_arg(args, count);
    if (!read.ok()) return read.error();
    flag = read.value();
    return std::nullopt;
}

// Here p[0] is the shape and p[1] the scale. Dividing by the scale leaves the standard gamma:
// shape 2, scale 3 and x = 6 give P(2, 2).
double gamma_left(const double* p, double x) { return gamma_lower_regularized(p[0], x / p[1]); }
double beta_left(const double* p, double x) { return beta_regularized(x, p[0], p[1]); }

// The beta distribution at y in [0, 1] of a scale of width: the density,
// whose ends depend on the shape parameters, or I_y(alpha, beta).
double beta_at(double y, double alpha, double beta, double width, bool cumulative) {
    if (cumulative) return beta_regularized(y, alpha, beta);
    // The ends need their own answers because log(0) times a zero exponent would give NaN. With
    // alpha = 1, beta = 3 and width 2 the density at the lower end is 1.5; below alpha = 1 it
    // grows without bound.
    if (y == 0) return alpha < 1 ? kGammaBetaNaN : alpha == 1 ? beta / width : 0.0;
    if (y == 1) return beta < 1 ? kGammaBetaNaN : beta == 1 ? alpha / width : 0.0;
    return std::exp((alpha - 1) * std::log(y) + (beta - 1) * std::log(1 - y) - ln_beta(alpha, beta)) / width;
}

// The bounds A and B of the beta functions at arguments first and first + 1.
std::optional<CellError> read_bounds(FunctionArgs args, std::size_t first, double& a, double& b) {
    const ValueOr<double> lower = optional_number(args, first, 0);
    if (!lower.ok()) return lower.error();
    const ValueOr<double> upper = optional_number(args, first + 1, 1);
    if (!upper.ok()) return upper.error();
    a = lower.value();
    b = upper.value();
    // Equal bounds would make the later division by b - a a division by zero. The negated test
    // also rejects NaN.
    if (!(a < b)) return CellError::Num;
    return std::nullopt;
}

Value beta_distribution(FunctionArgs args, bool with_flag) {
    double p[3];  // x, alpha, beta
    bool cumulative = true;
    if (auto error = with_flag ? read_numbers_and_flag(args, 3, p, cumulative) : read_numbers(args, 0, 3, p))
        return finish_result(*error);
    double a = 0, b = 1;
    // The bounds follow the flag when there is one, hence argument 4 or 3. They are read before
    // the shapes are checked, so an error in a bound wins over a bad alpha.
    if (auto error = read_bounds(args, with_flag ? 4 : 3, a, b)) return finish_result(*error);
    const double x = p[0], alpha = p[1], beta = p[2];
    if (!(alpha > 0) || !(beta > 0) || !(x >= a && x <= b)) return finish_result(CellError::Num);
    // Maps x onto [0, 1]: x = 3 between 1 and 5 gives y = 0.5 with width 4.
    return gamma_number_or_error(beta_at((x - a) / (b - a), alpha, beta, b - a, cumulative));
}

}  // namespace

Value fn_gamma(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    return gamma_number_or_error(gamma_value(x.value()));
}

Value fn_gammaln(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    // ln_gamma works on |Γ(x)| and would answer for -0.5 too, so negative x has to be stopped
    // here.
    if (!(x.value() > 0)) return finish_result(CellError::Num);
    return gamma_number_or_error(ln_gamma(x.value()));
}

Value fn_gamma_dist(FunctionArgs args, FunctionContext&) {
    double p[3];  // x, alpha, beta
    bool cumulative = false;
    if (auto error = read_numbers_and_flag(args, 3, p, cumulative)) return finish_result(*error);
    const double x = p[0], alpha = p[1], beta = p[2];
    if (!(x >= 0) || !(alpha > 0) || !(beta > 0)) return finish_result(CellError::Num);
    if (cumulative) return gamma_number_or_error(gamma_lower_regularized(alpha, x / beta));
    if (x == 0) return alpha < 1 ? finish_result(CellError::Num) : gamma_number_or_error(alpha == 1 ? 1 / beta : 0.0);
    return gamma_number_or_error(
        std::exp((alpha - 1) * std::log(x) - x / beta - alpha * std::log(beta) - ln_gamma(alpha)));
}

Value fn_gamma_inv(FunctionArgs args, FunctionContext&) {
    double p[3];  // probability, alpha, beta
    if (auto error = read_numbers(args, 0, 3, p)) return finish_result(*error);
    const double probability = p[0], alpha = p[1], beta = p[2];
    if (!(probability >= 0 && probability < 1) || !(alpha > 0) || !(beta > 0)) return finish_result(CellError::Num);
    if (probability == 0) return Value::number(0);
    // The mean alpha·beta is the first upper end of the bracket. The floor matters because
    // doubling a product that underflowed to zero would never move it.
    const double start = alpha * beta > 0.001 ? alpha * beta : 0.001;
    return gamma_number_or_error(solve_cdf({gamma_left, &p[1]}, probability, 0, start, 1e60));
}

Value fn_beta_dist(FunctionArgs args, FunctionContext&) { return beta_distribution(args, true); }

Value fn_betadist(FunctionArgs args, FunctionContext&) { return beta_distribution(args, false); }

Value fn_beta_inv(FunctionArgs args, FunctionContext&) {
    double p[3];  // probability, alpha, beta
    if (auto error = read_numbers(args, 0, 3, p)) return finish_result(*error);
    double a = 0, b = 1;
    if (auto error = read_bounds(args, 3, a, b)) return finish_result(*error);
    const double probability = p[0], alpha = p[1], beta = p[2];
    if (!(alpha > 0) || !(beta > 0) || !(probability >= 0 && probability <= 1)) return finish_result(CellError::Num);
    double y = probability;  // the ends map to themselves
    // The upper end already equals the limit, so the bracket does not grow: y cannot exceed 1. A
    // and B are applied afterwards.
    if (probability > 0 && probability < 1) y = solve_cdf({beta_left, &p[1]}, probability, 0, 1, 1);
    return gamma_number_or_error(a + y * (b - a));
}

Value fn_expon_dist(FunctionArgs args, FunctionContext&) {
    double p[2];  // x, lambda
    bool cumulative = false;
    if (auto error = read_numbers_and_flag(args, 2, p, cumulative)) return finish_result(*error);
    const double x = p[0], lambda = p[1];
    if (!(x >= 0) || !(lambda > 0)) return finish_result(CellError::Num);
    // expm1 keeps small probabilities: for lambda·x = 1e-20, 1 - exp would round to 0.
    return gamma_number_or_error(cumulative ? -std::expm1(-lambda * x) : lambda * std::exp(-lambda * x));
}

Value fn_weibull_dist(FunctionArgs args, FunctionContext&) {
    double p[3];  // x, alpha, beta
    bool cumulative = false;
    if (auto error = read_numbers_and_flag(args, 3, p, cumulative)) return finish_result(*error);
    const double x = p[0], alpha = p[1], beta = p[2];
    if (!(x >= 0) || !(alpha > 0) || !(beta > 0)) return finish_result(CellError::Num);
    const double e = std::pow(x / beta, alpha);
    if (cumulative) return gamma_number_or_error(-std::expm1(-e));
    // For x = 2, alpha = 2 and beta = 2, e is 1 and the density is 2·(2/4)·exp(-1), about 0.368.
    return gamma_number_or_error(std::pow(x, alpha - 1) * (alpha / std::pow(beta, alpha)) * std::exp(-e));
}

}  // namespace kg::sheet
