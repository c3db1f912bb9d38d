#include "engine/markers/point_marker.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/json/json_read.h"
#include "engine/markers/marker_shapes.h"
#include "engine/style/color.h"
#include "engine/style/option_readers.h"

namespace kg::engine {
namespace {

constexpr double kStrokeShade = 0.779055912670449;

// The three option layers of one point's marker, most specific first.
struct MarkerLayers {
    const Json* point;
    const Json* series;
    const Json* base;
};

MarkerLayers marker_layers(const Json& type_options, std::size_t series, std::optional<std::size_t> point) {
    const Json& base = json_member(type_options, "pointMarker");
    const std::string s = index_key(series);
    const Json& point_patch =
        point ? json_member(json_member(json_member(base, "overrides"), s), index_key(*point)) : json_null();
    return {&point_patch, &json_member(json_member(base, "series"), s), &base};
}

// The value of `key` in the first layer where it is present and not null.
const Json& layered_value(const MarkerLayers& layers, std::string_view key) {
    for (const Json* layer : {layers.point, layers.series, layers.base}) {
        const Json& v = json_member(*layer, key);
        if (!v.is_null()) return v;
    }
    return json_null();
}

std::optional<std::string> non_empty_text(const Json& value) {
    const auto text = json_text(value);
    if (!text || text->empty()) return std::nullopt;
    return std::string(*text);
}

std::uint32_t element_index(std::size_t index) {
    constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(index < kMax ? index : kMax);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace

bool series_draws_points(const Json& document, std::string_view type_key, std::size_t series) {
    const Json& options = json_member(document, type_key);
    const Json& own = json_member(json_member(json_member(options, "overrides"), index_key(series)), "drawPoints");
    if (own.is_boolean()) return own.get<bool>();
    const Json& all = json_member(options, "drawPoints");
    return all.is_boolean() && all.get<bool>();
}

std::string darker_marker_stroke(std::string_view fill) {
    const auto color = normalize_color(fill);
    if (!color || color->size() < 7) return std::string(fill);
    double channels[3];
    for (int i = 0; i < 3; ++i) {
        const double c = hex_digit((*color)[1 + 2 * i]) * 16 + hex_digit((*color)[2 + 2 * i]);
        channels[i] = std::round(c * kStrokeShade);
    }
    return color_text_from_channels(channels[0], channels[1], channels[2]);
}

std::optional<PointMarkerStyle> read_point_marker_style(const Json& document, std::string_view type_key,
                                                        std::size_t series, std::optional<std::size_t> point,
                                                        std::string_view default_color, bool ignore_visibility) {
    const Json& type_options = json_member(document, type_key);
    const MarkerLayers layers = marker_layers(type_options, series, point);

    if (!ignore_visibility) {
        const Json& visible = json_member(*layers.point, "visible");
        const bool shown = visible.is_boolean() ? visible.get<bool>()
                                                : series_draws_points(document, type_key, series);
        if (!shown) return std::nullopt;
    }

    PointMarkerStyle style;
    style.fill = non_empty_text(layered_value(layers, "fill")).value_or(std::string(default_color));
    if (auto stroke = non_empty_text(layered_value(layers, "stroke"))) {
        style.stroke = std::move(*stroke);
    } else {
        style.stroke = darker_marker_stroke(style.fill);
    }
    const Json& shape = layered_value(layers, "shape");
    style.shape = shape.is_string() ? shape.get<std::string>() : std::string("circle");
    style.radius =
        layered_option_number(*layers.point, *layers.series, *layers.base, "radius").value_or(3.0);
    style.stroke_width =
        layered_option_number(*layers.point, *layers.series, *layers.base, "strokeWidth").value_or(1.0);
    return style;
}

std::optional<DrawElement> layout_point_marker(const Json& document, std::string_view type_key,
                                               std::size_t series, std::size_t point,
                                               std::string_view default_color, double x, double y) {
    if (auto style = read_point_marker_style(document, type_key, series, point, default_color, false)) {
        return build_marker_element(*style, series, point, x, y);
    }
    bool keep_hidden = series_draws_points(document, type_key, series);
    if (!keep_hidden) {
        const Json& patches = json_path(document, {type_key, "pointMarker", "overrides"});
        const Json& own = json_member(patches, index_key(series));
        if (own.is_object()) {
            for (const auto& [key, patch] : own.items()) {
                if (json_is_true(json_member(patch, "visible"))) {
                    keep_hidden = true;
                    break;
                }
            }
        }
    }
    if (!keep_hidden) return std::nullopt;
    const auto style = read_point_marker_style(document, type_key, series, point, default_color, true);
    DrawElement element = build_marker_element(*style, series, point, x, y);
    element.visible = 0;
    return element;
}

DrawElement build_marker_element(const PointMarkerStyle& style, std::size_t series, std::size_t point, double x,
                                 double y) {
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
            element.stroke_width = style.radius * 0.3 * 0.75;
        }
    } else {
        element.corner_radius = style.radius * 0.75;
    }
    return element;
}

}  // namespace kg::engine
