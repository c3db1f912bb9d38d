// The tools' numeric cores on plain series: the worked examples of each tool,
// the statistics that cannot be formed (error cells, never a failure) and
// the report layouts.
#include <gtest/gtest.h>

#include <cmath>

#include "components/engine/cmd/analysis/tests/report_values.h"
#include "components/engine/cmd/analysis/tool_cores.h"
#include "components/engine/cmd/analysis/tool_report.h"

namespace kg::sheet {
namespace {

// The cases build reports straight from short number lists, with no workbook, and read single
// cells back through at(row, col), both counted from zero. The literal positions therefore fix
// each report's layout as well as its values, and moving a row in a report builder breaks the
// lines that name it. The constants below are the error cells expected where a statistic has no
// value. Inputs are small enough to work out by hand; where rounding can creep in, expect_near
// replaces exact equality.
const Value kDiv0 = Value::error(CellError::Div0);
const Value kNA = Value::error(CellError::NA);
const Value kNum = Value::error(CellError::Num);

Value num(double x) { return Value::number(x); }
Value text(const char* t) { return Value::text(std::string(t)); }

// The tolerance is relative for large values and absolute below 1: 1e-12 for a wanted 0.5, 1e-10
// for a wanted 100. The cell must be a number first, because as_number() is then read from it.
// ASSERT_TRUE leaves only this helper, so the calling test goes on.
void expect_near(const ToolReport& r, std::uint32_t row, std::uint32_t col, double want) {
    const Value v = r.at(row, col);
    ASSERT_TRUE(v.is_number()) << row << "," << col << " " << value_display_text(v);
    EXPECT_NEAR(v.as_number(), want, 1e-12 * std::max(1.0, std::fabs(want))) << row << "," << col;
}

NamedSeries series(std::string name, std::vector<double> values) { return {std::move(name), std::move(values)}; }

// y is exactly x / 2, so the intercept is 0, the slope 0.5 and the residual sum of squares 0. F
// and the t statistics divide by that zero spread and must show as #DIV/0! cells while the report
// itself succeeds.
TEST(RegressionCore, PerfectLineGivesErrorsWhereTheSpreadIsZero) {
    auto r = regression_report(series("Y", {1, 2, 3, 4}), {series("X Variable 1", {2, 4, 6, 8})}, {});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->at(4, 1), num(1));  // R Square
    EXPECT_EQ(r->at(3, 1), num(1));  // Multiple R
    EXPECT_EQ(r->at(6, 1), num(0));  // Standard Error
    EXPECT_EQ(r->at(11, 4), kDiv0);  // F
    EXPECT_EQ(r->at(11, 5), kDiv0);  // Significance F
    EXPECT_EQ(r->at(16, 1), num(0));
    EXPECT_EQ(r->at(17, 1), num(0.5));
    // Column 3 holds the t statistic: coefficient over standard error, here 0 / 0 for the
    // intercept and 0.5 / 0 for the slope. Both give the same error.
    EXPECT_EQ(r->at(16, 3), kDiv0);
    EXPECT_EQ(r->at(17, 3), kDiv0);
    EXPECT_EQ(r->at(17, 0), text("X Variable 1"));
}

// Collinearity arises in two ways here: the same series given twice, and a constant series, which
// is a multiple of the intercept's column of ones.
TEST(RegressionCore, CollinearAndTooFewObservationsFail) {
    const NamedSeries y = series("Y", {1, 3, 2, 5, 4});
    const NamedSeries x = series("a", {1, 2, 3, 4, 6});
    auto twins = regression_report(y, {x, x}, {});
    ASSERT_FALSE(twins.ok());
    EXPECT_EQ(twins.error().text(), "The X variables are collinear; the regression can't be computed.");
    auto constant = regression_report(y, {series("c", {2, 2, 2, 2, 2})}, {});
    ASSERT_FALSE(constant.ok());
    EXPECT_EQ(constant.error().text(), "The X variables are collinear; the regression can't be computed.");
    // Three observations face three coefficients (intercept, x and b), which leaves 3 - 3 = 0
    // residual degrees of freedom. x has five values against three in y, so the expected message
    // also shows that the count is judged before any fit.
    auto few = regression_report(series("Y", {1, 2, 4}), {x, series("b", {0, 1, 0})}, {});
    ASSERT_FALSE(few.ok());
    EXPECT_EQ(few.error().text(), "Too few observations for this many X variables.");
}

// With the constant forced to zero the intercept row stays in place, so the X rows keep their
// positions. Its coefficient is 0 and the other statistics in columns 2 to 8 are #N/A.
TEST(RegressionCore, WithoutInterceptTheInterceptRowIsFixed) {
    RegressionOptions options;
    options.constant_zero = true;
    auto r = regression_report(series("Y", {2, 4.5, 5.5, 8.5}), {series("x", {1, 2, 3, 4})}, options);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->at(16, 1), num(0));
    for (std::uint32_t c = 2; c <= 8; ++c) EXPECT_EQ(r->at(16, c), kNA) << c;
    // With n = 4 and one X series, no degree of freedom is spent on an intercept: 4 - 1 = 3
    // residual and 4 in total, where a fit with an intercept would have 2 and 3.
    EXPECT_EQ(r->at(12, 1), num(3));  // df_residual = n - p
    EXPECT_EQ(r->at(13, 1), num(4));  // total df = n
    // Σxy / Σx² through the origin.
    expect_near(*r, 17, 1, (2 + 9 + 16.5 + 34) / 30.0);
}

// The probability table sits to the right of the residual table, so its column depends on which
// residual columns are shown. The case table pairs each choice of options with that column.
TEST(RegressionCore, BlocksAndHeadersFollowTheOptions) {
    const NamedSeries y = series("Sales", {3, 5, 4, 8, 9, 12});
    const std::vector<NamedSeries> x = {series("a", {1, 2, 3, 4, 5, 6})};
    struct Row {
        bool residuals, standardized, probability;
        std::uint32_t probability_col;
    };
    // Without residuals the table starts at column 0. The plain residual table takes columns 0 to
    // 2 and a gap, giving 4; standard residuals add column 3 and push it to 5.
    for (const Row& c : {Row{false, false, true, 0}, Row{true, false, true, 4}, Row{false, true, true, 5}}) {
        RegressionOptions options;
        options.residuals = c.residuals;
        options.standardized_residuals = c.standardized;
        options.normal_probability = c.probability;
        options.confidence = 90;
        auto r = regression_report(y, x, options);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->at(15, 7), text("Lower 90.0%"));
        EXPECT_EQ(r->at(15, 8), text("Upper 90.0%"));
        EXPECT_EQ(r->at(21, c.probability_col), text("PROBABILITY OUTPUT"));
        EXPECT_EQ(r->at(23, c.probability_col + 1), text("Sales"));
        // Percentiles are the midpoints of six equal shares: 0.5 * 100 / 6 = 8.33 for the first.
        // The y values beside them run from the smallest, 3 in row 24, to the largest, 12 in row
        // 29.
        expect_near(*r, 24, c.probability_col, 0.5 * 100 / 6);
        EXPECT_EQ(r->at(24, c.probability_col + 1), num(3));
        EXPECT_EQ(r->at(29, c.probability_col + 1), num(12));
        // Asking for standardized residuals alone still brings the whole residual table, with the
        // standardized values in column 3 after the predictions and plain residuals.
        if (c.residuals || c.standardized) {
            EXPECT_EQ(r->at(21, 0), text("RESIDUAL OUTPUT"));
            EXPECT_EQ(r->at(23, 1), text("Predicted Sales"));
            EXPECT_EQ(r->at(23, 3), c.standardized ? text("Standard Residuals") : Value());
        }
    }
}

// The group means are 2 and 5 and the grand mean 3.5. Between groups: 3 * 1.5² * 2 = 13.5 with 1
// degree of freedom. Within: 2 + 2 = 4 with 4 degrees, so the mean square is 1 and F is 13.5. The
// total is 17.5, below a blank row 12.
TEST(AnovaCore, TwoGroupsAndSingleValueGroups) {
    const ToolReport r = anova_single_factor_report({series("Column 1", {1, 2, 3}), series("Column 2", {4, 5, 6})}, 0.05);
    EXPECT_EQ(r.at(8, 0), text("ANOVA"));
    EXPECT_EQ(r.at(10, 1), num(13.5));
    EXPECT_EQ(r.at(11, 1), num(4));
    EXPECT_EQ(r.at(10, 2), num(1));
    EXPECT_EQ(r.at(11, 2), num(4));
    EXPECT_EQ(r.at(10, 3), num(13.5));
    EXPECT_EQ(r.at(11, 3), num(1));
    EXPECT_EQ(r.at(10, 4), num(13.5));
    EXPECT_EQ(r.at(12, 0), Value());
    EXPECT_EQ(r.at(13, 1), num(17.5));
    // Two groups of one value leave 2 - 2 = 0 degrees of freedom within groups. The mean square
    // within cannot be formed, and F, its probability and the critical value in columns 4 to 6
    // fail with it.
    const ToolReport single = anova_single_factor_report({series("a", {1}), series("b", {4})}, 0.05);
    for (std::uint32_t c : {4u, 5u, 6u}) EXPECT_EQ(single.at(10, c), kDiv0) << c;
    EXPECT_EQ(single.at(11, 3), kDiv0);
    EXPECT_EQ(single.at(4, 4), kDiv0);  // the variance of one value
}

// The variances are 5/3 and 18.8, so F is about 0.089. Below 1 the report uses the lower tail: the
// cumulative F.DIST, and F.INV at alpha itself, with 4 - 1 = 3 and 5 - 1 = 4 degrees of freedom.
TEST(FTestCore, LowerTailBelowOneAndConstantSeries) {
    const ToolReport lower = f_test_report(series("Variable 1", {1, 2, 3, 4}), series("Variable 2", {1, 5, 9, 2, 11}), 0.05);
    const Value f = lower.at(7, 1);
    ASSERT_TRUE(f.is_number());
    ASSERT_LT(f.as_number(), 1);
    EXPECT_EQ(lower.at(8, 1), call_tool_function("F.DIST", {f.as_number(), 3, 4}, true));
    EXPECT_EQ(lower.at(9, 1), call_tool_function("F.INV", {0.05, 3, 4}));
    EXPECT_LT(lower.at(9, 1).as_number(), 1);
    // The second series has variance 0, so the ratio divides by zero. The probability and the
    // critical value take the same error, although the critical value alone would need only alpha
    // and the degrees of freedom.
    const ToolReport constant = f_test_report(series("a", {1, 2, 3}), series("b", {5, 5, 5}), 0.05);
    for (std::uint32_t row : {7u, 8u, 9u}) EXPECT_EQ(constant.at(row, 1), kDiv0) << row;
}

TEST(TTestCore, PairedSeriesMustMatchAndZeroSpreadGivesErrors) {
    auto mismatch = t_test_report(TTestKind::Paired, series("a", {1, 2, 3, 4, 5}), series("b", {1, 2, 3, 4, 5, 6}), 0.05, 0);
    ASSERT_FALSE(mismatch.ok());
    EXPECT_EQ(mismatch.error().text(), "Input ranges must have the same number of values.");
    // Identical series make every difference 0, so t is 0 / 0 and both probabilities fail with it.
    // The critical values depend only on alpha and the 3 - 1 = 2 degrees of freedom, so they stay
    // numbers.
    auto same = t_test_report(TTestKind::Paired, series("a", {1, 2, 4}), series("b", {1, 2, 4}), 0.05, 0);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same->at(6, 0), text("Pearson Correlation"));
    EXPECT_EQ(same->at(6, 1), num(1));
    EXPECT_EQ(same->at(9, 1), kDiv0);   // t Stat
    EXPECT_EQ(same->at(10, 1), kDiv0);  // one-tail P
    EXPECT_EQ(same->at(12, 1), kDiv0);  // two-tail P
    EXPECT_EQ(same->at(11, 1), call_tool_function("T.INV", {0.95, 2}));
    EXPECT_EQ(same->at(13, 1), call_tool_function("T.INV.2T", {0.05, 2}));
}

// The paired report has its correlation in row 6; this one has the hypothesized difference there,
// so the degrees of freedom land in row 7 and t in row 8, against row 9 for t in the paired
// report.
TEST(TTestCore, WelchRowsStartOneHigherAndDegreesAreRounded) {
    // var1/n1 = 2/3, var2/n2 = 4 with n = 4 and 2: df = (14/3)² / (16 / 1 + (4/9) / 3) = 1.349 -> 1.
    auto r = t_test_report(TTestKind::UnequalVariances, series("a", {0, 2, 2, 4}), series("b", {0, 4}), 0.05, 0);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->at(6, 0), text("Hypothesized Mean Difference"));
    EXPECT_EQ(r->at(7, 1), num(1));
    // Both means are 2, so t is 0 over a standard error of sqrt(14/3), an ordinary number and not
    // an error.
    EXPECT_EQ(r->at(8, 1), num(0));  // equal means
}

// The mean is 2.5 and the squared deviations add up to 5, so the sample variance is 5 / 3 and the
// standard error is its root over sqrt(4) = 2. No value repeats, so the mode is #N/A.
TEST(DescriptiveCore, OneToFourAndTheMode) {
    DescriptiveOptions options;
    const ToolReport r = descriptive_report({series("Column1", {1, 2, 3, 4})}, options);
    EXPECT_EQ(r.at(0, 0), text("Column1"));
    EXPECT_EQ(r.at(2, 1), num(2.5));
    expect_near(r, 3, 1, std::sqrt(5.0 / 3) / 2);
    EXPECT_EQ(r.at(4, 1), num(2.5));
    EXPECT_EQ(r.at(5, 1), kNA);
    expect_near(r, 6, 1, std::sqrt(5.0 / 3));
    expect_near(r, 7, 1, 5.0 / 3);
    expect_near(r, 8, 1, -1.2);
    expect_near(r, 9, 1, 0);
    EXPECT_EQ(r.at(10, 1), num(3));
    EXPECT_EQ(r.at(13, 1), num(10));
    EXPECT_EQ(r.at(14, 1), num(4));
    // 2 and 3 both occur twice; the expected mode is 2, the one met first and also the smaller.
    const ToolReport mode = descriptive_report({series("m", {2, 3, 3, 2, 5})}, options);
    EXPECT_EQ(mode.at(5, 1), num(2));
}

TEST(DescriptiveCore, OneNumberAndTheKthRows) {
    DescriptiveOptions options;
    options.confidence = 95;
    const ToolReport one = descriptive_report({series("a", {7}), series("b", {})}, options);
    // One value has no sample variance, so the standard error, deviation, variance, kurtosis and
    // skewness are errors. The range is still 7 - 7 = 0.
    for (std::uint32_t row : {3u, 6u, 7u, 8u, 9u}) EXPECT_EQ(one.at(row, 1), kDiv0) << row;
    EXPECT_EQ(one.at(10, 1), num(0));
    EXPECT_EQ(one.at(15, 0), text("Confidence Level(95.0%)"));
    EXPECT_EQ(one.at(15, 1), kDiv0);
    EXPECT_EQ(one.at(0, 2), text("b"));  // the second series in columns 2 and 3
    // For an empty series the errors differ by statistic: the mean is #DIV/0!, the median #NUM!,
    // and the count a plain 0.
    EXPECT_EQ(one.at(2, 3), kDiv0);
    EXPECT_EQ(one.at(4, 3), kNum);
    EXPECT_EQ(one.at(14, 3), num(0));
    // With the summary off, only the k-th rows follow the heading, from row 2. The second largest
    // of 5, 1, 9, 3 is 5. A ninth smallest of four values does not exist, so that cell is #NUM!
    // under its normal label.
    DescriptiveOptions kth;
    kth.summary = false;
    kth.kth_largest = 2;
    kth.kth_smallest = 9;
    const ToolReport k = descriptive_report({series("a", {5, 1, 9, 3})}, kth);
    EXPECT_EQ(k.at(2, 0), text("Largest(2)"));
    EXPECT_EQ(k.at(2, 1), num(5));
    EXPECT_EQ(k.at(3, 0), text("Smallest(9)"));
    EXPECT_EQ(k.at(3, 1), kNum);
    EXPECT_EQ(k.height(), 4u);
}

// Reads a column from row 1 down, leaving out the heading. It runs to the height of the whole
// report, so a column shorter than its neighbours ends in empty Values.
std::vector<Value> column_of(const ToolReport& r, std::uint32_t col) {
    std::vector<Value> out;
    for (std::uint32_t row = 1; row < r.height(); ++row) out.push_back(r.at(row, col));
    return out;
}

// Ten values give floor(sqrt(10)) = 3 intervals of width (10 - 1) / 3 = 3, hence the edges 1, 4,
// 7, 10. A value equal to an edge counts in that edge's bin: 1 | 2 to 4 | 5 to 7 | 8 to 10, with
// nothing left for More.
TEST(HistogramCore, EvenBinsGivenBinsAndAConstantColumn) {
    const std::vector<double> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    auto bins = histogram_bins(data, std::nullopt);
    ASSERT_TRUE(bins.ok());
    EXPECT_EQ(*bins, (std::vector<double>{1, 4, 7, 10}));
    const ToolReport r = histogram_report(data, *bins, false, false);
    EXPECT_EQ(column_of(r, 1), (std::vector<Value>{num(1), num(3), num(3), num(3), num(0)}));
    EXPECT_EQ(r.at(5, 0), text("More"));
    // Given bins are sorted but duplicates stay. The first 5 takes the values 2 to 5, the second
    // finds none, and 6 to 10 fall into More.
    auto given = histogram_bins(data, std::vector<double>{5, 1, 5});
    ASSERT_TRUE(given.ok());
    EXPECT_EQ(*given, (std::vector<double>{1, 5, 5}));
    EXPECT_EQ(column_of(histogram_report(data, *given, false, false), 1),
              (std::vector<Value>{num(1), num(4), num(0), num(5)}));
    // A constant column has no width to divide, so it gets the single bin 7, which holds all three
    // values.
    auto constant = histogram_bins({7, 7, 7}, std::nullopt);
    ASSERT_TRUE(constant.ok());
    EXPECT_EQ(*constant, std::vector<double>{7});
    EXPECT_EQ(column_of(histogram_report({7, 7, 7}, *constant, false, false), 1), (std::vector<Value>{num(3), num(0)}));
    // A missing bin list asks for even spacing, while a present but empty one is an error with its
    // own message.
    EXPECT_EQ(histogram_bins({}, std::nullopt).error().text(), "The input range holds no numbers.");
    EXPECT_EQ(histogram_bins(data, std::vector<double>{}).error().text(), "The bin range holds no numbers.");
}

TEST(HistogramCore, CumulativePercentsAndParetoOrder) {
    const ToolReport r = histogram_report({1, 2, 2, 3, 3}, {1, 2, 3}, true, true);
    EXPECT_EQ(r.at(0, 2), text("Cumulative %"));
    // The running counts are 1, 3, 5 and 5 out of 5. More adds nothing here, so its percent stays
    // at 1.
    EXPECT_EQ(column_of(r, 2), (std::vector<Value>{num(0.2), num(0.6), num(1), num(1)}));
    // Pareto at column 3: counts 2 (bin 2), 2 (bin 3), 1 (bin 1), 0 (More); equal counts keep bin order.
    EXPECT_EQ(column_of(r, 3), (std::vector<Value>{num(2), num(3), num(1), text("More")}));
    EXPECT_EQ(column_of(r, 5), (std::vector<Value>{num(0.4), num(0.8), num(1), num(1)}));
    // Each of the two cumulative columns marks four cells as percents, More included.
    EXPECT_EQ(r.percent_cells.size(), 8u);
    EXPECT_EQ(r.percent_cells.front(), (ToolReport::Pos{1, 2}));
    // Without the cumulative column the Pareto table moves left from column 3 to 2.
    const ToolReport plain_pareto = histogram_report({1, 2, 2}, {1, 2}, true, false);
    EXPECT_EQ(plain_pareto.at(0, 2), text("Bin"));
    // With no data the share is 0 / 0, which shows as #DIV/0!.
    const ToolReport nothing = histogram_report({}, {1}, false, true);
    EXPECT_EQ(nothing.at(1, 2), kDiv0);
}

// Only the lower triangle with its diagonal is filled; the mirrored cells stay empty. The second
// series is twice the first, so the correlation is 1.
TEST(MatrixCore, CorrelationAndCovarianceTriangles) {
    const std::vector<NamedSeries> s = {series("Column 1", {1, 2, 3}), series("Column 2", {2, 4, 6})};
    const ToolReport corr = covariance_report(s, true);
    EXPECT_EQ(corr.at(0, 1), text("Column 1"));
    EXPECT_EQ(corr.at(2, 0), text("Column 2"));
    EXPECT_EQ(corr.at(1, 1), num(1));
    EXPECT_EQ(corr.at(2, 1), num(1));
    EXPECT_EQ(corr.at(1, 2), Value());
    EXPECT_EQ(corr.at(0, 0), Value());
    // A constant series has no spread, so the correlation would divide by zero.
    EXPECT_EQ(covariance_report({s[0], series("c", {5, 5, 5})}, true).at(2, 1), kDiv0);
    const ToolReport cov = covariance_report(s, false);
    // These are population covariances, divided by n = 3 and not n - 1: the sums of products are
    // 2, 4 and 8.
    expect_near(cov, 1, 1, 2.0 / 3);
    expect_near(cov, 2, 1, 4.0 / 3);
    expect_near(cov, 2, 2, 8.0 / 3);
}

TEST(SmoothingCore, MovingAverageAndExponentialSmoothing) {
    const std::vector<double> x = {1, 2, 3, 4, 5};
    // A forecast is the mean of two values, so row i holds i + 0.5 from row 1 on: (1 + 2) / 2 =
    // 1.5. There is no heading row, which is why column_of returns four of the five cells.
    const ToolReport ma = forecast_report(x, moving_average_forecasts(x, 2), 2, true);
    EXPECT_EQ(column_of(ma, 0).size(), 4u);
    EXPECT_EQ(ma.at(0, 0), kNA);
    for (std::uint32_t i = 1; i < 5; ++i) EXPECT_EQ(ma.at(i, 0), num(i + 0.5)) << i;
    EXPECT_EQ(ma.at(0, 1), kNA);
    EXPECT_EQ(ma.at(1, 1), kNA);
    // A standard error needs a window of two ready forecasts, so the first appears in row 2. Every
    // forecast misses by 0.5, which gives sqrt((0.25 + 0.25) / 2) = 0.5.
    for (std::uint32_t i = 2; i < 5; ++i) EXPECT_EQ(ma.at(i, 1), num(0.5)) << i;
    const std::vector<double> y = {10, 20, 30};
    const ToolReport es = forecast_report(y, exponential_smoothing_forecasts(y, 0.3), 3, false);
    EXPECT_EQ(es.at(0, 0), kNA);
    EXPECT_EQ(es.at(1, 0), num(10));
    // The damping factor weighs the previous forecast: 0.7 * 20 + 0.3 * 10 = 17. At 0 the forecast
    // is just the previous value, 20; at 1 it stays at the first one, 10.
    expect_near(es, 2, 0, 17);
    EXPECT_EQ(exponential_smoothing_forecasts(y, 0).value[2], 20);
    EXPECT_EQ(exponential_smoothing_forecasts(y, 1).value[2], 10);
}

// Each row holds position, value, rank and percent, from the largest value down. Both 3s share
// rank 1 and keep their input order, and the 1 gets rank 3, not 2. The percent is the share of the
// other values that lie below: 1 of 2 gives 0.5.
TEST(RankCore, TiesShareTheBestRank) {
    const ToolReport r = rank_percentile_report({RankGroup{"Column1", {{1, 3}, {2, 1}, {3, 3}}},
                                                 RankGroup{"Column2", {{2, 8}}}});
    EXPECT_EQ(r.at(0, 1), text("Column1"));
    const std::vector<std::vector<Value>> rows = {{num(1), num(3), num(1), num(0.5)},
                                                  {num(3), num(3), num(1), num(0.5)},
                                                  {num(2), num(1), num(3), num(0)}};
    for (std::uint32_t i = 0; i < 3; ++i)
        for (std::uint32_t c = 0; c < 4; ++c) EXPECT_EQ(r.at(i + 1, c), rows[i][c]) << i << "," << c;
    EXPECT_EQ(r.at(0, 4), text("Point"));
    EXPECT_EQ(r.at(1, 4), num(2));  // its own position, after a blank
    EXPECT_EQ(r.at(1, 6), num(1));
    // A group of one value has no others to compare with; its percent is set to 1.
    EXPECT_EQ(r.at(1, 7), num(1));
    EXPECT_EQ(r.percent_cells.size(), 4u);
}

// Blank cells are dropped only when skip_empty is set, and a series may then end up empty. Text
// fails the whole input either way.
TEST(ToolSeries, NumbersOfEachSeries) {
    const Value n1 = Value::number(1), n2 = Value::number(2), empty, text = Value::text("x");
    const std::vector<ToolGroup> clean{{"A", {n1, n2}}, {"B", {n2}}};
    const std::vector<ToolGroup> gaps{{"A", {n1, empty, n2}}, {"B", {empty}}};
    const std::vector<ToolGroup> texts{{"A", {n1}}, {"B", {n1, text}}};
    // An absent `numbers` means the call must fail.
    struct Case { const std::vector<ToolGroup>* series; bool skip_empty; std::optional<std::vector<std::vector<double>>> numbers; };
    const Case cases[] = {
        {&clean, false, std::vector<std::vector<double>>{{1, 2}, {2}}},
        {&gaps, true, std::vector<std::vector<double>>{{1, 2}, {}}},
        {&gaps, false, std::nullopt},
        {&texts, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = tool_input_numbers(*c.series, c.skip_empty);
        ASSERT_EQ(got.ok(), c.numbers.has_value());
        if (!got.ok()) {
            EXPECT_EQ(got.error().message, "Input range contains non-numeric data.");
            // A failed result holds no series, so the checks below must not run.
            continue;
        }
        ASSERT_EQ(got->size(), c.numbers->size());
        for (std::size_t i = 0; i < got->size(); ++i) {
            EXPECT_EQ((*got)[i].name, (*c.series)[i].name);
            EXPECT_EQ((*got)[i].values, (*c.numbers)[i]);
        }
    }
}

}  // namespace
}  // namespace kg::sheet
