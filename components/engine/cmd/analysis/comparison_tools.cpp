// Single-factor ANOVA, the F-test for variances and the three two-sample
// t-tests.
#include <cmath>
#include <string>

#include "components/engine/cmd/analysis/analysis_tools.h"
#include "components/engine/cmd/analysis/tool_cores.h"

namespace kg::sheet {

namespace {

// Turns one or two samples, or a set of groups, into a table of test statistics placed at fixed
// rows and columns of a ToolReport. The entry points near the end parse the arguments, read the
// samples and return the first error they meet; the significance level is read first, so its error
// wins over a bad range. They then hand plain number series to the report builders, which do the
// arithmetic themselves and call worksheet functions by name for probabilities and critical
// values. Values that can't be computed become error cells, so one bad statistic doesn't stop the
// rest of the table.
constexpr std::string_view kAnovaTitle = "Anova: Single Factor";

// Σ (x − mean)² from negative zero.
double squared_deviations(const std::vector<double>& x, double mean) {
    // Adding to -0.0 leaves any first term unchanged. Since squares are never negative zero, the
    // start value shows through only for an empty series, which returns -0.0.
    double s = -0.0;
    for (double v : x) s += (v - mean) * (v - mean);
    return s;
}

// The conditional evaluates just the chosen branch, so the worksheet function isn't called at all
// when the statistic it needs is missing.
Value distribution_or_div0(bool computable, std::string_view name, std::initializer_list<double> numbers,
                           std::optional<bool> last_bool = std::nullopt) {
    return computable ? call_tool_function(name, numbers, last_bool) : Value::error(CellError::Div0);
}

std::string_view t_test_title(TTestKind kind) {
    switch (kind) {
        case TTestKind::Paired: return "t-Test: Paired Two Sample for Means";
        case TTestKind::EqualVariances: return "t-Test: Two-Sample Assuming Equal Variances";
        case TTestKind::UnequalVariances: return "t-Test: Two-Sample Assuming Unequal Variances";
    }
    return {};
}

// Shared body of the three t-test entry points. Only the paired test passes false as the last
// argument of read_two_samples; the other two pass true, as the F-test does.
ToolResult t_test_tool(const Engine& engine, const kg::Json& args, TTestKind kind) {
    auto alpha = read_alpha(args);
    if (!alpha.ok()) return std::move(alpha).error();
    std::optional<double> d0 = tool_arg_number(args, "hypothesizedDifference");
    // The second name is looked up only when the first gives no number. An explicit 0 under the
    // first name still wins, because the test is on the optional and not on its value.
    if (!d0) d0 = tool_arg_number(args, "difference");
    auto samples = read_two_samples(engine, args, kind != TTestKind::Paired);
    if (!samples.ok()) return std::move(samples).error();
    return t_test_report(kind, samples->first, samples->second, *alpha, d0.value_or(0.0));
}

}  // namespace

// Expects at least two groups with at least one value each, which anova_single_factor_tool checks
// beforehand. With a single group df_b would be 0 and the between-groups mean square would have no
// finite value.
ToolReport anova_single_factor_report(const std::vector<NamedSeries>& groups, double alpha) {
    ToolReport report;
    const std::size_t k = groups.size();
    std::vector<double> pooled;
    // The grand mean comes from the pooled values, so larger groups weigh more. For {1, 2, 3} and
    // {10} it is 16 / 4 = 4, not the 6 that averaging the two group means would give.
    for (const NamedSeries& g : groups) pooled.insert(pooled.end(), g.values.begin(), g.values.end());
    const double grand_mean = series_mean(pooled);
    const double total_n = static_cast<double>(pooled.size());
    report_put_text(report, 0, 0, std::string(kAnovaTitle));
    report_put_text(report, 2, 0, "SUMMARY");
    report_put_texts(report, 3, 0, {"Groups", "Count", "Sum", "Average", "Variance"});
    double ssb = -0.0, ssw = -0.0;
    for (std::size_t g = 0; g < k; ++g) {
        const std::vector<double>& x = groups[g].values;
        const double n = static_cast<double>(x.size());
        const double mean = series_mean(x);
        // For {1, 2, 3} and {10} the group means are 2 and 10 around a grand mean of 4, so ssb = 3
        // * 4 + 1 * 36 = 48 and ssw = 2 + 0 = 2. Together they give 50, the spread of all four
        // values around 4.
        ssb += n * (mean - grand_mean) * (mean - grand_mean);
        ssw += squared_deviations(x, mean);
        // Group rows start under the headings in row 3 and end at row k + 3. The ANOVA block
        // starts at k + 6, which leaves two rows blank between the tables.
        const auto r = static_cast<std::uint32_t>(4 + g);
        report_put_text(report, r, 0, groups[g].name);
        report_put_number(report, r, 1, n);
        report_put_number(report, r, 2, series_sum(x));
        report_put_number(report, r, 3, mean);
        report_put_number_or(report, r, 4, sample_variance(x), CellError::Div0);
    }
    // Three groups with 12 values in total give 2 and 9. When every group holds a single value,
    // df_w is 0 and there is no within-group spread to test against.
    const double df_b = static_cast<double>(k) - 1, df_w = total_n - static_cast<double>(k);
    const double msw = ssw / df_w;
    const bool msw_ok = df_w != 0 && std::isfinite(ssw) && std::isfinite(msw);
    // Zero degrees of freedom or a non-finite ssw is reported as a division error; the Num
    // fallback is left for a mean square that fails although its inputs were usable.
    const Value msw_cell = df_w == 0 || !std::isfinite(ssw) ? Value::error(CellError::Div0) : number_or(msw, CellError::Num);
    // NaN stands for "no F" and fails the isfinite test below. If every group is constant but the
    // means differ, msw is 0 and f is infinite, which fails the same test.
    const double f = msw_ok ? (ssb / df_b) / msw : std::nan("");
    const auto top = static_cast<std::uint32_t>(k + 6);
    report_put_text(report, top, 0, "ANOVA");
    report_put_texts(report, top + 1, 0, {"Source of Variation", "SS", "df", "MS", "F", "P-value", "F crit"});
    report_put_text(report, top + 2, 0, "Between Groups");
    report_put_number(report, top + 2, 1, ssb);
    report_put_number(report, top + 2, 2, df_b);
    report_put_number(report, top + 2, 3, ssb / df_b);
    report_put_number_or(report, top + 2, 4, f, CellError::Div0);
    report_put(report, top + 2, 5, distribution_or_div0(df_w > 0 && std::isfinite(f), "F.DIST.RT", {f, df_b, df_w}));
    // The critical value depends only on alpha and the degrees of freedom, so it is still looked
    // up when f itself isn't finite.
    report_put(report, top + 2, 6, distribution_or_div0(df_w > 0, "F.INV.RT", {alpha, df_b, df_w}));
    report_put_text(report, top + 3, 0, "Within Groups");
    report_put_number(report, top + 3, 1, ssw);
    report_put_number(report, top + 3, 2, df_w);
    report_put(report, top + 3, 3, msw_cell);
    report_put_text(report, top + 5, 0, "Total");
    report_put_number(report, top + 5, 1, ssw + ssb);
    // Equals df_b + df_w, since (k - 1) + (N - k) = N - 1.
    report_put_number(report, top + 5, 2, total_n - 1);
    return report;
}

// Tests the ratio of the first variance to the second in whichever tail the ratio falls, so
// swapping the samples changes F and the tail used.
ToolReport f_test_report(const NamedSeries& a, const NamedSeries& b, double alpha) {
    ToolReport report;
    const double n1 = static_cast<double>(a.values.size()), n2 = static_cast<double>(b.values.size());
    const double var1 = sample_variance(a.values), var2 = sample_variance(b.values);
    const double df1 = n1 - 1, df2 = n2 - 1;
    const double f = var1 / var2;
    report_put_test_header(report, "F-Test Two-Sample for Variances", a.name, b.name);
    report_put_stat_row(report, 3, "Mean", number_or(series_mean(a.values), CellError::Num),
                        number_or(series_mean(b.values), CellError::Num));
    report_put_stat_row(report, 4, "Variance", number_or(var1, CellError::Num), number_or(var2, CellError::Num));
    report_put_stat_row(report, 5, "Observations", number_or(n1, CellError::Num), number_or(n2, CellError::Num));
    report_put_stat_row(report, 6, "df", number_or(df1, CellError::Num), number_or(df2, CellError::Num));
    // F, the probability and the critical value belong to the pair of samples, so their second
    // column gets an empty Value.
    report_put_stat_row(report, 7, "F", number_or(f, CellError::Div0), Value());
    // Both cells start as errors and are replaced only when f is finite. A zero second variance
    // makes f infinite or NaN and leaves them as they are.
    Value p = Value::error(CellError::Div0), critical = Value::error(CellError::Div0);
    // Variances 4 and 8 give f = 0.5, so the left tail is used: the cumulative F.DIST and the
    // lower critical value F.INV. Variances 8 and 4 give f = 2 and take the right tail, as does a
    // ratio of exactly 1.
    if (std::isfinite(f) && f < 1) {
        p = call_tool_function("F.DIST", {f, df1, df2}, true);
        critical = call_tool_function("F.INV", {alpha, df1, df2});
    } else if (std::isfinite(f)) {
        p = call_tool_function("F.DIST.RT", {f, df1, df2});
        critical = call_tool_function("F.INV.RT", {alpha, df1, df2});
    }
    report_put_stat_row(report, 8, "P(F<=f) one-tail", p, Value());
    report_put_stat_row(report, 9, "F Critical one-tail", critical, Value());
    return report;
}

kg::Result<ToolReport, CmdError> t_test_report(TTestKind kind, const NamedSeries& a, const NamedSeries& b,
                                               double alpha, double d0) {
    const std::vector<double>& x = a.values;
    const std::vector<double>& y = b.values;
    // Pairs are matched by index, and the difference loop reads y with the indexes of x, so
    // unequal lengths must be refused before that loop.
    if (kind == TTestKind::Paired && x.size() != y.size())
        return CmdError::msg("Input ranges must have the same number of values.");
    ToolReport report;
    const double n1 = static_cast<double>(x.size()), n2 = static_cast<double>(y.size());
    const double mean1 = series_mean(x), mean2 = series_mean(y);
    const double var1 = sample_variance(x), var2 = sample_variance(y);
    report_put_test_header(report, t_test_title(kind), a.name, b.name);
    report_put_stat_row(report, 3, "Mean", number_or(mean1, CellError::Num), number_or(mean2, CellError::Num));
    report_put_stat_row(report, 4, "Variance", number_or(var1, CellError::Num), number_or(var2, CellError::Num));
    report_put_stat_row(report, 5, "Observations", number_or(n1, CellError::Num), number_or(n2, CellError::Num));
    double t = 0, df = 0;
    // First row of the part common to all three tests. The paired and pooled tests use row 6 for a
    // statistic of their own; the unequal-variance test has none and moves this part up to row 6.
    std::uint32_t h = 7;
    switch (kind) {
        case TTestKind::Paired: {
            report_put_stat_row(report, 6, "Pearson Correlation", pearson_correlation(x, y), Value());
            std::vector<double> d(x.size());
            for (std::size_t i = 0; i < x.size(); ++i) d[i] = x[i] - y[i];
            df = n1 - 1;
            // A one-sample test on the differences. With x = {5, 7, 9}, y = {4, 5, 6} and d0 = 0,
            // d is {1, 2, 3} with mean 2 and variance 1, so t = 2 / (1 / √3) ≈ 3.46 with 2 degrees
            // of freedom.
            t = (series_mean(d) - d0) / (std::sqrt(sample_variance(d)) / std::sqrt(n1));
            break;
        }
        case TTestKind::EqualVariances: {
            // Each variance is weighted by its degrees of freedom. Sizes 3 and 5 with variances 4
            // and 2 give (4 * 2 + 2 * 4) / 6 ≈ 2.67.
            const double pooled = ((n2 - 1) * var2 + (n1 - 1) * var1) / (n1 + n2 - 2);
            report_put_stat_row(report, 6, "Pooled Variance", number_or(pooled, CellError::Num), Value());
            df = n1 + n2 - 2;
            t = (mean1 - mean2 - d0) / std::sqrt((1 / n2 + 1 / n1) * pooled);
            break;
        }
        case TTestKind::UnequalVariances: {
            h = 6;
            const double v = var1 / n1 + var2 / n2;
            const double q1 = var1 / n1, q2 = var2 / n2;
            // Welch-Satterthwaite degrees of freedom, rounded to a whole number before they reach
            // the T functions. Variances 4 and 9 with sizes 4 and 9 give q1 = q2 = 1 and v = 2, so
            // 4 / (1/8 + 1/3) ≈ 8.73 becomes 9.
            df = std::round(v * v / (q2 * q2 / (n2 - 1) + q1 * q1 / (n1 - 1)));
            t = (mean1 - mean2 - d0) / std::sqrt(v);
            break;
        }
    }
    const bool t_ok = std::isfinite(t);
    report_put_stat_row(report, h, "Hypothesized Mean Difference", number_or(d0, CellError::Num), Value());
    report_put_stat_row(report, h + 1, "df", number_or(df, CellError::Div0), Value());
    report_put_stat_row(report, h + 2, "t Stat", number_or(t, CellError::Div0), Value());
    // The absolute value makes the one-tail figure the area beyond t on the side where it fell,
    // and T.DIST.2T accepts no negative argument.
    report_put_stat_row(report, h + 3, "P(T<=t) one-tail",
                        distribution_or_div0(t_ok, "T.DIST.RT", {std::fabs(t), df}), Value());
    // T.INV works from the left tail, so an alpha of 0.05 is passed as 0.95 to get the upper
    // critical value. T.INV.2T below takes alpha itself and splits it over both tails.
    report_put_stat_row(report, h + 4, "t Critical one-tail", call_tool_function("T.INV", {1 - alpha, df}), Value());
    report_put_stat_row(report, h + 5, "P(T<=t) two-tail",
                        distribution_or_div0(t_ok, "T.DIST.2T", {std::fabs(t), df}), Value());
    report_put_stat_row(report, h + 6, "t Critical two-tail", call_tool_function("T.INV.2T", {alpha, df}), Value());
    return report;
}

ToolResult anova_single_factor_tool(const Engine& engine, const kg::Json& args) {
    auto alpha = read_alpha(args);
    if (!alpha.ok()) return std::move(alpha).error();
    auto range = read_tool_range(engine, args, {"range", "input"});
    if (!range.ok()) return std::move(range).error();
    const std::vector<ToolGroup> groups = read_range_groups(engine, *range, read_grouped_by(args),
                                                            tool_arg_flag(args, "labels"), DefaultName::ColumnSpaced);
    // The last row written is k + 11 and the last column is 6, hence k + 12 rows by 7 columns.
    // Change these numbers together with the layout in anova_single_factor_report.
    if (auto too_large = report_size_error(groups.size() + 12, 7)) return *too_large;
    auto numbers = tool_input_numbers(groups, true);
    if (!numbers.ok()) return std::move(numbers).error();
    const std::vector<NamedSeries> series = std::move(*numbers);
    bool empty_group = false;
    // A single empty group rejects the whole input, because the report divides by group counts and
    // counts every group in its degrees of freedom.
    for (const NamedSeries& s : series) empty_group = empty_group || s.values.empty();
    if (series.size() < 2 || empty_group)
        return CmdError::msg("Anova needs at least two groups, each with at least one number.");
    return anova_single_factor_report(series, *alpha);
}

ToolResult f_test_tool(const Engine& engine, const kg::Json& args) {
    auto alpha = read_alpha(args);
    if (!alpha.ok()) return std::move(alpha).error();
    auto samples = read_two_samples(engine, args, true);
    if (!samples.ok()) return std::move(samples).error();
    return f_test_report(samples->first, samples->second, *alpha);
}

ToolResult t_test_paired_tool(const Engine& engine, const kg::Json& args) {
    return t_test_tool(engine, args, TTestKind::Paired);
}
ToolResult t_test_equal_tool(const Engine& engine, const kg::Json& args) {
    return t_test_tool(engine, args, TTestKind::EqualVariances);
}
ToolResult t_test_unequal_tool(const Engine& engine, const kg::Json& args) {
    return t_test_tool(engine, args, TTestKind::UnequalVariances);
}

}  // namespace kg::sheet
