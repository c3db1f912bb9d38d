#include "engine/markers/scatter_legend_icon.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/json/json_read.h"
#include "engine/markers/marker_shapes.h"
#include "engine/style/color.h"
#include "engine/style/fill_style.h"

namespace kg::engine {

DrawElement scatter_legend_icon(const Json& document, std::size_t series, double x, double y, double w, double h,
                                std::string_view color) {
    const Json& scatter = json_member(document, "scatter");
    std::string shape = "circle";
    if (const auto s = json_text(json_element(json_member(scatter, "shapes"), series))) shape = std::string(*s);
    else if (const auto s2 = json_text(json_member(scatter, "shape"))) shape = std::string(*s2);

    const double cx = x + w / 2;
    const double cy = y + h / 2;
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

    const std::optional<double> width = json_number(json_element(json_member(scatter, "seriesStrokeWidths"), series));
    const double s = width ? std::sqrt(*width) : 0.0;
    const std::optional<std::string_view> stroke = json_text(json_element(json_member(scatter, "seriesStrokes"), series));
    if (s > 0 && stroke) {
        element.stroke = match_palette_color(*stroke);
        element.stroke_width = 0.75 * s;
        element.dash =
            parse_dash_array(json_text(json_element(json_member(scatter, "seriesStrokeDashArrays"), series)), s);
    }

    if (auto outline = marker_shape_points(shape, cx, cy, r)) {
        element.path = scale_path(std::move(*outline), 0.75);
        if (shape == "cross") {
            element.fill.reset();
            element.stroke = match_palette_color(color);
            element.stroke_width = 0.3 * r * 0.75;
        }
    } else {
        element.corner_radius = 0.75 * r;
    }
    return element;
}

}  // namespace kg::engine
