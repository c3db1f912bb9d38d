/*
 * Reads marker switches and style patches into maps keyed by the index as text. Numbers are
 * resolved through the layers while reading, but texts stay with their own layer, so whoever
 * combines the patches still has to fall back from point to series to base for fill, stroke and
 * shape.
 */
#include "src-pptx-com-addin/engine/model/point_marker_options.h"

#include <utility>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/style/option_readers.h"

namespace kg::chart {
namespace {

// The outer optional is empty only for null. For other values the json_string result is wrapped,
// so a present but unusable value gives a filled outer optional around an empty one and still
// hides the layers below.
MarkerLayerValue<std::string> layer_text(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return json_string(value);
}

// A patch and the layers below it, most specific first (a missing layer is
// null).
MarkerStylePatch read_patch(const Json& patch, const Json& below, const Json& base) {
    MarkerStylePatch o;
    o.fill = layer_text(json_member(patch, "fill"));
    o.stroke = layer_text(json_member(patch, "stroke"));
    o.shape = layer_text(json_member(patch, "shape"));
    o.radius = layered_option_number(patch, below, base, "radius");
    o.stroke_width = layered_option_number(patch, below, base, "strokeWidth");
    if (const Json& visible = json_member(patch, "visible"); visible.is_boolean()) o.visible = visible.get<bool>();
    return o;
}

}  // namespace

// The pointer leads into this object's map and is valid only as long as the entry is.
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
    // A point without a series is ignored, since point indexes only have meaning within a series;
    // the points of all series are then read.
    const std::optional<std::string> only_point = series && point ? std::optional(index_key(*point)) : std::nullopt;
    const auto wanted = [](const std::optional<std::string>& only, const std::string& key) {
        return !only || *only == key;
    };
    const Json& options = json_member(document, type_key);
    PointMarkerOptions o;
    // The general switch and the series switches are stored apart, and a false is stored like a
    // true, so a series can turn its markers off while the general switch is on.
    if (const Json& all = json_member(options, "drawPoints"); all.is_boolean()) o.draw_points = all.get<bool>();
    if (const Json& overrides = json_member(options, "overrides"); overrides.is_object())
        for (const auto& [key, entry] : overrides.items())
            if (const Json& own = json_member(entry, "drawPoints"); own.is_boolean() && wanted(only_series, key))
                o.series_draw_points.emplace(key, own.get<bool>());
    const Json& marker = json_member(options, "pointMarker");
    const Json& series_patches = json_member(marker, "series");
    // The base has nothing below it, and is read whatever series or point was asked for.
    o.base = read_patch(marker, json_null(), json_null());
    if (series_patches.is_object())
        for (const auto& [key, patch] : series_patches.items())
            if (patch.is_object() && wanted(only_series, key)) o.series.emplace(key, read_patch(patch, marker, json_null()));
    if (const Json& overrides = json_member(marker, "overrides"); overrides.is_object())
        for (const auto& [key, own] : overrides.items()) {
            if (!own.is_object() || !wanted(only_series, key)) continue;
            auto& patches = o.points[key];
            // The series layer is taken from the document, not from `o.series`, because the number
            // lookup needs the raw layers. With radius 4 in `pointMarker` and 6 for series "0", a
            // point patch there that sets only a fill gets radius 6.
            const Json& series_patch = json_member(series_patches, key);
            for (const auto& [at, patch] : own.items())
                if (patch.is_object() && wanted(only_point, at))
                    patches.emplace(at, read_patch(patch, series_patch, marker));
        }
    return o;
}

}  // namespace kg::chart
