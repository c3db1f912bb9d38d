// The hypothesis tests T.TEST, CHISQ.TEST, F.TEST and Z.TEST and the
// confidence half-widths CONFIDENCE.NORM and CONFIDENCE.T.
#include <cmath>

#include "components/functions/distributions/distribution_functions.h"
#include "components/functions/distributions/distribution_kernels.h"
#include "components/functions/regression/paired.h"
#include "components/functions/regression/regression_functions.h"
#include "components/functions/statistics/list_stats.h"
#include "components/functions/util/args.h"
#include "components/functions/util/paired_numbers.h"

namespace kg::sheet {

namespace {

// The samples are read as runs: the cells past a whole column's block count
// by their fill, never written out.
using Runs = ValueOr<NumberRuns>;

// Needs at least two values, or the divisor is zero. t_test, f_test and z_test each return #DIV/0!
// for smaller samples before they call it.
double sample_variance(const NumberRuns& x) { return squared_deviations(x) / (x.size() - 1); }

// tails · I_{df/(t²+df)}(df/2, 1/2)/2.
double t_probability(double t, double df, double tails) {
    // t enters only as its square, so the sign of the difference in means does not matter. At t =
    // 0 the first argument is 1, which gives 1 for two tails and 0.5 for one.
    return tails * beta_regularized(df / (t * t + df), df / 2, 0.5) / 2;
}

ValueOr<double> t_test(FunctionArgs args) {
    const ValueOr<double> tails_read = number_arg(args, 2);
    if (!tails_read.ok()) return tails_read.error();
    const ValueOr<double> type_read = number_arg(args, 3);
    if (!type_read.ok()) return type_read.error();
    const double tails = std::trunc(tails_read.value());
    const double type = std::trunc(type_read.value());
    // Tested after truncation, so a type of 3.9 counts as 3. The range is written negated so that
    // a NaN fails it too.
    if ((tails != 1 && tails != 2) || !(type >= 1 && type <= 3)) return CellError::Num;
    if (type == 1) {
        const auto pairs = paired_numbers(args[0].value, args[1].value);
        if (!pairs.ok()) return pairs.error();
        NumberRuns d;
        for (const Pair& p : pairs.value().pairs) d.numbers.push_back(p.first - p.second);
        // Equal pairs have equal differences, so a run keeps its count. Its last field is the
        // number of differences listed singly, which is final because the loop above has ended.
        for (const RepeatedPair& r : pairs.value().repeats)
            d.repeats.push_back(RepeatedNumber{r.pair.first - r.pair.second, r.count, d.numbers.size()});
        const double n = d.size();
        if (n < 2) return CellError::Div0;
        const double variance = sample_variance(d);
        // The same difference in every pair would leave a zero divisor in t.
        if (variance == 0) return CellError::Div0;
        // The differences are tested against a mean of zero: for 1, 2 and 3 the mean is 2 and the
        // variance 1, so t = 2 / (1 / √3) ≈ 3.46 with 2 degrees of freedom.
        return t_probability(mean_of(d) / (std::sqrt(variance) / std::sqrt(n)), n - 1, tails);
    }
    const Runs first = value_numbers(args[0]);
    if (!first.ok()) return first.error();
    const Runs second = value_numbers(args[1]);
    if (!second.ok()) return second.error();
    const NumberRuns& a = first.value();
    const NumberRuns& b = second.value();
    const double n1 = a.size(), n2 = b.size();
    if (n1 < 2 || n2 < 2) return CellError::Div0;
    const double v1 = sample_variance(a), v2 = sample_variance(b);
    double df = 0, se2 = 0;
    if (type == 2) {
        // Type 2 pools the variances, each weighted by its n - 1. With n1 = 3, v1 = 4, n2 = 5 and
        // v2 = 2, df is 6, the pooled variance 16 / 6 and se2 about 1.42.
        df = n1 + n2 - 2;
        se2 = (1 / n1 + 1 / n2) * ((n1 - 1) * v1 + (n2 - 1) * v2) / df;
    } else {
        // Type 3 keeps the variances apart and estimates df, which need not be whole: the same
        // samples give se2 ≈ 1.73 and df ≈ 3.23.
        se2 = v1 / n1 + v2 / n2;
        df = se2 * se2 / ((v1 / n1) * (v1 / n1) / (n1 - 1) + (v2 / n2) * (v2 / n2) / (n2 - 1));
    }
    // Two constant samples end here. For type 3 df is already 0 / 0 by now, so it must not be used
    // before this test.
    if (se2 == 0) return CellError::Div0;
    return t_probability((mean_of(a) - mean_of(b)) / std::sqrt(se2), df, tails);
}

ValueOr<double> chisq_test(const Value& actual_value, const Value& expected_value) {
    const SharedArray actual = array_arg(actual_value);
    const SharedArray expected = array_arg(expected_value);
    // The shapes compared are those of the areas the arrays stand for; the
    // cells past a whole column's block add one term per cell, counted.
    const auto [rows, cols] = array_grid_shape(*actual);
    if (array_grid_shape(*expected) != std::pair{rows, cols}) return CellError::NA;
    double chi2 = 0;
    const auto error = walk_cell_pairs(*actual, *expected, [&](const Value& a, const Value& e, std::uint64_t count) -> std::optional<CellError> {
        if (a.is_error()) return a.as_error();
        if (e.is_error()) return e.as_error();
        // A pair with a non-number adds no term but still counts in the degrees of freedom, which
        // come from the shape alone.
        if (!a.is_number() || !e.is_number()) return std::nullopt;
        if (e.as_number() == 0) return CellError::Div0;
        const double d = a.as_number() - e.as_number();
        chi2 += static_cast<double>(count) * (d * d / e.as_number());
        return std::nullopt;
    });
    if (error) return *error;
    const double r = static_cast<double>(rows), c = static_cast<double>(cols);
    // A 3 x 4 table has 2 · 3 = 6 degrees of freedom, a single row or column of four cells 3. A
    // single cell has 0 and ends as #N/A.
    const double df = r >= 2 && c >= 2 ? (r - 1) * (c - 1) : r * c - 1;
    if (df == 0) return CellError::NA;
    return gamma_upper_regularized(df / 2, chi2 / 2);
}

ValueOr<double> f_test(const Value& first_value, const Value& second_value) {
    const Runs first = value_numbers(first_value);
    if (!first.ok()) return first.error();
    const Runs second = value_numbers(second_value);
    if (!second.ok()) return second.error();
    if (first.value().size() < 2 || second.value().size() < 2) return CellError::Div0;
    const double v1 = sample_variance(first.value()), v2 = sample_variance(second.value());
    if (v1 == 0 || v2 == 0) return CellError::Div0;
    const double f = v1 / v2;
    const double df1 = first.value().size() - 1;
    const double df2 = second.value().size() - 1;
    const double c = f <= 0 ? 0.0 : beta_regularized(f * df1 / (f * df1 + df2), df1 / 2, df2 / 2);
    // c is the lower tail of the F distribution at f. Doubling the smaller tail makes the result
    // independent of the order of the samples, and the cap keeps rounding from lifting it above 1.
    return std::fmin(1.0, 2 * std::fmin(c, 1 - c));
}

ValueOr<double> z_test(FunctionArgs args) {
    const Runs data = value_numbers(args[0]);
    if (!data.ok()) return data.error();
    const ValueOr<double> x = number_arg(args, 1);
    if (!x.ok()) return x.error();
    const NumberRuns& values = data.value();
    if (values.empty()) return CellError::NA;
    double sigma = 0;
    // With sigma given a single value is enough; estimating it from the data takes two.
    if (arg_given(args, 2)) {
        const ValueOr<double> read = number_arg(args, 2);
        if (!read.ok()) return read.error();
        sigma = read.value();
        if (!(sigma > 0)) return CellError::Num;
    } else {
        if (values.size() < 2) return CellError::Div0;
        sigma = std::sqrt(sample_variance(values));
        if (sigma == 0) return CellError::Div0;
    }
    const double n = values.size();
    const double z = (mean_of(values) - x.value()) / (sigma / std::sqrt(n));
    // The halved erfc term is the normal distribution function at z, so this is the upper tail: a
    // mean equal to x gives 0.5.
    return 1 - 0.5 * erfc_value(-z / kSqrtTwo);
}

// alpha, standard_dev and size (truncated) in their common domain.
std::optional<CellError> read_confidence(FunctionArgs args, double (&p)[3]) {
    for (std::size_t i = 0; i < 3; ++i) {
        const ValueOr<double> x = number_arg(args, i);
        if (!x.ok()) return x.error();
        p[i] = x.value();
    }
    // Truncated before the range test, so a size of 0.9 becomes 0 and is refused, while 1.9 counts
    // as 1.
    p[2] = std::trunc(p[2]);
    if (!(p[0] > 0 && p[0] < 1) || !(p[1] > 0) || !(p[2] >= 1)) return CellError::Num;
    return std::nullopt;
}

}  // namespace

// t_test indexes the first two arguments directly, so the count has to be checked before the call.
Value fn_t_test(FunctionArgs args, FunctionContext&) {
    if (args.size() < 4) return finish_result(CellError::Value);
    return finish_result(t_test(args));
}

Value fn_chisq_test(FunctionArgs args, FunctionContext&) {
    if (args.size() < 2) return finish_result(CellError::Value);
    return finish_result(chisq_test(args[0].value, args[1].value));
}

Value fn_f_test(FunctionArgs args, FunctionContext&) {
    if (args.size() < 2) return finish_result(CellError::Value);
    return finish_result(f_test(args[0].value, args[1].value));
}

Value fn_z_test(FunctionArgs args, FunctionContext&) {
    if (args.size() < 2) return finish_result(CellError::Value);
    return finish_result(z_test(args));
}

Value fn_confidence_norm(FunctionArgs args, FunctionContext&) {
    double p[3];
    if (auto error = read_confidence(args, p)) return finish_result(*error);
    // Half of alpha lies in each tail: alpha 0.05 takes the 0.975 quantile, about 1.96, so a
    // deviation of 2.5 and a size of 50 give about 0.69.
    return finish_result(Value::number(p[1] * normal_quantile(1 - p[0] / 2) / std::sqrt(p[2])));
}

Value fn_confidence_t(FunctionArgs args, FunctionContext&) {
    double p[3];
    if (auto error = read_confidence(args, p)) return finish_result(*error);
    // A size of 1 leaves the t distribution no degrees of freedom.
    if (p[2] == 1) return finish_result(CellError::Div0);
    return finish_result(Value::number(p[1] * t_inverse_right_tail(p[0] / 2, p[2] - 1) / std::sqrt(p[2])));
}

}  // namespace kg::sheet
