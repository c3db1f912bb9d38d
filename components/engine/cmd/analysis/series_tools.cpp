// Correlation, covariance, moving average, exponential smoothing and rank
// and percentile.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "components/engine/cmd/analysis/analysis_tools.h"
#include "components/engine/cmd/analysis/tool_cores.h"

namespace kg::sheet {

namespace {

// Returns the undivided sum of squared distances from the mean: 1, 2, 3 has mean 2 and gives 1 + 0
// + 1 = 2. An empty series returns -0.0, which pearson_correlation's test for a product above zero
// turns away.
double sum_squares_about_mean(const std::vector<double>& x) {
    const double mean = series_mean(x);
    double s = -0.0;
    for (double v : x) s += (v - mean) * (v - mean);
    return s;
}

// Shared body of the two matrix commands, which differ only in the flag. A failed read goes back
// as the command's error before any report exists.
ToolResult matrix_tool(const Engine& engine, const kg::Json& args, bool correlation) {
    auto series = read_numeric_groups(engine, args);
    if (!series.ok()) return std::move(series).error();
    return covariance_report(*series, correlation);
}

}  // namespace

// Sums the products of paired deviations and leaves the division to the callers, since one divides
// by a root and the other by a count. For 1, 2, 3 against 2, 4, 6 the result is 2 + 0 + 2 = 4.
double covariance_sum(const std::vector<double>& x, const std::vector<double>& y) {
    const double x_mean = series_mean(x), y_mean = series_mean(y);
    double s = -0.0;
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) s += (y[i] - y_mean) * (x[i] - x_mean);
    return s;
}

// Divides the covariance sum by the root of both sums of squares. For 1, 2, 3 against 2, 4, 6 that
// is 4 / sqrt(2 * 8) = 1.
Value pearson_correlation(const std::vector<double>& x, const std::vector<double>& y) {
    const double sx = sum_squares_about_mean(x), sy = sum_squares_about_mean(y);
    // Negating the comparison also catches a NaN product, which a plain <= 0 test would let
    // through. A series of equal values such as 3, 3, 3 has a zero sum of squares and ends here.
    if (x.empty() || !(sx * sy > 0)) return Value::error(CellError::Div0);
    return number_or(covariance_sum(x, y) / std::sqrt(sx * sy), CellError::Num);
}

// Names go along row 0 and down column 0, so series i owns row i + 1 and column i + 1.
ToolReport covariance_report(const std::vector<NamedSeries>& series, bool correlation) {
    ToolReport report;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const auto r = static_cast<std::uint32_t>(i + 1);
        report_put_text(report, 0, r, series[i].name);
        report_put_text(report, r, 0, series[i].name);
        // Stopping at j == i fills the lower triangle only; the matrix is symmetric, so cells
        // right of the diagonal stay unset.
        for (std::size_t j = 0; j <= i; ++j) {
            const auto c = static_cast<std::uint32_t>(j + 1);
            if (correlation) {
                // The diagonal is written as 1 without computing it, so even a constant series
                // shows 1 against itself while its other cells show Div0.
                report_put(report, r, c,
                           i == j ? Value::number(1) : pearson_correlation(series[i].values, series[j].values));
            } else if (series[i].values.empty()) {
                report_put(report, r, c, Value::error(CellError::Div0));
            } else {
                // Divides by n, not n - 1, which makes this the population covariance: 1, 2, 3
                // against itself gives 2 / 3.
                report_put_number(report, r, c,
                                  covariance_sum(series[i].values, series[j].values) /
                                      static_cast<double>(series[i].values.size()));
            }
        }
    }
    return report;
}

// Keeps a running sum, so the cost per point does not grow with the interval. The interval must be
// at least 1, because it is the divisor. For 1 to 5 with interval 3, the values from index 2 on
// are 2, 3 and 4.
Forecasts moving_average_forecasts(const std::vector<double>& x, std::size_t interval) {
    Forecasts f;
    double sum = -0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i];
        if (i >= interval) sum -= x[i - interval];
        f.value.push_back(sum / static_cast<double>(interval));
        // Earlier entries hold a partial sum over the full interval, so they are marked not ready
        // and must not be shown.
        f.ready.push_back(i + 1 >= interval);
    }
    return f;
}

// Each forecast uses only points before its own. With damping 0.3 and 1, 2, 3, index 1 holds 1 and
// index 2 holds 0.3 * 1 + 0.7 * 2 = 1.7.
Forecasts exponential_smoothing_forecasts(const std::vector<double>& x, double damping) {
    Forecasts f;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i == 0) {
            // A placeholder that keeps the forecasts index for index with x; the false flag makes
            // the report print NA instead.
            f.value.push_back(0);
            f.ready.push_back(false);
        } else if (i == 1) {
            f.value.push_back(x[0]);
            f.ready.push_back(true);
        } else {
            f.value.push_back(damping * f.value[i - 1] + (1 - damping) * x[i - 1]);
            f.ready.push_back(f.ready[i - 1]);
        }
    }
    return f;
}

// Column 0 holds the forecasts and column 1, on request, the root mean square error over the last
// `window` points. All of those points need a ready forecast, so a moving average with interval 3
// has its first error at index 4.
ToolReport forecast_report(const std::vector<double>& x, const Forecasts& forecasts, std::size_t window,
                           bool standard_errors) {
    ToolReport report;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const auto r = static_cast<std::uint32_t>(i);
        report_put(report, r, 0,
                   forecasts.ready[i] ? number_or(forecasts.value[i], CellError::Num) : Value::error(CellError::NA));
        if (!standard_errors) continue;
        bool ready = i + 1 >= window;
        double sum = -0.0;
        // The min keeps the unsigned subtraction from wrapping near the start. At i = 4 with
        // window 3, k runs from 2 to 4.
        for (std::size_t k = i + 1 - std::min(window, i + 1); ready && k <= i; ++k) {
            ready = forecasts.ready[k];
            sum += (x[k] - forecasts.value[k]) * (x[k] - forecasts.value[k]);
        }
        if (!ready) {
            report_put(report, r, 1, Value::error(CellError::NA));
        } else {
            report_put_number(report, r, 1, std::sqrt(sum / static_cast<double>(window)));
        }
    }
    return report;
}

ToolReport rank_percentile_report(const std::vector<RankGroup>& groups) {
    ToolReport report;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto c = static_cast<std::uint32_t>(4 * g);
        report_put_texts(report, 0, c, {"Point", groups[g].name, "Rank", "Percent"});
        std::vector<double> numbers;
        for (const auto& [p, x] : groups[g].points) numbers.push_back(x);
        // The binary searches below need this ordered copy; the points themselves are sorted the
        // other way, largest first.
        const std::vector<double> sorted = sorted_total_order(numbers);
        std::vector<std::pair<std::uint64_t, double>> points = groups[g].points;
        // The point number decides only when neither value sorts before the other, so ties are
        // listed in input order.
        std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
            if (kg::total_order_less(b.second, a.second)) return true;
            if (kg::total_order_less(a.second, b.second)) return false;
            return a.first < b.first;
        });
        const double n = static_cast<double>(sorted.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto r = static_cast<std::uint32_t>(i + 1);
            const double x = points[i].second;
            // Counts strictly smaller and strictly larger values, so ties share a rank. For 3, 1,
            // 3 both 3s get rank 1 and percent 1 / 2, and the 1 gets rank 3 and percent 0.
            const auto below = static_cast<double>(std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin());
            const auto above = static_cast<double>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), x));
            report_put_number(report, r, c, static_cast<double>(points[i].first));
            report_put_number(report, r, c + 1, x);
            report_put_number(report, r, c + 2, 1 + above);
            // Cuts to three decimals instead of rounding: 2 / 3 becomes 0.666. The 1e-9 keeps a
            // product that lands just under a whole number from losing a thousandth. A single
            // value takes 1.0, as n - 1 would be zero.
            report_put_number(report, r, c + 3, n < 2 ? 1.0 : std::floor(below / (n - 1) * 1000 + 1e-9) / 1000);
            report.percent_cells.push_back({r, c + 3});
        }
    }
    return report;
}

ToolResult correlation_tool(const Engine& engine, const kg::Json& args) { return matrix_tool(engine, args, true); }
ToolResult covariance_tool(const Engine& engine, const kg::Json& args) { return matrix_tool(engine, args, false); }

ToolResult moving_average_tool(const Engine& engine, const kg::Json& args) {
    auto series = read_single_series(engine, args);
    if (!series.ok()) return std::move(series).error();
    const double m = tool_arg_number(args, "interval").value_or(3);
    const double n = static_cast<double>(series->values.size());
    // Must run before the cast to size_t. The negated first test refuses NaN, and the last refuses
    // an empty series as well as the default of 3 on two points.
    if (!(m >= 1) || m != std::floor(m) || m > n)
        return CmdError::msg("The interval must be a whole number from 1 to the number of data points.");
    const auto interval = static_cast<std::size_t>(m);
    return forecast_report(series->values, moving_average_forecasts(series->values, interval), interval,
                           tool_arg_flag(args, "standardErrors"));
}

ToolResult exponential_smoothing_tool(const Engine& engine, const kg::Json& args) {
    auto series = read_single_series(engine, args);
    if (!series.ok()) return std::move(series).error();
    const double a = tool_arg_number(args, "damping").value_or(0.3);
    // Both ends are allowed, and the negated form refuses NaN.
    if (!(a >= 0 && a <= 1)) return CmdError::msg("The damping factor must be between 0 and 1.");
    // The errors use a fixed window of 3 whatever the damping; as forecasts start at index 1, the
    // first error is at index 3.
    return forecast_report(series->values, exponential_smoothing_forecasts(series->values, a), 3,
                           tool_arg_flag(args, "standardErrors"));
}

ToolResult rank_percentile_tool(const Engine& engine, const kg::Json& args) {
    auto range = read_tool_range(engine, args, {"range", "input"});
    if (!range.ok()) return std::move(range).error();
    const std::vector<ToolGroup> groups = read_range_groups(engine, *range, read_grouped_by(args),
                                                            tool_arg_flag(args, "labels"), DefaultName::ColumnNoSpace);
    const std::uint64_t length = groups.empty() ? 0 : groups.front().values.size();
    // Checks the size before any points are collected: one heading row plus a row per value, and
    // four columns per group.
    if (auto too_large = report_size_error(length + 1, 4 * std::uint64_t{groups.size()})) return *too_large;
    std::vector<RankGroup> rank_groups;
    for (const ToolGroup& g : groups) {
        RankGroup rg{g.name, {}};
        for (std::size_t i = 0; i < g.values.size(); ++i) {
            const Value& v = g.values[i];
            if (v.is_number()) {
                // The number is the position within the group, counting blanks, so a skipped blank
                // leaves a gap in the numbering.
                rg.points.push_back({i + 1, v.as_number()});
            } else if (!v.is_empty()) {
                return CmdError::msg(std::string(kNonNumericText));
            }
        }
        rank_groups.push_back(std::move(rg));
    }
    return rank_percentile_report(rank_groups);
}

}  // namespace kg::sheet
