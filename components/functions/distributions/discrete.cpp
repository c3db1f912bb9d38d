// The discrete distributions (binomial, binomial range and inverse, negative
// binomial, hypergeometric, Poisson) and PROB.
#include <cmath>

#include "components/functions/distributions/distribution_args.h"
#include "components/functions/distributions/distribution_functions.h"
#include "components/functions/distributions/distribution_kernels.h"
#include "components/functions/util/paired_numbers.h"

namespace kg::sheet {

namespace {

Value number_or_error(double x) { return finish_result(Value::number(x)); }

// Natural logarithm of n over k. Working with logarithms keeps large factorials from overflowing
// before they cancel.
double log_choose(double n, double k) { return ln_gamma(n + 1) - ln_gamma(k + 1) - ln_gamma(n - k + 1); }

// Probability of exactly k successes in n trials. The cases p = 0 and p = 1 are answered apart
// because 0 * log(0) would make the exponent NaN.
double binom_pmf(double k, double n, double p) {
    if (k < 0 || k > n) return 0;
    if (p == 0) return k == 0 ? 1 : 0;
    if (p == 1) return k == n ? 1 : 0;
    return std::exp(k * std::log(p) + log_choose(n, k) + (n - k) * std::log(1 - p));
}

// Probability of at most k successes. A negative k is allowed and gives 0, which
// fn_binom_dist_range relies on when it passes s - 1 with s = 0.
double binom_cdf(double k, double n, double p) {
    if (k < 0) return 0;
    if (k >= n) return 1;
    if (n <= 10000) {
        double sum = 0;
        for (double i = 0; i <= k; ++i) sum += binom_pmf(i, n, p);
        // Rounding in the summed terms can push the total slightly above 1.
        return std::fmin(sum, 1.0);
    }
    if (p == 0) return 1;
    if (p == 1) return 0;
    // The closed form P(X <= k) = I_(1-p)(n - k, k + 1) replaces a sum that would grow with k.
    // Both shape parameters are positive here because 0 <= k < n.
    return beta_regularized(1 - p, n - k, k + 1);
}

// Reads count numbers and, when the call has it, the truth value after them.
std::optional<CellError> read_with_optional_flag(FunctionArgs args, std::size_t count, double* out, bool& flag) {
    if (auto error = read_numbers(args, 0, count, out)) return error;
    flag = false;
    if (args.size() > count) {
        const ValueOr<bool> read = bool_arg(args, count);
        if (!read.ok()) return read.error();
        flag = read.value();
    }
    return std::nullopt;
}

bool is_probability(double p) { return p >= 0 && p <= 1; }

}  // namespace

Value fn_binom_dist(FunctionArgs args, FunctionContext&) {
    double v[3];  // number_s, trials, probability_s
    bool cumulative = false;
    if (auto error = read_with_optional_flag(args, 3, v, cumulative)) return finish_result(*error);
    const double s = truncated(v[0]), n = truncated(v[1]), p = v[2];
    // The conditions are negated as a whole so that NaN is refused; s <= n together with s >= 0
    // also rules out negative trials.
    if (!(s >= 0 && s <= n) || !is_probability(p)) return finish_result(CellError::Num);
    return number_or_error(cumulative ? binom_cdf(s, n, p) : binom_pmf(s, n, p));
}

Value fn_binom_dist_range(FunctionArgs args, FunctionContext&) {
    double v[3];  // trials, probability_s, number_s
    if (auto error = read_numbers(args, 0, 3, v)) return finish_result(*error);
    // Without a fourth argument the range shrinks to the single value number_s.
    const ValueOr<double> last = optional_number(args, 3, v[2]);
    if (!last.ok()) return finish_result(last.error());
    const double n = truncated(v[0]), p = v[1], s = truncated(v[2]), s2 = truncated(last.value());
    // The cap on n stays below 2^53, where adding 1 to a double still changes it, so the loop over
    // i moves forward.
    if (!(n >= 0 && n <= 1e15) || !is_probability(p) || !(s >= 0 && s <= s2 && s2 <= n))
        return finish_result(CellError::Num);
    // Wide ranges take the difference of two cumulative values. Here n is above 10000 as well, so
    // binom_cdf does not fall back to its own long sum.
    if (s2 - s > 10000) return number_or_error(binom_cdf(s2, n, p) - binom_cdf(s - 1, n, p));
    double sum = 0;
    for (double i = s; i <= s2; ++i) sum += binom_pmf(i, n, p);
    return number_or_error(sum);
}

// Finds the smallest number of successes whose cumulative probability reaches alpha, by bisection
// over whole numbers.
Value fn_binom_inv(FunctionArgs args, FunctionContext&) {
    double v[3];  // trials, probability_s, alpha
    if (auto error = read_numbers(args, 0, 3, v)) return finish_result(*error);
    const double n = truncated(v[0]), p = v[1], alpha = v[2];
    if (!(n >= 0) || !is_probability(p) || !is_probability(alpha)) return finish_result(CellError::Num);
    if (alpha <= binom_cdf(0, n, p)) return Value::number(0);
    if (n <= 1) return number_or_error(n);
    // Throughout the search the cumulative value at lo is below alpha and the one at hi reaches
    // it; at n it is 1. For n = 10, p = 0.5 and alpha = 0.5, hi drops to 5 (0.623), then lo rises
    // through 2 and 3 to 4 (0.377), and the result is 5.
    double lo = 0, hi = n;
    while (hi - lo > 1) {
        const double mid = std::floor((lo + hi) / 2);
        if (mid <= lo || mid >= hi) break;  // beyond 2^53 the halves stop moving
        if (binom_cdf(mid, n, p) >= alpha) hi = mid;
        else lo = mid;
    }
    return number_or_error(hi);
}

Value fn_poisson_dist(FunctionArgs args, FunctionContext&) {
    double v[2];  // x, mean
    bool cumulative = false;
    if (auto error = read_with_optional_flag(args, 2, v, cumulative)) return finish_result(*error);
    const double x = truncated(v[0]), mean = v[1];
    if (!(x >= 0) || !(mean >= 0)) return finish_result(CellError::Num);
    const auto point = [mean](double i) { return std::exp(i * std::log(mean) - mean - ln_gamma(i + 1)); };
    if (!cumulative) {
        // With mean 0 all probability sits at x = 0, and point would compute 0 * log(0), which is
        // NaN.
        if (mean == 0) return Value::number(x == 0 ? 1 : 0);
        return number_or_error(point(x));
    }
    if (mean == 0) return Value::number(1);
    // The sum of the Poisson terms from 0 to x equals Q(x + 1, mean), which avoids a long loop.
    if (x > 1000) return number_or_error(gamma_upper_regularized(x + 1, mean));
    double sum = 0;
    for (double i = 0; i <= x; ++i) sum += point(i);
    return number_or_error(std::fmin(sum, 1.0));
}

Value fn_negbinom_dist(FunctionArgs args, FunctionContext&) {
    double v[3];  // number_f, number_s, probability_s
    bool cumulative = false;
    if (auto error = read_with_optional_flag(args, 3, v, cumulative)) return finish_result(*error);
    const double f = truncated(v[0]), s = truncated(v[1]), p = v[2];
    if (!(f >= 0) || !(s >= 1) || !is_probability(p)) return finish_result(CellError::Num);
    if (cumulative) return number_or_error(p == 0 ? 0.0 : beta_regularized(p, s, f + 1));
    // With p = 1 there can be no failure, so only f = 0 has probability 1; with p = 0 the required
    // successes never come.
    if (p == 0 || p == 1) return Value::number(f == 0 && p == 1 ? 1 : 0);
    return number_or_error(std::exp(s * std::log(p) + log_choose(f + s - 1, s - 1) + f * std::log(1 - p)));
}

Value fn_hypgeom_dist(FunctionArgs args, FunctionContext&) {
    double v[4];  // sample_s, number_sample, population_s, number_pop
    bool cumulative = false;
    if (auto error = read_with_optional_flag(args, 4, v, cumulative)) return finish_result(*error);
    const double x = truncated(v[0]), n = truncated(v[1]), m = truncated(v[2]), total = truncated(v[3]);
    // The fewest successes the sample can hold. Drawing 8 from 10 with 5 successes leaves only 5
    // failures to draw, so at least 8 - 10 + 5 = 3 are successes.
    const double lo = std::fmax(0.0, n - total + m);
    if (!(n > 0 && m > 0 && total > 0) || m > total || n > total || !(x >= 0 && x <= std::fmin(n, m)) || x < lo)
        return finish_result(CellError::Num);
    const auto point = [&](double i) {
        return std::exp(log_choose(m, i) + log_choose(total - m, n - i) - log_choose(total, n));
    };
    if (!cumulative) return number_or_error(point(x));
    // Limits the length of the sum, and refuses values so large that adding 1 to i would not
    // change it.
    if (x - lo > 1'000'000 || lo + 1 == lo) return finish_result(CellError::Num);
    double sum = 0;
    for (double i = lo; i <= x; ++i) sum += point(i);
    return number_or_error(std::fmin(sum, 1.0));
}

Value fn_prob(FunctionArgs args, FunctionContext&) {
    if (args.size() < 3) return finish_result(CellError::Value);
    const auto pairs = paired_numbers(args[0].value, args[1].value);
    if (!pairs.ok()) return finish_result(pairs.error());
    const ValueOr<double> lower = number_arg(args, 2);
    if (!lower.ok()) return finish_result(lower.error());
    const ValueOr<double> upper = optional_number(args, 3, lower.value());
    if (!upper.ok()) return finish_result(upper.error());
    double total = 0, inside = 0;
    bool in_range = true;
    // Each pair stands for count equal pairs, so its probability is weighted by count. Both bounds
    // are inclusive.
    for_each_pair(pairs.value(), [&](const Pair& pair, double count) {
        const double x = pair.first, p = pair.second;
        if (!(p > 0 && p <= 1)) in_range = false;
        total += p * count;
        if (lower.value() <= x && x <= upper.value()) inside += p * count;
    });
    // A probability of 0 is refused like one above 1, and the probabilities must add up to 1
    // within 1e-7.
    if (!in_range || pairs.value().empty() || std::fabs(total - 1) > 1e-7) return finish_result(CellError::Num);
    return number_or_error(inside);
}

}  // namespace kg::sheet
