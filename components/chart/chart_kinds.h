// What the chart kinds share inside the drawing: the axes frame, point
// helpers, line runs, trendlines and one painter per family of kinds.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "components/chart/axis_scale.h"
#include "components/chart/chart_shapes.h"
#include "components/chart/plot_data.h"
#include "components/chart/trendline_fit.h"

namespace kg::sheet::chart {

// ---- small helpers of the plot data
ChartColor point_color(const PlotData& plot, std::size_t j);
std::string category_label(const PlotData& plot, std::size_t j);
// Effective kind of a series in a drawing (horizontal charts use the chart's).
ChartKind effective_kind(const Chart& chart, const PlotSeries& series, bool horizontal = false);

// ---- axes frame
// The data an automatic range was picked for (auto_axis_range's arguments).
struct AutoRangeData {
    double a = 0, b = 0;
    bool include_zero = false;
    // A 100 % axis from a to b, picked by percent_axis_range.
    bool percent = false;
};
struct ValueScale {
    AxisRange range;
    ChartNumberFormat format;
    // Set for an automatic range: the frame may pick it again with fewer
    // intervals to fit the plot; none keeps a fixed range as it is.
    std::optional<AutoRangeData> data = std::nullopt;
};
using NumericXAxis = ValueScale;
// The automatic range of the data from a to b with all the intervals a
// long axis takes; the frame fits it to the plot.
ValueScale auto_value_scale(double a, double b, bool include_zero, ChartNumberFormat format);
// The axis of a 100 % stacked chart from min to max (-1, 0 or 1) in "0%",
// with all the intervals a long axis takes; the frame fits it as well.
ValueScale percent_value_scale(double min, double max);
// The most intervals a value axis `length` long takes: along a vertical
// axis one per 1.6 label lines, along a horizontal one a label and a gap
// each (1 to `most`: 8, or 10 for a 100 % axis).
int value_intervals_fitting(float length, float label_extent, int most = 8);
// Categories or a numeric x axis.
struct XAxis {
    std::vector<std::string> categories;
    std::optional<NumericXAxis> numeric;
};
// Lays the frame out and returns the plot. An automatic value range (and a
// numeric x axis's) whose labels would crowd the plot's length is picked
// again with a larger step and the frame laid out once more: callers map
// their values with the scales as they come back. No secondary axis is null.
ChartRect draw_axes_frame(ChartPainter& painter, const ChartRect& area, XAxis& x, ValueScale& primary,
                          ValueScale* secondary, bool horizontal, bool gridlines);

// ---- points and lines
struct OptPoint {
    bool present = false;
    float x = 0, y = 0;
};
std::vector<ChartPoint> decimate_points(const std::vector<ChartPoint>& points, std::size_t budget);
void draw_point_markers(ChartPainter& painter, const std::vector<OptPoint>& points, ChartColor color);
void draw_series_line(ChartPainter& painter, const std::vector<OptPoint>& points, ChartColor color, float width,
                      bool smooth, const ChartRect& plot);
std::vector<ChartShape> sanitize_primitives(std::vector<ChartShape> shapes, float width, float height);

// ---- trendlines
// A forward or backward extension: finite and above 0, at most 1e9; else 0.
inline double trend_extension(double v) { return std::isfinite(v) && v > 0 ? std::min(v, 1e9) : 0.0; }
// Data units to the unit square (no clamping) and the unit square to pixels.
struct TrendMapping {
    // Category charts: x counts categories, u = (x - 0.5) / bands.
    bool categories = false;
    double bands = 1;
    AxisRange x_range;  // scatter charts
    AxisRange y_range;
    ChartRect plot;
    bool horizontal = false;
};
void draw_trendlines(ChartPainter& painter, const PlotSeries& series, const std::vector<TrendPoint>& points,
                     const TrendMapping& mapping, std::vector<std::string>& equations);
void draw_equation_list(ChartPainter& painter, const ChartRect& plot, const std::vector<std::string>& equations);

// ---- kind painters
void draw_category_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area,
                         bool horizontal);
void draw_pie_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area,
                    float hole_ratio, bool category_labels);
void draw_radar_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area);
void draw_funnel_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area);
void draw_treemap_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area);
void draw_scatter_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area);
void draw_box_whisker_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area);
void draw_stock_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area);
void draw_histogram(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area);
void draw_waterfall(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area);

// Treemap layout steps.
double worst_aspect_ratio(const std::vector<double>& areas, double side);
double quantile_linear(const std::vector<double>& sorted, double p);

}  // namespace kg::sheet::chart
