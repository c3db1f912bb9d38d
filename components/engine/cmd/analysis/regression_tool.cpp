// The regression tool: the least-squares fit of the centred normal
// equations, inverted by Gauss-Jordan elimination with row exchanges, and
// its summary report.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "base/number_text.h"
#include "components/engine/cmd/analysis/analysis_tools.h"
#include "components/engine/cmd/analysis/tool_cores.h"

namespace kg::sheet {

namespace {

// Fits a linear model by least squares and lays out its statistics, coefficients and optional
// per-observation tables. The entry point checks the shape of the ranges, reads the numbers and
// options, and passes them to the report builder. The builder gets its fit from the solver, which
// centres the data, inverts the cross-product matrix and derives coefficients, errors and sums of
// squares. Solver and report share one convention: index 0 is the intercept and index k the k-th X
// variable, even when the intercept is forced to zero.
constexpr std::string_view kCollinearText = "The X variables are collinear; the regression can't be computed.";

std::string percent_header(std::string_view side, double level) {
    return std::string(side) + " " + kg::fixed_decimals(level, 1) + "%";
}

}  // namespace

namespace {

// The inverse of the symmetric matrix by Gauss-Jordan elimination with row
// exchanges: the pivot of each column is its largest entry at or below the
// diagonal (NaN counting as largest, the last of equal ones); a pivot that
// is NaN or not above the tolerance makes the system singular.
std::optional<std::vector<std::vector<double>>> gauss_jordan_inverse(std::vector<std::vector<double>> a, double tolerance) {
    // The matrix is taken by value because it is reduced to the identity in place, while b starts
    // as the identity and receives the same row operations until it is the inverse.
    const std::size_t p = a.size();
    std::vector<std::vector<double>> b(p, std::vector<double>(p, 0.0));
    for (std::size_t j = 0; j < p; ++j) b[j][j] = 1.0;
    for (std::size_t j = 0; j < p; ++j) {
        std::size_t r = j;
        for (std::size_t i = j + 1; i < p; ++i) {
            const double m = std::fabs(a[i][j]), best = std::fabs(a[r][j]);
            // Once the best entry is NaN only another NaN can replace it, so the NaN is sure to
            // reach the pivot test instead of being hidden by a large number.
            if (std::isnan(m) || (!std::isnan(best) && m >= best)) r = i;
        }
        const double pivot = a[r][j];
        // The negated comparison refuses a pivot equal to the tolerance. Stopping here avoids
        // dividing by a value that is mostly rounding noise.
        if (std::isnan(pivot) || !(std::fabs(pivot) > tolerance)) return std::nullopt;
        // Rows move in both matrices together; exchanging them in only one would give the inverse
        // of a different matrix.
        std::swap(a[j], a[r]);
        std::swap(b[j], b[r]);
        for (std::size_t c = 0; c < p; ++c) {
            // The divisor must be the saved copy, since a[j][j] itself becomes 1 during this loop.
            a[j][c] /= pivot;
            b[j][c] /= pivot;
        }
        for (std::size_t k = 0; k < p; ++k) {
            // f is copied for the same reason: a[k][j] is cleared inside the loop. Rows above and
            // below the pivot are both reduced, so no back substitution follows. For {{4, 2}, {2,
            // 3}} the first column leaves {1, 0.5} and {0, 2}, and the second finishes the inverse
            // {{0.375, -0.25}, {-0.25, 0.5}}.
            const double f = a[k][j];
            if (k == j || f == 0) continue;
            for (std::size_t c = 0; c < p; ++c) {
                a[k][c] -= f * a[j][c];
                b[k][c] -= f * b[j][c];
            }
        }
    }
    return b;
}

}  // namespace

// Callers must pass more observations than coefficients, because the residual variance divides by
// the residual degrees of freedom without a check here. The only error returned is the one for
// collinear columns.
kg::Result<LeastSquaresFit, CmdError> solve_least_squares(const std::vector<double>& y,
                                                          const std::vector<std::vector<double>>& x,
                                                          bool with_intercept) {
    const std::size_t n = y.size(), p = x.size();
    // The centred normal equations: A = X'X and g = X'y over the columns less
    // their means (no centring without an intercept).
    const double y_mean = with_intercept ? column_means({y})[0] : 0.0;
    // Without an intercept the means are zero, so the same centring code leaves the data as it is.
    const std::vector<double> x_mean = with_intercept ? column_means(x) : std::vector<double>(p, 0.0);
    std::vector<std::vector<double>> centred(p, std::vector<double>(n, 0.0));
    for (std::size_t j = 0; j < p; ++j)
        for (std::size_t i = 0; i < n && i < x[j].size(); ++i) centred[j][i] = x[j][i] - x_mean[j];
    std::vector<double> y_centred(n);
    for (std::size_t i = 0; i < n; ++i) y_centred[i] = y[i] - y_mean;
    std::vector<std::vector<double>> a;
    a.reserve(p);
    double largest = 0;
    for (std::size_t j = 0; j < p; ++j) {
        // Row j holds the products of column j with every column, so a[j][j] is that column's sum
        // of squares about its mean.
        a.push_back(regression_xty(centred, centred[j]));
        largest = std::fmax(largest, std::fabs(a[j][j]));
    }
    const std::vector<double> g = regression_xty(centred, y_centred);
    // The limit scales with the largest diagonal entry: at 500 a pivot must exceed 5e-10. The
    // floor matters when all columns are constant and the largest entry is 0. fmax ignores NaN, so
    // a NaN entry doesn't spoil the limit and is left for the pivot test to catch.
    const double tolerance = std::fmax(largest, std::numeric_limits<double>::min()) * 1e-12;
    const auto inverse = gauss_jordan_inverse(std::move(a), tolerance);
    if (!inverse) return CmdError::msg(std::string(kCollinearText));
    const std::vector<std::vector<double>>& b = *inverse;

    const double count = static_cast<double>(n), vars = static_cast<double>(p);
    LeastSquaresFit fit;
    fit.df_regression = vars;
    // Ten observations and two variables leave 7 with an intercept and 8 without. The total is 9
    // or 10, so regression and residual always add up to it.
    fit.df_residual = with_intercept ? count - vars - 1 : count - vars;
    fit.df_total = with_intercept ? count - 1 : count;
    std::vector<double> slopes(p, 0.0);
    // Multiplies the inverse by g. For x = {1, 2, 3} and y = {2, 4, 5} the sum of squares is 2 and
    // g is 3, so the slope is 0.5 * 3 = 1.5.
    for (std::size_t j = 0; j < p; ++j)
        for (std::size_t k = 0; k < p; ++k) slopes[j] += b[j][k] * g[k];
    double intercept = 0;
    if (with_intercept) {
        // Undoes the centring, as the fitted plane passes through the means. In the same example
        // the intercept is 11/3 - 1.5 * 2 ≈ 0.67.
        intercept = y_mean;
        for (std::size_t j = 0; j < p; ++j) intercept -= slopes[j] * x_mean[j];
    }
    // An entry is stored even without an intercept, when it is 0, so that the slopes keep their
    // places from index 1 on.
    fit.coefficients.push_back(intercept);
    fit.coefficients.insert(fit.coefficients.end(), slopes.begin(), slopes.end());
    // Uses the original x and not the centred columns, so the intercept must be settled first.
    fit.fitted = regression_fitted_values(intercept, slopes, x, n);
    fit.sse = -0.0;
    fit.ssr = -0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double yhat = fit.fitted[i];
        fit.sse += (y[i] - yhat) * (y[i] - yhat);
        // y_mean is 0 without an intercept, so ssr is then measured from zero, in step with the
        // larger df_total.
        fit.ssr += (yhat - y_mean) * (yhat - y_mean);
    }
    const double mse = fit.sse / fit.df_residual;
    // The intercept varies with the mean of y and with the slopes carried back to x = 0, hence the
    // two terms in the sum. Without an intercept a NaN fills the place, keeping this list aligned
    // with the coefficients.
    fit.standard_errors.push_back(
        with_intercept ? std::sqrt((1 / count + regression_quadratic_form(x_mean, b)) * mse) : std::nan(""));
    for (std::size_t j = 0; j < p; ++j) fit.standard_errors.push_back(std::sqrt(b[j][j] * mse));
    return fit;
}

// Can be called without regression_tool, so it repeats the observation check and solves the fit
// itself.
kg::Result<ToolReport, CmdError> regression_report(const NamedSeries& y, const std::vector<NamedSeries>& x,
                                                   const RegressionOptions& options) {
    const std::size_t n = y.values.size(), p = x.size();
    const bool intercept = !options.constant_zero;
    // At least one residual degree of freedom must remain: two variables need four observations
    // with an intercept and three without.
    if (intercept ? n <= p + 1 : n <= p) return CmdError::msg("Too few observations for this many X variables.");
    std::vector<std::vector<double>> xs;
    for (const NamedSeries& s : x) xs.push_back(s.values);
    auto solved = solve_least_squares(y.values, xs, intercept);
    if (!solved.ok()) return std::move(solved).error();
    const LeastSquaresFit& fit = *solved;

    ToolReport report;
    const auto row = [](std::size_t r) { return static_cast<std::uint32_t>(r); };
    const double mse = fit.sse / fit.df_residual;
    const double total = fit.ssr + fit.sse;
    // A total of zero, as when y is constant and fitted exactly, leaves R undefined. The NaN
    // carries through the square root, and the cells fall back to a division error.
    const double r2 = total > 0 ? fit.ssr / total : std::nan("");
    report_put_text(report, 0, 0, "SUMMARY OUTPUT");
    report_put_text(report, 2, 0, "Regression Statistics");
    const std::pair<const char*, double> stats[] = {
        {"Multiple R", std::sqrt(r2)},
        {"R Square", r2},
        {"Adjusted R Square", 1 - mse / (total / fit.df_total)},
        {"Standard Error", std::sqrt(mse)},
        {"Observations", static_cast<double>(n)},
    };
    // The bound must match the number of entries in stats, and rows 3 to 7 must stay clear of the
    // ANOVA heading in row 9.
    for (std::uint32_t i = 0; i < 5; ++i) {
        report_put_text(report, 3 + i, 0, stats[i].first);
        report_put_number_or(report, 3 + i, 1, stats[i].second, CellError::Div0);
    }

    report_put_text(report, 9, 0, "ANOVA");
    report_put_texts(report, 10, 1, {"df", "SS", "MS", "F", "Significance F"});
    const double ms_regression = fit.ssr / fit.df_regression;
    // An exact fit with mse 0 makes f infinite, so F and its significance both become division
    // errors.
    const double f = ms_regression / mse;
    report_put_text(report, 11, 0, "Regression");
    report_put_number(report, 11, 1, fit.df_regression);
    report_put_number(report, 11, 2, fit.ssr);
    report_put_number(report, 11, 3, ms_regression);
    report_put_number_or(report, 11, 4, f, CellError::Div0);
    report_put(report, 11, 5,
               std::isfinite(f) ? call_tool_function("F.DIST.RT", {f, fit.df_regression, fit.df_residual})
                                : Value::error(CellError::Div0));
    report_put_text(report, 12, 0, "Residual");
    report_put_number(report, 12, 1, fit.df_residual);
    report_put_number(report, 12, 2, fit.sse);
    report_put_number(report, 12, 3, mse);
    report_put_text(report, 13, 0, "Total");
    report_put_number(report, 13, 1, fit.df_total);
    report_put_number(report, 13, 2, total);

    const std::string lower_c = percent_header("Lower", options.confidence);
    const std::string upper_c = percent_header("Upper", options.confidence);
    report_put_texts(report, 15, 1,
                     {"Coefficients", "Standard Error", "t Stat", "P-value", "Lower 95%", "Upper 95%", lower_c, upper_c});
    // One multiplier serves the fixed 95% columns and the other the chosen level; at a level of 90
    // the second call gets a probability of 0.1.
    const double t95 = tool_function_number("T.INV.2T", {0.05, fit.df_residual});
    const double tc = tool_function_number("T.INV.2T", {1 - options.confidence / 100, fit.df_residual});
    // Runs to p inclusive because entry 0 is the intercept, which is why the names are read at k -
    // 1.
    for (std::size_t k = 0; k <= p; ++k) {
        const std::uint32_t r = row(16 + k);
        report_put_text(report, r, 0, k == 0 ? std::string("Intercept") : x[k - 1].name);
        const double b = fit.coefficients[k];
        report_put_number(report, r, 1, b);
        // The coefficient is shown as 0, but a forced value has no error, test or interval.
        // Leaving the loop body here also keeps the NaN standard error out of the cells below.
        if (k == 0 && !intercept) {
            for (std::uint32_t c = 2; c <= 8; ++c) report_put(report, r, c, Value::error(CellError::NA));
            continue;
        }
        const double se = fit.standard_errors[k];
        const double t = b / se;
        report_put_number_or(report, r, 2, se, CellError::Div0);
        report_put_number_or(report, r, 3, t, CellError::Div0);
        report_put(report, r, 4,
                   std::isfinite(t) ? call_tool_function("T.DIST.2T", {std::fabs(t), fit.df_residual})
                                    : Value::error(CellError::Div0));
        report_put_number(report, r, 5, b - se * t95);
        report_put_number(report, r, 6, b + se * t95);
        report_put_number(report, r, 7, b - se * tc);
        report_put_number(report, r, 8, b + se * tc);
    }

    const bool residual_block = options.residuals || options.standardized_residuals;
    // Coefficients end at row p + 16, so three blank rows follow. Residual and probability tables
    // both start on this row, side by side.
    const std::uint32_t block = row(p + 20);
    if (residual_block) {
        report_put_text(report, block, 0, "RESIDUAL OUTPUT");
        report_put_texts(report, block + 2, 0,
                         {"Observation", "Predicted " + y.name, "Residuals",
                          options.standardized_residuals ? "Standard Residuals" : ""});
        // Divides by n - 1 and not by the residual degrees of freedom, so this s differs from the
        // "Standard Error" in the summary whenever df_residual isn't n - 1.
        const double s = std::sqrt(fit.sse / static_cast<double>(n - 1));
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t r = row(block + 3 + i);
            const double residual = y.values[i] - fit.fitted[i];
            report_put_number(report, r, 0, static_cast<double>(i + 1));
            report_put_number(report, r, 1, fit.fitted[i]);
            report_put_number(report, r, 2, residual);
            if (!options.standardized_residuals) continue;
            // isnormal fails for zero, subnormal, infinite and NaN values, so an exact fit shows
            // errors instead of huge quotients.
            if (!std::isnormal(s) || s < 0 || !std::isfinite(residual)) {
                report_put(report, r, 3, Value::error(CellError::Div0));
            } else {
                report_put_number(report, r, 3, residual / s);
            }
        }
    }
    if (options.normal_probability) {
        // One column stays free after the residual table: it takes columns 0 to 2, or 0 to 3 with
        // standardized residuals. Without it the table starts at column 0.
        const std::uint32_t c0 = !residual_block ? 0 : options.standardized_residuals ? 5 : 4;
        report_put_text(report, block, c0, "PROBABILITY OUTPUT");
        report_put_text(report, block + 2, c0, "Percentile");
        report_put_text(report, block + 2, c0 + 1, y.name);
        // These y values are in rank order, so a row here doesn't belong to the observation beside
        // it in the residual table.
        const std::vector<double> sorted = sorted_total_order(y.values);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t r = row(block + 3 + i);
            // Uses the midpoint of each rank: four observations give 12.5, 37.5, 62.5 and 87.5,
            // never 0 or 100.
            report_put_number(report, r, c0, (static_cast<double>(i) + 0.5) * 100 / static_cast<double>(n));
            report_put_number(report, r, c0 + 1, sorted[i]);
        }
    }
    return report;
}

// The order of the checks decides which message a bad request gets: range shapes first, then the
// numbers, the observation count, collinearity, the confidence level and the table size.
kg::Result<ToolReport, CmdError> regression_tool(const Engine& engine, const kg::Json& args) {
    const bool labels = tool_arg_flag(args, "labels");
    auto y_range = read_tool_range(engine, args, {"inputY", "y"});
    if (!y_range.ok()) return std::move(y_range).error();
    auto x_range = read_tool_range(engine, args, {"inputX", "x"});
    if (!x_range.ok()) return std::move(x_range).error();
    if (y_range->cols() != 1) return CmdError::msg("Input Y range must be a single column.");
    if (y_range->rows() != x_range->rows())
        return CmdError::msg("Input Y range and input X range must have the same number of rows.");
    if (x_range->cols() > 16) return CmdError::msg("Input X range must have 16 columns or fewer.");
    const std::vector<ToolGroup> y_groups = read_range_groups(engine, *y_range, false, labels, DefaultName::Y);
    const std::vector<ToolGroup> x_groups = read_range_groups(engine, *x_range, false, labels, DefaultName::XVariable);
    auto y_numbers = collect_tool_numbers(y_groups.front().values, false);
    if (!y_numbers.ok()) return std::move(y_numbers).error();
    const NamedSeries y{y_groups.front().name, std::move(*y_numbers)};
    auto x_numbers = tool_input_numbers(x_groups, false);
    if (!x_numbers.ok()) return std::move(x_numbers).error();
    std::vector<NamedSeries> x = std::move(*x_numbers);
    RegressionOptions options;
    options.constant_zero = tool_arg_flag(args, "constantZero");
    options.residuals = tool_arg_flag(args, "residuals");
    options.standardized_residuals = tool_arg_flag(args, "standardizedResiduals");
    options.normal_probability = tool_arg_flag(args, "normalProbability");
    // The observation count is checked before the fit, the level after it.
    const std::size_t n = y.values.size(), p = x.size();
    // Same rule as in regression_report, placed ahead of the trial fit so that the solver always
    // has a residual degree of freedom.
    if (options.constant_zero ? n <= p : n <= p + 1)
        return CmdError::msg("Too few observations for this many X variables.");
    std::vector<std::vector<double>> xs;
    for (const NamedSeries& s : x) xs.push_back(s.values);
    // This fit is only a check and is thrown away; regression_report solves the system again. It
    // runs here so that collinear columns are reported before a bad confidence level.
    if (auto fit = solve_least_squares(y.values, xs, !options.constant_zero); !fit.ok()) return std::move(fit).error();
    auto level = read_confidence_level(args);
    if (!level.ok()) return std::move(level).error();
    options.confidence = level->value_or(95.0);
    // Only the per-observation tables grow with n. They end at row p + 22 + n, hence p + 23 + n
    // rows, and the coefficient table sets the width of 9. Without them the height is at most 33
    // rows, as p is limited to 16.
    if (options.residuals || options.standardized_residuals || options.normal_probability) {
        if (auto too_large = report_size_error(p + 23 + n, 9)) return *too_large;
    }
    return regression_report(y, x, options);
}

}  // namespace kg::sheet
