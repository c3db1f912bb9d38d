// Means, standard deviations, variances, extremes and the moment statistics
// (DEVSQ, AVEDEV, GEOMEAN, HARMEAN, SKEW, SKEW.P, KURT), STANDARDIZE.
#include <cmath>
#include <optional>

#include "components/functions/statistics/list_stats.h"
#include "components/functions/statistics/statistics_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Every statistic reads its list as runs: the cells past the blocks of whole
// columns count with their fill once per cell, never written out.
using Statistic = ValueOr<double> (*)(const NumberRuns& x);

// Reads the list with the given collector and applies the statistic.
Value over_runs(const ValueOr<NumberRuns>& runs, Statistic statistic) {
    // A collector error ends the call here, so a statistic only sees a list that was read
    // successfully and its own errors come second.
    if (!runs.ok()) return finish_result(runs.error());
    return finish_result(statistic(runs.value()));
}

// Dividing by n - 1 requires two numbers, so a single number gives #DIV/0!. For {2, 4, 6} the mean
// is 4, the squared deviations add up to 8, and the result is 8 / 2 = 4.
ValueOr<double> var_s(const NumberRuns& x) {
    const double n = x.size();
    if (n < 2) return CellError::Div0;
    return squared_deviations(x) / (n - 1);
}
// The divisor is the full size, so one number is enough and gives 0. {2, 4, 6} gives 8 / 3, about
// 2.667.
ValueOr<double> var_p(const NumberRuns& x) {
    if (x.empty()) return CellError::Div0;
    return squared_deviations(x) / x.size();
}
// Takes the root only of a successful variance; the error of var_s passes through unchanged, so
// both have the same minimum size.
ValueOr<double> stdev_s(const NumberRuns& x) {
    const auto v = var_s(x);
    return v.ok() ? ValueOr<double>(std::sqrt(v.value())) : v;
}
ValueOr<double> stdev_p(const NumberRuns& x) {
    const auto v = var_p(x);
    return v.ok() ? ValueOr<double>(std::sqrt(v.value())) : v;
}
// An empty list is #NUM! here, while the variances answer #DIV/0!; the two codes must not be
// merged.
ValueOr<double> devsq(const NumberRuns& x) {
    if (x.empty()) return CellError::Num;
    return squared_deviations(x);
}
// Walks the list twice, because the mean must be known before any deviation. Each deviation is
// weighted by its run length: 1 three times and 5 once have mean 2, so the sum is 1 * 3 + 3 * 1 =
// 6 and the result is 6 / 4 = 1.5.
ValueOr<double> avedev(const NumberRuns& x) {
    if (x.empty()) return CellError::Num;
    const double m = mean_of(x);
    double sum = 0;
    for_each_number(x, [&](double v, double count) { sum += std::fabs(v - m) * count; });
    return sum / x.size();
}
// Adds logarithms instead of multiplying, so a long list cannot overflow the product. {2, 8} gives
// exp(ln 16 / 2) = 4.
ValueOr<double> geomean(const NumberRuns& x) {
    if (x.empty()) return CellError::Num;
    double logs = 0;
    bool positive = true;
    // The callback cannot return an error from geomean, so a zero or negative number only clears
    // the flag and is kept away from std::log; the error is raised after the walk.
    for_each_number(x, [&](double v, double count) {
        if (v <= 0) positive = false;
        else logs += std::log(v) * count;
    });
    if (!positive) return CellError::Num;
    return std::exp(logs / x.size());
}
// Divides the count by the sum of inverses: {2, 6} gives 2 / (1/2 + 1/6) = 3. A run adds count / v
// at once.
ValueOr<double> harmean(const NumberRuns& x) {
    if (x.empty()) return CellError::Num;
    double inverses = 0;
    bool positive = true;
    // Zero must not reach the division, and one number that is not positive spoils the whole list,
    // as in geomean.
    for_each_number(x, [&](double v, double count) {
        if (v <= 0) positive = false;
        else inverses += count / v;
    });
    if (!positive) return CellError::Num;
    return x.size() / inverses;
}
// Σ((x - m)/s)^power.
double standardized_power_sum(const NumberRuns& x, double s, int power) {
    // The caller must pass a finite s other than zero, since the deviations are divided by it. The
    // mean is computed again here from the same list.
    const double m = mean_of(x);
    double sum = 0;
    for_each_number(x, [&](double v, double count) {
        const double z = (v - m) / s;
        // Any power other than 3 is treated as 4. The cube keeps the sign of the deviation, which
        // gives skewness its direction.
        sum += (power == 3 ? z * z * z : z * z * z * z) * count;
    });
    return sum;
}
// The factor divides by (n - 1)(n - 2), hence the minimum of three. For {1, 2, 6} the mean is 3, s
// is √7 and the cubed deviations add up to 18, so the result is 3 / 2 * 18 / 7^1.5, about 1.458.
ValueOr<double> skew(const NumberRuns& x) {
    const double n = x.size();
    if (n < 3) return CellError::Div0;
    const double s = std::sqrt(squared_deviations(x) / (n - 1));
    // Equal numbers have no spread, and dividing by it would give NaN.
    if (s == 0) return CellError::Div0;
    // If the squares overflow, s is infinite and every finite deviation would become 0, giving a
    // plausible but false result; the check turns this into #NUM!.
    if (!std::isfinite(s)) return CellError::Num;
    return n / ((n - 1) * (n - 2)) * standardized_power_sum(x, s, 3);
}
// Uses the population deviation and a plain average of the cubes, so it has no minimum beyond one
// number, though a single number still ends at the zero sigma check. {1, 2, 6} gives about 0.595.
ValueOr<double> skew_p(const NumberRuns& x) {
    const double n = x.size();
    if (x.empty()) return CellError::Div0;
    const double sigma = std::sqrt(squared_deviations(x) / n);
    if (sigma == 0) return CellError::Div0;
    if (!std::isfinite(sigma)) return CellError::Num;
    return standardized_power_sum(x, sigma, 3) / n;
}
// The divisor n - 3 requires four numbers. For {1, 2, 3, 4} the fourth powers add up to 3.69, the
// factor is 20 / 6, and 12.3 - 13.5 gives -1.2.
ValueOr<double> kurt(const NumberRuns& x) {
    const double n = x.size();
    if (n < 4) return CellError::Div0;
    const double s = std::sqrt(squared_deviations(x) / (n - 1));
    if (s == 0) return CellError::Div0;
    if (!std::isfinite(s)) return CellError::Num;
    return n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * standardized_power_sum(x, s, 4) -
           3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
}

ValueOr<double> mean(const NumberRuns& x) {
    if (x.empty()) return CellError::Div0;
    return mean_of(x);
}
// The least or greatest number (NaN skipped); 0 for an empty list.
ValueOr<double> extreme(const NumberRuns& x, bool greatest) {
    std::optional<double> best;
    for_each_number(x, [&](double v, double) {
        // The first number is taken as it is, even NaN; std::fmax and std::fmin then prefer the
        // other operand, so a later number replaces it. The run length is ignored because repeats
        // cannot change an extreme.
        best = !best ? v : greatest ? std::fmax(*best, v) : std::fmin(*best, v);
    });
    return best.value_or(0.0);
}
// Binds the direction flag, because Statistic takes the list alone.
ValueOr<double> minimum(const NumberRuns& x) { return extreme(x, false); }
ValueOr<double> maximum(const NumberRuns& x) { return extreme(x, true); }

}  // namespace

Value fn_average(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), mean); }
// The variants ending in a differ from their partners only in the collector, which counts
// referenced text as 0 and logical values as 1 or 0; the statistic is shared.
Value fn_averagea(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers_a(args), mean); }
Value fn_stdev_s(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), stdev_s); }
Value fn_stdev_p(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), stdev_p); }
Value fn_stdeva(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers_a(args), stdev_s); }
Value fn_stdevpa(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers_a(args), stdev_p); }
Value fn_var_s(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), var_s); }
Value fn_var_p(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), var_p); }
Value fn_vara(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers_a(args), var_s); }
Value fn_varpa(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers_a(args), var_p); }
Value fn_min(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), minimum); }
Value fn_mina(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers_a(args), minimum); }
Value fn_max(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), maximum); }
Value fn_maxa(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers_a(args), maximum); }
Value fn_devsq(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), devsq); }
Value fn_avedev(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), avedev); }
Value fn_geomean(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), geomean); }
Value fn_harmean(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), harmean); }
Value fn_skew(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), skew); }
Value fn_skew_p(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), skew_p); }
Value fn_kurt(FunctionArgs args, FunctionContext&) { return over_runs(collect_numbers(args), kurt); }

Value fn_standardize(FunctionArgs args, FunctionContext&) {
    // Arguments are checked from left to right, so the leftmost error is the one reported.
    const auto x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    const auto mean = number_arg(args, 1);
    if (!mean.ok()) return finish_result(mean.error());
    const auto sd = number_arg(args, 2);
    if (!sd.ok()) return finish_result(sd.error());
    // Zero would divide by zero and a negative deviation has no meaning, so both give #NUM!. With
    // x 42, mean 40 and deviation 1.5 the result is 2 / 1.5, about 1.333.
    if (sd.value() <= 0) return finish_result(CellError::Num);
    return finish_result(Value::number((x.value() - mean.value()) / sd.value()));
}

}  // namespace kg::sheet
