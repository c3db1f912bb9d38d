// Trendlines of chart series: least-squares fits (linear, exponential,
// logarithmic, polynomial, power) in a centred and scaled variable with an
// optional fixed intercept, moving averages, and the equation, R² and
// legend texts. Pure arithmetic; no state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/model/workbook/charts.h"

namespace kg::sheet::chart {

using TrendPoint = std::pair<double, double>;

struct TrendlineFit {
    std::optional<double> r_squared;
    std::vector<double> coefficients;         // β0..βd: the polynomial in X, ascending powers
    std::vector<double> scaled_coefficients;  // a0..ad: the polynomial in t = (X - center) / scale
    Trendline::Kind kind = Trendline::Kind::Linear;
    std::uint8_t order = 1;  // the degree used
    double center = 0;
    double scale = 1;
};

// No fit for a moving average, too few usable points, all x equal, a
// singular system or coefficients that overflow.
std::optional<TrendlineFit> fit_trendline(const Trendline& trendline, const std::vector<TrendPoint>& points);
std::optional<double> trendline_value(const TrendlineFit& fit, double x);
// One point per window of `period` (clamped to 2..255) consecutive finite
// points: the window's last x and its mean y.
std::vector<TrendPoint> moving_average_points(const std::vector<TrendPoint>& points, std::uint32_t period);

std::string equation_number_text(double v);
std::string trendline_equation_text(const std::vector<std::pair<double, std::string>>& terms);
std::string trendline_equation(const TrendlineFit& fit);
std::string r_squared_text(const TrendlineFit& fit);
// "Linear (Sales)", "3 per. Mov. Avg. (Sales)".
std::string trendline_default_name(const Trendline& trendline, std::string_view series_name);

}  // namespace kg::sheet::chart
