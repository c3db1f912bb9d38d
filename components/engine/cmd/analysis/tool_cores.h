// The numeric cores of the analysis tools: each builds its report from plain
// series of numbers (already read and checked by the tool's input step), so
// it can be run and tested without a workbook.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/result.h"
#include "components/engine/cmd/analysis/tool_report.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

// ---- regression
struct LeastSquaresFit {
    std::vector<double> coefficients;     // intercept first (0 without one), then one per X series
    std::vector<double> standard_errors;  // same order; the intercept's NaN without one
    std::vector<double> fitted;
    double sse = 0;
    double ssr = 0;
    double df_regression = 0;
    double df_residual = 0;
    double df_total = 0;
};
// Ordinary least squares of y on the x series (each as long as y). Fails with
// the collinearity message when the normal equations are singular.
kg::Result<LeastSquaresFit, CmdError> solve_least_squares(const std::vector<double>& y,
                                                          const std::vector<std::vector<double>>& x,
                                                          bool with_intercept);

struct RegressionOptions {
    bool constant_zero = false;
    double confidence = 95;
    bool residuals = false;
    bool standardized_residuals = false;
    bool normal_probability = false;
};
// Checks the observation count, fits and lays out the summary report.
kg::Result<ToolReport, CmdError> regression_report(const NamedSeries& y, const std::vector<NamedSeries>& x,
                                                   const RegressionOptions& options);

// ---- group comparisons
// At least two groups, each with a number (checked by the caller).
ToolReport anova_single_factor_report(const std::vector<NamedSeries>& groups, double alpha);
ToolReport f_test_report(const NamedSeries& a, const NamedSeries& b, double alpha);
enum class TTestKind : std::uint8_t { Paired, EqualVariances, UnequalVariances };
// Paired series of different lengths fail.
kg::Result<ToolReport, CmdError> t_test_report(TTestKind kind, const NamedSeries& a, const NamedSeries& b,
                                               double alpha, double hypothesized_difference);

// ---- descriptive statistics and histogram
struct DescriptiveOptions {
    bool summary = true;
    std::optional<double> confidence;
    std::uint64_t kth_largest = 0;   // used when at least 1
    std::uint64_t kth_smallest = 0;
};
ToolReport descriptive_report(const std::vector<NamedSeries>& groups, const DescriptiveOptions& options);
// The bins sorted ascending (total order), or evenly spaced over the data
// when none are given; fails on no numbers and on more than 100,000 bins.
kg::Result<std::vector<double>, CmdError> histogram_bins(const std::vector<double>& data,
                                                         const std::optional<std::vector<double>>& given);
ToolReport histogram_report(const std::vector<double>& data, const std::vector<double>& bins, bool pareto,
                            bool cumulative);

// ---- correlation, covariance, smoothing, rank
// Σ (y_i − ȳ)(x_i − x̄) over i below the shorter length, the means over each whole series.
double covariance_sum(const std::vector<double>& x, const std::vector<double>& y);
// #DIV/0! for an empty x or no spread, #NUM! when not finite.
Value pearson_correlation(const std::vector<double>& x, const std::vector<double>& y);
ToolReport covariance_report(const std::vector<NamedSeries>& series, bool correlation);

// A forecast for each data point: ready or not (#N/A).
struct Forecasts {
    std::vector<double> value;
    std::vector<bool> ready;
};
Forecasts moving_average_forecasts(const std::vector<double>& x, std::size_t interval);
Forecasts exponential_smoothing_forecasts(const std::vector<double>& x, double damping);
ToolReport forecast_report(const std::vector<double>& x, const Forecasts& forecasts, std::size_t window,
                           bool standard_errors);

// A rank group: the name and its numbers with their 1-based positions.
struct RankGroup {
    std::string name;
    std::vector<std::pair<std::uint64_t, double>> points;
};
ToolReport rank_percentile_report(const std::vector<RankGroup>& groups);

// ---- kernels of the tools
// The values of group `group` of a range's cells (given row by row, `cols`
// to a row): row first row + group across the columns when grouped by rows,
// else column first column + group down the rows.
std::vector<Value> tool_group_values(std::span<const Value> cells, std::size_t rows, std::size_t cols, std::size_t group,
                                     bool by_rows);
// The mean of each list; NaN for an empty one.
std::vector<double> column_means(const std::vector<std::vector<double>>& lists);
// a + i (b - a) / n for i from first to last; i = n gives b itself, so the
// largest value always falls in the last bin.
std::vector<double> histogram_bin_edges(double a, double b, std::size_t n, std::size_t first, std::size_t last);
// Element j: the sum over k of X_j[k] y[k] (missing elements count 0).
std::vector<double> regression_xty(const std::vector<std::vector<double>>& x, std::span<const double> y);
// b0 + the sum over j of b_j X_j[k], for each observation k below `count`.
std::vector<double> regression_fitted_values(double b0, std::span<const double> b,
                                             const std::vector<std::vector<double>>& x, std::size_t count);
// The sum over i and j of c_i M[i][j] c_j (M by rows, missing elements 0).
double regression_quadratic_form(std::span<const double> c, const std::vector<std::vector<double>>& m);

}  // namespace kg::sheet
