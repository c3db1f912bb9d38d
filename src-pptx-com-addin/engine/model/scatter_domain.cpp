#include "src-pptx-com-addin/engine/model/scatter_domain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "src-pptx-com-addin/engine/model/bubble_radius.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// Room kept between a circle and the plot's edge, in px.
constexpr double kCircleMargin = 3;
// The plot length assumed when the canvas gives none.
constexpr double kFallbackPlotLength = 400;

// The plot length the chart position expects along the axis.
double expected_plot_length(const ChartModel& model, bool horizontal) {
    const ChartPositionFractions& fractions = model.chart_position;
    if (horizontal) return model.canvas_width * (fractions.right.value_or(0.9) - fractions.left.value_or(0.1));
    return model.canvas_height * (fractions.bottom.value_or(0.9) - fractions.top.value_or(0.1));
}

}  // namespace

std::vector<PlacedCoordinate> visible_scatter_points(const ScatterData& data, const ScatterPointOptions& options,
                                                     bool horizontal) {
    std::vector<PlacedCoordinate> points;
    points.reserve(data.points.size());
    for (const ScatterPoint& p : data.points)
        if (options.category_shown(p.category)) points.push_back({horizontal ? p.x : p.y, bubble_radius(data, p.size)});
    return points;
}

std::pair<double, double> scatter_axis_domain(const ChartModel& model, bool horizontal) {
    if (!model.scatter_series) return {0, 1};
    const ScatterData& data = *model.scatter_series;

    const std::vector<PlacedCoordinate> points = visible_scatter_points(data, model.scatter_points, horizontal);
    if (points.empty()) return {0, 1};

    double min = points.front().value;
    double max = min;
    double largest_radius = 0;
    for (const PlacedCoordinate& p : points) {
        min = std::fmin(min, p.value);
        max = std::fmax(max, p.value);
        largest_radius = std::fmax(largest_radius, p.radius);
    }
    if (min == max) {
        const double pad = std::fmax(1.0, std::fabs(min) * 0.1);
        min -= pad;
        max += pad;
    }

    double length = expected_plot_length(model, horizontal);
    if (!(std::isfinite(length) && length > 0)) length = kFallbackPlotLength;
    const double usable = std::fmax(length - 2 * (kCircleMargin + largest_radius), length / 2);
    double units_per_px = (max - min) / usable;
    // Ends near the limits of double (-1e308 .. 1e308) overflow the
    // difference; divided first they stay finite.
    if (!std::isfinite(units_per_px)) units_per_px = max / usable - min / usable;

    // The scale is taken once, from the unpadded range: padding for one
    // circle does not make room for another.
    double low = min;
    double high = max;
    for (const PlacedCoordinate& p : points) {
        const double reach = (p.radius + kCircleMargin) * units_per_px;
        high = std::fmax(high, p.value + reach);
        low = std::fmin(low, p.value - reach);
    }
    return {low, high};
}

std::pair<double, double> scatter_axis_domain(const ChartContext& context, bool horizontal) {
    return scatter_axis_domain(context.model, horizontal);
}

std::pair<double, double> scatter_axis_range(const ChartModel& model, bool horizontal) {
    auto [low, high] = scatter_axis_domain(model, horizontal);
    if (!model.scatter_series) return {low, high};
    const std::vector<PlacedCoordinate> points =
        visible_scatter_points(*model.scatter_series, model.scatter_points, horizontal);
    if (points.empty()) return {low, high};
    bool none_below = true;
    bool none_above = true;
    for (const PlacedCoordinate& p : points) {
        if (p.value < 0) none_below = false;
        if (p.value > 0) none_above = false;
    }
    // Values all at 0 keep the domain spread around them.
    if (none_below && !none_above) low = std::fmax(low, 0.0);
    if (none_above && !none_below) high = std::fmin(high, 0.0);
    return {low, high};
}

std::pair<double, double> scatter_axis_range(const ChartContext& context, bool horizontal) {
    return scatter_axis_range(context.model, horizontal);
}

}  // namespace kg::chart
