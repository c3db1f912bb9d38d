#include "src-pptx-com-addin/engine/model/point_marker_options.h"

#include <utility>

#include "base/float_text.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {
namespace {

MarkerLayerValue<std::string> layer_text(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return json_string(value);
}

// A number, or a text read as one; none for other values.
MarkerLayerValue<double> layer_number(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (const std::optional<double> number = json_number(value)) return number;
    if (const std::optional<std::string_view> text = json_text(value)) return parse_float_text(*text);
    return std::optional<double>();
}

MarkerStylePatch read_patch(const Json& patch) {
    MarkerStylePatch o;
    o.fill = layer_text(json_member(patch, "fill"));
    o.stroke = layer_text(json_member(patch, "stroke"));
    o.shape = layer_text(json_member(patch, "shape"));
    o.radius = layer_number(json_member(patch, "radius"));
    o.stroke_width = layer_number(json_member(patch, "strokeWidth"));
    if (const Json& visible = json_member(patch, "visible"); visible.is_boolean()) o.visible = visible.get<bool>();
    return o;
}

}  // namespace

const MarkerStylePatch* PointMarkerOptions::series_patch(std::size_t s) const {
    const auto it = series.find(index_key(s));
    return it == series.end() ? nullptr : &it->second;
}

const MarkerStylePatch* PointMarkerOptions::point_patch(std::size_t s, std::size_t point) const {
    const auto own = points.find(index_key(s));
    if (own == points.end()) return nullptr;
    const auto it = own->second.find(index_key(point));
    return it == own->second.end() ? nullptr : &it->second;
}

PointMarkerOptions read_point_marker_options(const Json& document, std::string_view type_key,
                                             std::optional<std::size_t> series, std::optional<std::size_t> point) {
    const std::optional<std::string> only_series = series ? std::optional(index_key(*series)) : std::nullopt;
    const std::optional<std::string> only_point = series && point ? std::optional(index_key(*point)) : std::nullopt;
    const auto wanted = [](const std::optional<std::string>& only, const std::string& key) {
        return !only || *only == key;
    };
    const Json& options = json_member(document, type_key);
    PointMarkerOptions o;
    if (const Json& all = json_member(options, "drawPoints"); all.is_boolean()) o.draw_points = all.get<bool>();
    if (const Json& overrides = json_member(options, "overrides"); overrides.is_object())
        for (const auto& [key, entry] : overrides.items())
            if (const Json& own = json_member(entry, "drawPoints"); own.is_boolean() && wanted(only_series, key))
                o.series_draw_points.emplace(key, own.get<bool>());
    const Json& marker = json_member(options, "pointMarker");
    o.base = read_patch(marker);
    if (const Json& patches = json_member(marker, "series"); patches.is_object())
        for (const auto& [key, patch] : patches.items())
            if (patch.is_object() && wanted(only_series, key)) o.series.emplace(key, read_patch(patch));
    if (const Json& overrides = json_member(marker, "overrides"); overrides.is_object())
        for (const auto& [key, own] : overrides.items()) {
            if (!own.is_object() || !wanted(only_series, key)) continue;
            auto& patches = o.points[key];
            for (const auto& [at, patch] : own.items())
                if (patch.is_object() && wanted(only_point, at)) patches.emplace(at, read_patch(patch));
        }
    return o;
}

}  // namespace kg::chart
