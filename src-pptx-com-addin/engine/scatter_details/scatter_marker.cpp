/*
 * Turns one scatter point into a marker element and returns the footprint that the label layout
 * works with: centre, label radius, obstacle and, for a filled marker, its disc. The radius comes
 * first, then the pixel position, then colour, shape and stroke, where a point's own override wins
 * over the series. The element is written in points, but the footprint stays in pixels. A point
 * that cannot be drawn returns none before anything is appended, so the caller can skip its label
 * too.
 */
#include "src-pptx-com-addin/engine/scatter_details/scatter_marker.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "src-pptx-com-addin/engine/markers/marker_shapes.h"
#include "src-pptx-com-addin/engine/scatter/legend_color.h"
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {
namespace {

constexpr double kScatterMarkerPointsPerPixel = 0.75;

// The drawn radius before the shape's factor, and whether the marker is hollow.
std::pair<double, bool> scatter_marker_radius(const ScatterData& data, const ScatterPoint& point) {
    const double r = data.marker_radius;
    if (!data.sizes_vary) return {r, false};
    // A zero or unusable size still shows, as a small hollow marker.
    if (point.size == 0 || !std::isfinite(point.size)) return {2.5, true};
    const double ratio = data.largest_size > 0 ? std::fabs(point.size) / data.largest_size : 1.0;
    // The square root makes a bubble's area, not its radius, follow the size. With r = 10 and a
    // largest size of 100, size 100 gives 15 px and size 25 gives 7.5 px; a very small one is held
    // at 1.5 px.
    double radius = std::fmax(1.5, std::sqrt(ratio) * r * 1.5);
    // fmax already drops a NaN, so this catches an infinite radius.
    if (!std::isfinite(radius)) radius = 1.5;
    // A negative size is drawn by its absolute value and told apart by being hollow.
    return {radius, point.size < 0};
}

}  // namespace

std::optional<MarkerFootprint> layout_scatter_marker(const ChartLayout& layout, const ScatterPoint& point,
                                                     std::vector<DrawElement>& elements) {
    const ChartModel& model = layout.context.model;
    if (!model.scatter_series || !layout.paddings.scatter_scale) return std::nullopt;
    if (!model.scatter_points.category_shown(point.category)) return std::nullopt;
    const ScatterData& data = *model.scatter_series;
    const ScatterSeriesStyle& style = model.scatter_style;
    const std::size_t series = point.category_index;

    const auto [r, hollow] = scatter_marker_radius(data, point);
    const Rect plot = layout.plot_frame();
    // x goes through the horizontal scatter scale and y through the layout's value scale, both
    // over the same plot frame.
    const double px = ValueScale::on_plot(nice_axis_scale(*layout.paddings.scatter_scale), plot, true).to_pixel(point.x);
    const double py = ValueScale::on_plot(layout.value_scale, plot, false).to_pixel(point.y);
    // A scale that cannot place the point (an unusable plot) draws nothing for it.
    if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;

    const ScatterMarkerOverride& own = model.scatter_points.marker(point.index);

    const std::string color = own.color.value_or(legend_color_at(model.legend, series));
    const std::string shape = own.shape.value_or(style.shape_of(series));
    // `half` is half the side of the element's box. The outline, the disc and the label radius use
    // r without the shape's factor.
    const double half = r * marker_shape_factor(shape);
    if (!std::isfinite(half)) return std::nullopt;

    std::optional<std::string> stroke = own.stroke;
    if (!stroke) stroke = style.stroke_of(series);
    std::optional<double> width = own.stroke_width;
    if (!width) width = style.stroke_width_of(series);
    double stroke_width = width.value_or(0);
    // A bubble without a stroke colour gets a white outline, at least 1 px wide if its width was
    // 0. One with a stroke colour keeps its width, and at 0 it has no outline.
    if (data.sizes_vary && !stroke) {
        stroke = "#FFFFFF";
        if (stroke_width == 0) stroke_width = 1;
    }

    DrawElement marker;
    marker.id = "point-" + std::to_string(point.index) + "-" + std::to_string(series);
    marker.kind = ElementKind::Point;
    marker.key = std::to_string(point.index);
    marker.x = (px - half) * kScatterMarkerPointsPerPixel;
    marker.y = (py - half) * kScatterMarkerPointsPerPixel;
    marker.width = 2 * half * kScatterMarkerPointsPerPixel;
    marker.height = 2 * half * kScatterMarkerPointsPerPixel;
    // A hollow marker has no fill, so its outline takes the marker's colour in place of the stroke
    // colour and is at least 1.5 px wide, or 1.125 in points.
    if (hollow) {
        marker.stroke = match_palette_color(color);
        marker.stroke_width = std::fmax(stroke_width, 1.5) * kScatterMarkerPointsPerPixel;
    } else {
        marker.fill = match_palette_color(color);
        if (stroke && stroke_width > 0) {
            marker.stroke = match_palette_color(*stroke);
            marker.stroke_width = stroke_width * kScatterMarkerPointsPerPixel;
        }
    }
    if (std::optional<std::vector<PathCommand>> outline = marker_shape_points(shape, px, py, r)) {
        marker.path = scale_path(std::move(*outline), kScatterMarkerPointsPerPixel);
        if (shape == "cross") {
            marker.fill.reset();
            marker.stroke = match_palette_color(color);
            marker.stroke_width = r * 0.3 * kScatterMarkerPointsPerPixel;
        }
    } else {
        // With a shape factor of 1 the box is 2r wide, so a corner radius of r rounds it into a
        // circle.
        marker.corner_radius = r * kScatterMarkerPointsPerPixel;
    }
    elements.push_back(std::move(marker));

    MarkerFootprint footprint;
    footprint.cx = px;
    footprint.cy = py;
    // Tiny markers count as 2 px for labels, and the obstacle adds 3 px on each side: r = 1.5
    // gives a square of 10 x 10 px.
    footprint.label_radius = std::fmax(r, 2.0);
    const double q = footprint.label_radius + 3;
    footprint.obstacle.group = point.index;
    footprint.obstacle.kind = 2;
    footprint.obstacle.rect = LabelBox{px - q, py - q, px + q, py + q};
    // A hollow marker leaves no disc, so a label on it is not recoloured to contrast with a fill
    // that is not there.
    if (!hollow) footprint.disc = FilledMarkerDisc{px, py, r, color};
    return footprint;
}

}  // namespace kg::chart
