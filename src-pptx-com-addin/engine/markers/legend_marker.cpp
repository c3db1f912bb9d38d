/*
 * Sizes and builds the small symbol that stands for a line or area series in the legend. The style
 * comes from read_point_marker_style, asked for the series as a whole; the radius is then refitted
 * to the legend text, and marker_shapes supplies the outline. All geometry is worked out in pixels
 * and multiplied by 0.75 to give points.
 */
#include "src-pptx-com-addin/engine/markers/legend_marker.h"

#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/markers/marker_shapes.h"
#include "src-pptx-com-addin/engine/markers/point_marker.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {

double legend_marker_radius(double radius, double text_size) {
    double r = radius / 3 * std::fmax(0.25 * text_size, 2);
    // The floor of 2 is applied after this cap and so wins over it: radius 3 with text size 4
    // gives 2, capped to 1.8, then raised to 2. With text size 12 the result is 3, under the cap
    // of 5.4.
    const double cap = 0.45 * text_size;
    // A cap that is no number leaves r as it is.
    if (!std::isnan(r) && !std::isnan(cap)) r = std::fmin(r, cap);
    // fmax: a radius that is no number becomes the floor rather than spreading NaN.
    return std::fmax(r, 2);
}

std::optional<DrawElement> build_legend_marker(const PointMarkerOptions& options, std::size_t series,
                                               std::optional<std::string_view> color, double cx, double cy,
                                               double text_size) {
    if (!color) return std::nullopt;
    const auto style = read_point_marker_style(options, series, std::nullopt, *color, false);
    if (!style) return std::nullopt;

    const double r = legend_marker_radius(style->radius, text_size);
    const double h = marker_shape_factor(style->shape) * r;

    DrawElement element;
    element.id = "legendMarker-" + std::to_string(series);
    element.kind = ElementKind::LegendItem;
    element.x = (cx - h) * 0.75;
    element.y = (cy - h) * 0.75;
    element.width = 2 * h * 0.75;
    element.height = 2 * h * 0.75;
    element.fill = match_palette_color(style->fill);
    element.stroke = match_palette_color(style->stroke);
    // The root is taken of a width no lower than 0, so a negative or NaN width ends at the 0.75
    // pixel minimum. A width of 4 gives 2 pixels, or 1.5 points.
    element.stroke_width = std::fmax(std::sqrt(std::fmax(style->stroke_width, 0)), 0.75) * 0.75;
    if (auto outline = marker_shape_points(style->shape, cx, cy, r)) {
        element.path = scale_path(std::move(*outline), 0.75);
        if (style->shape == "cross") element.fill.reset();
    } else {
        element.corner_radius = r * 0.75;
    }
    return element;
}

}  // namespace kg::chart
