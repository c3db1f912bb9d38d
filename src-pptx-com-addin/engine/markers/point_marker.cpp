/*
 * Resolves the style of a point marker from three layers of options and builds its drawing
 * element. read_point_marker_style first settles visibility, then colours and shape, then the
 * numbers. layout_point_marker calls it, and for a hidden marker may call it again with visibility
 * ignored to get an invisible element. The overloads that take a document read the options and
 * forward to the same code. Positions and sizes stay in pixels until build_marker_element
 * multiplies them by 0.75.
 */
#include "src-pptx-com-addin/engine/markers/point_marker.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/hex_digit.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/markers/marker_shapes.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {
namespace {

// Shared by all three channels, so a darkened stroke keeps the hue of its fill apart from
// rounding.
constexpr double kStrokeShade = 0.779055912670449;

// The three option layers of one point's marker, most specific first; a
// layer may be missing.
struct MarkerLayers {
    // Null when no point was asked for or the point has no patch of its own.
    const MarkerStylePatch* point;
    const MarkerStylePatch* series;
    const MarkerStylePatch* base;
};

// The layers point into the options and must not outlive them. The base layer is the address of a
// member, so it is never null and can serve as the last fallback.
MarkerLayers marker_layers(const PointMarkerOptions& options, std::size_t series, std::optional<std::size_t> point) {
    return {point ? options.point_patch(series, *point) : nullptr, options.series_patch(series), &options.base};
}

// The value of a key in the first layer that has it; none when no layer has
// it or that layer's value is not usable.
template <class T>
std::optional<T> layered_value(const MarkerLayers& layers, MarkerLayerValue<T> MarkerStylePatch::*key) {
    // The search stops at the first layer that has the key, even if its value is unusable. A point
    // fill of the wrong type therefore leads to the default colour, not to the fill of the series.
    for (const MarkerStylePatch* layer : {layers.point, layers.series, layers.base})
        if (layer && layer->*key) return *(layer->*key);
    return std::nullopt;
}

// Treats an empty colour text like a missing one, so that the caller's fallback applies.
std::optional<std::string> non_empty_text(std::optional<std::string> text) {
    if (!text || text->empty()) return std::nullopt;
    return text;
}

// Clamps to the largest 32-bit value; a plain cast would wrap 4294967296 round to 0 and name the
// wrong series or point.
std::uint32_t element_index(std::size_t index) {
    constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(index < kMax ? index : kMax);
}


}  // namespace

bool series_draws_points(const PointMarkerOptions& options, std::size_t series) {
    // An entry for the series decides even when it is false, so one series can switch its markers
    // off while the type options switch them on.
    if (const auto own = options.series_draw_points.find(index_key(series)); own != options.series_draw_points.end())
        return own->second;
    return options.draw_points == true;
}

std::string darker_marker_stroke(std::string_view fill) {
    const auto color = normalize_color(fill);
    // The loop below reads positions 1 to 6, so a shorter text cannot be split into channels and
    // the fill is returned as it was given.
    if (!color || color->size() < 7) return std::string(fill);
    double channels[3];
    for (int i = 0; i < 3; ++i) {
        // Channel i has its two hex digits at positions 1 + 2i and 2 + 2i. For ff, c is 255 and
        // the product 198.66 rounds to 199; for 80, 128 becomes 100.
        const double c = hex_digit_value((*color)[1 + 2 * i]).value_or(0) * 16 + hex_digit_value((*color)[2 + 2 * i]).value_or(0);
        channels[i] = std::round(c * kStrokeShade);
    }
    return color_text_from_channels(channels[0], channels[1], channels[2]);
}

std::optional<PointMarkerStyle> read_point_marker_style(const PointMarkerOptions& options, std::size_t series,
                                                        std::optional<std::size_t> point,
                                                        std::string_view default_color, bool ignore_visibility) {
    const MarkerLayers layers = marker_layers(options, series, point);

    if (!ignore_visibility) {
        // The point's own flag wins in both directions: it can show a marker in a series that
        // draws none and hide one in a series that does.
        const bool shown = layers.point && layers.point->visible ? *layers.point->visible
                                                                 : series_draws_points(options, series);
        if (!shown) return std::nullopt;
    }

    PointMarkerStyle style;
    // The fill must be settled before the stroke, because a missing stroke is derived from it.
    style.fill = non_empty_text(layered_value(layers, &MarkerStylePatch::fill)).value_or(std::string(default_color));
    if (auto stroke = non_empty_text(layered_value(layers, &MarkerStylePatch::stroke))) {
        style.stroke = std::move(*stroke);
    } else {
        style.stroke = darker_marker_stroke(style.fill);
    }
    style.shape = layered_value(layers, &MarkerStylePatch::shape).value_or("circle");
    // The most specific patch holds the numbers resolved over the layers.
    const MarkerStylePatch& numbers = layers.point ? *layers.point : layers.series ? *layers.series : *layers.base;
    // Unlike the texts above, the numbers come from a single patch. Reading them layer by layer
    // here would bypass the values already resolved into it.
    style.radius = numbers.radius.value_or(3.0);
    style.stroke_width = numbers.stroke_width.value_or(1.0);
    return style;
}

std::optional<DrawElement> layout_point_marker(const PointMarkerOptions& options, std::size_t series,
                                               std::size_t point, std::string_view default_color, double x,
                                               double y) {
    // A shown marker is finished here; everything below deals with a hidden one.
    if (auto style = read_point_marker_style(options, series, point, default_color, false)) {
        return build_marker_element(*style, series, point, x, y);
    }
    bool keep_hidden = series_draws_points(options, series);
    // With drawPoints off, one point switched on is enough: if only point 2 has visible true,
    // point 2 is drawn and the other points of the series get invisible elements.
    if (const auto own = options.points.find(index_key(series)); !keep_hidden && own != options.points.end()) {
        for (const auto& [key, patch] : own->second) {
            if (patch.visible == true) {
                keep_hidden = true;
                break;
            }
        }
    }
    if (!keep_hidden) return std::nullopt;
    // With visibility ignored a style is always returned, so the dereference on the next line is
    // valid.
    const auto style = read_point_marker_style(options, series, point, default_color, true);
    DrawElement element = build_marker_element(*style, series, point, x, y);
    element.visible = 0;
    return element;
}

std::optional<PointMarkerStyle> read_point_marker_style(const Json& document, std::string_view type_key,
                                                        std::size_t series, std::optional<std::size_t> point,
                                                        std::string_view default_color, bool ignore_visibility) {
    return read_point_marker_style(read_point_marker_options(document, type_key, series, point), series, point,
                                   default_color, ignore_visibility);
}

std::optional<DrawElement> layout_point_marker(const Json& document, std::string_view type_key,
                                               std::size_t series, std::size_t point,
                                               std::string_view default_color, double x, double y) {
    // No point is passed on, unlike in the overload above, because the layout may need to look
    // through the patches of all points in the series.
    return layout_point_marker(read_point_marker_options(document, type_key, series), series, point, default_color,
                               x, y);
}

DrawElement build_marker_element(const PointMarkerStyle& style, std::size_t series, std::size_t point, double x,
                                 double y) {
    // Half the box size in pixels. A circle of radius 3 at x = 100 gets d = 3, so its box starts
    // at 72.75 points and is 4.5 wide; a square of that radius gets d = 2.1.
    const double d = marker_shape_factor(style.shape) * style.radius;
    DrawElement element;
    element.id = "point-" + std::to_string(point) + "-" + std::to_string(series);
    element.kind = ElementKind::Point;
    element.visible = 1;
    element.series = element_index(series);
    element.category = element_index(point);
    element.x = (x - d) * 0.75;
    element.y = (y - d) * 0.75;
    element.width = 2 * d * 0.75;
    element.height = 2 * d * 0.75;
    element.fill = match_palette_color(style.fill);
    element.stroke = match_palette_color(style.stroke);
    element.stroke_width = style.stroke_width * 0.75;
    if (auto outline = marker_shape_points(style.shape, x, y, style.radius)) {
        element.path = scale_path(std::move(*outline), 0.75);
        if (style.shape == "cross") {
            element.fill.reset();
            // Replaces the style's own stroke width, since the strokes are the whole visible body
            // of a cross. Radius 3 gives 0.9 pixels, or 0.675 points.
            element.stroke_width = style.radius * 0.3 * 0.75;
        }
    } else {
        // The factor is 1 here, so this radius is half the box side and the rounded box becomes a
        // circle.
        element.corner_radius = style.radius * 0.75;
    }
    return element;
}

}  // namespace kg::chart
