/*
 * Draws the legend icon of a scatter series as its marker shape, centred in the given box. Fill
 * and size come first, then the optional series stroke, and the shape is handled last because a
 * cross overrides the fill and stroke set before it. Pixels become points through the factor 0.75.
 */
#include "src-pptx-com-addin/engine/markers/scatter_legend_icon.h"

#include <cmath>
#include <optional>
#include <string>

#include "src-pptx-com-addin/engine/markers/marker_shapes.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/fill_style.h"

namespace kg::chart {

DrawElement scatter_legend_icon(const ScatterSeriesStyle& style, std::size_t series, double x, double y, double w, double h,
                                std::string_view color) {
    const std::string shape = style.shape_of(series);

    const double cx = x + w / 2;
    const double cy = y + h / 2;
    // Only the width sets the size; the height just centres the icon. A box 20 wide gives r = 8,
    // leaving 2 pixels on either side.
    const double r = 0.4 * w;

    DrawElement element;
    element.id = "legendIcon-" + std::to_string(series);
    element.kind = ElementKind::LegendItem;
    element.x = (cx - r) * 0.75;
    element.y = (cy - r) * 0.75;
    element.width = 2 * r * 0.75;
    element.height = 2 * r * 0.75;
    if (const std::optional<std::string> faded = parse_color_with_opacity(color, 0.9))
        element.fill = match_palette_color(*faded);

    // The style lists may be shorter than the number of series; an index past the end counts as no
    // value.
    const std::optional<double>& width = series < style.stroke_widths.size() ? style.stroke_widths[series] : std::nullopt;
    // A negative width gives NaN, which fails the s > 0 test below and so means no stroke. A width
    // of 4 gives 2 pixels, or 1.5 points.
    const double s = width ? std::sqrt(*width) : 0.0;
    const std::optional<std::string> stroke = series < style.strokes.size() ? style.strokes[series] : std::nullopt;
    if (s > 0 && stroke) {
        element.stroke = match_palette_color(*stroke);
        element.stroke_width = 0.75 * s;
        const std::optional<std::string> dash = series < style.dash_arrays.size() ? style.dash_arrays[series] : std::nullopt;
        element.dash = parse_dash_array(dash ? std::optional<std::string_view>(*dash) : std::nullopt, s);
    }

    if (auto outline = marker_shape_points(shape, cx, cy, r)) {
        element.path = scale_path(std::move(*outline), 0.75);
        if (shape == "cross") {
            element.fill.reset();
            // Uses the colour at full strength, not the 0.9 opacity version used for the fill.
            element.stroke = match_palette_color(color);
            element.stroke_width = 0.3 * r * 0.75;
        }
    } else {
        element.corner_radius = 0.75 * r;
    }
    return element;
}

}  // namespace kg::chart
