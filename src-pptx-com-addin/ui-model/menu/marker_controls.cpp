/*
 * Works out how one point marker looks and wraps the result in a single control with its config.
 * Both builders read series and point numbers from the hit element, look up each property from the
 * most specific layer to the most general, and derive a missing outline from the fill by darkening
 * it. The scatter builder reads per-point overrides and per-series arrays, while the other reads
 * nested objects through marker_override_value. Their fallbacks differ, so a change to one does
 * not carry over to the other.
 */
#include "src-pptx-com-addin/ui-model/menu/marker_controls.h"

#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/style/palette_color.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/icon_options.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {

namespace {

// The attribute's integer; 0 when absent, unreadable or negative.
std::int64_t index_attribute(const HitElement& hit, std::string_view name) {
    // The result is at least 0, which the callers rely on when they cast it to an unsigned index.
    const std::string* text = hit.attribute(name);
    const auto value = parse_int_text(text != nullptr ? std::optional<std::string_view>(*text) : std::nullopt);
    return value && *value > 0 ? *value : 0;
}

// A number, or a text read as one; the fallback unless finite.
double number_or(const std::optional<Json>& value, double fallback) {
    // Values of other types, such as a boolean, keep the fallback.
    double x = fallback;
    if (value && value->is_number()) x = value->get<double>();
    else if (value && value->is_string()) x = parse_number_text(value->get_ref<const std::string&>());
    return std::isfinite(x) ? x : fallback;
}

// Only an empty text is treated as unset here; 0 and false count as present. Nulls do not arrive,
// because marker_override_value skips them.
bool present_and_not_empty(const std::optional<Json>& value) {
    return value && !(value->is_string() && value->get_ref<const std::string&>().empty());
}

// Unknown texts and values that are not text read as "Circle". The names must match the entries of
// the shape dropdowns, since they are used as the current value there.
std::string_view shape_display(const Json& shape) {
    if (shape.is_string())
        for (const auto& [value, name] : {std::pair<std::string_view, std::string_view>{"square", "Square"},
                                         {"cross", "Cross"}, {"diamond", "Diamond"}, {"triangle", "Triangle"}})
            if (shape.get_ref<const std::string&>() == value) return name;
    return "Circle";
}

// An array's element at the index when the array is that long.
const Json* element_at(const Json* array, std::int64_t index) {
    // A negative index would become a very large unsigned number and fail the length test, so it
    // also gives null.
    return array != nullptr && array->is_array() && std::uint64_t(index) < array->size() ? &(*array)[std::size_t(index)]
                                                                                        : nullptr;
}

// Folds JSON null into a null pointer, so callers need one test for both an absent and a null
// setting.
const Json* set_value(const Json* value) { return value != nullptr && !value->is_null() ? value : nullptr; }

}  // namespace

// A falsy entry such as null falls through to the palette just like an index past the end of the
// list. The palette repeats, so an index equal to its size gives its first colour again.
Json legend_color_or_palette(const Json& document, std::uint64_t index) {
    const Json* colors = json_member(json_member(&document, "legend"), "colors");
    if (colors != nullptr && colors->is_array() && index < colors->size() && json_is_truthy((*colors)[index]))
        return (*colors)[index];
    return std::string(chart::kSeriesPalette[index % chart::kSeriesPalette.size()]);
}

// A null lets the search go on to the next layer, but 0, false and an empty text end it. With a
// point radius of null and a series radius of 5 the result is 5; with a point radius of 0 it is 0.
std::optional<Json> marker_override_value(const Json* point, const Json* series, const Json* settings,
                                          std::string_view key) {
    for (const Json* layer : {point, series, settings}) {
        const Json* value = json_member(layer, key);
        if (value != nullptr && !value->is_null()) return *value;
    }
    return std::nullopt;
}

std::vector<Json> scatter_marker_controls(const Json& document, const HitElement& hit) {
    // The choice depends on which attribute is present, so an unreadable data-point-index gives
    // point 0 without trying data-index.
    const std::int64_t point =
        index_attribute(hit, hit.attribute("data-point-index") != nullptr ? "data-point-index" : "data-index");
    const std::int64_t series = index_attribute(hit, "data-series-index");
    const Json* scatter = json_member(&document, "scatter");
    // Overrides are keyed by the point number alone; the series number plays no part in this
    // lookup.
    const Json* override_object = set_value(json_member(json_member(scatter, "overrides"), std::to_string(point)));
    // The palette is not consulted here, unlike in legend_color_or_palette: without a usable text
    // in the legend's list the series has no colour of its own.
    const Json* listed = element_at(json_member(json_member(&document, "legend"), "colors"), series);
    const std::optional<std::string> series_color =
        listed != nullptr && listed->is_string() && !listed->get_ref<const std::string&>().empty()
            ? std::optional(listed->get<std::string>())
            : std::nullopt;
    // The colour can stay empty, but only when an override exists. An override that sets just a
    // shape, for a series without a listed colour, gives a null fill in the config; with no
    // override the same point gets the fixed blue.
    std::optional<std::string> color;
    if (override_object != nullptr && json_is_truthy(override_object)) {
        const Json* own = json_member(override_object, "color");
        color = own != nullptr && own->is_string() ? std::optional(own->get<std::string>()) : series_color;
    } else {
        color = series_color.value_or("#4a90e2");
    }
    // Asks the point's override first and the series' array entry second, skipping nulls in both.
    // The pointer returned borrows from the document.
    const auto first_set = [&](std::string_view key, const Json* series_value) -> const Json* {
        if (const Json* own = set_value(json_member(override_object, key))) return own;
        return set_value(series_value);
    };
    const Json* shape_value = first_set("shape", element_at(json_member(scatter, "shapes"), series));
    // Shape alone has a third, chart-wide layer; stroke, width and dash go straight to their
    // defaults.
    if (shape_value == nullptr) shape_value = set_value(json_member(scatter, "shape"));
    const std::string shape = shape_value != nullptr && shape_value->is_string() ? shape_value->get<std::string>() : "circle";
    Json stroke;
    if (const Json* found = first_set("stroke", element_at(json_member(scatter, "seriesStrokes"), series))) {
        stroke = *found;
    } else {
        // Darkening is tried only on a colour that begins with "#". A missing colour, another
        // notation or a failed conversion gives the fixed dark grey.
        const auto darker = color && color->starts_with('#') ? darken_hex_color(*color) : std::nullopt;
        stroke = darker ? Json(*darker) : Json("#333333");
    }
    const Json* width_value = first_set("strokeWidth", element_at(json_member(scatter, "seriesStrokeWidths"), series));
    const Json width = width_value != nullptr ? *width_value : Json(1);
    const Json* dash_value = first_set("strokeDashArray", element_at(json_member(scatter, "seriesStrokeDashArrays"), series));
    const Json dash = dash_value != nullptr ? *dash_value : Json("");
    // An unknown shape text is kept as it is in the config, while its display name becomes
    // "Circle".
    const std::string_view display = shape_display(Json(shape));

    Json shapes = marker_shape_options({"Circle", "Square", "Triangle", "Diamond", "Cross"});
    // One button description serves both the stroke and the colour reset, so it is copied into
    // each entry rather than moved.
    const Json reset{{"type", "button"}, {"label", "Reset"}, {"icon", "svg"}};
    Json controls = json_object_with_key_order(
        {{"fillColor", Json{{"type", "colorPicker"}, {"label", "Fill"}}},
         {"strokeColor", Json{{"type", "colorPicker"}, {"label", "Stroke"}}},
         {"resetStroke", reset},
         {"strokeStyle", Json{{"type", "dropdown"},
                              {"label", "Stroke Style"},
                              {"options", dash_presets()},
                              {"isObjectOptions", true},
                              {"currentValue", stroke_style_current_value(width, &dash)}}},
         {"shape", Json{{"type", "dropdown"},
                        {"label", "Shape"},
                        {"isObjectOptions", true},
                        {"options", std::move(shapes)},
                        {"currentValue", display}}},
         {"resetColor", reset}});
    // The identity joins series and point, so point 4 of series 1 becomes "point-1-4".
    return {Json{{"type", "fillAndStroke"},
                 {"label", "Fill & Stroke"},
                 {"config", Json{{"fillColor", color ? Json(*color) : Json(nullptr)},
                                 {"strokeColor", to_json_value_model(stroke)},
                                 {"strokeWidth", to_json_value_model(width)},
                                 {"shape", shape},
                                 {"shapeDisplay", display},
                                 {"seriesIndex", series},
                                 {"pointIndex", point},
                                 {"identity", "point-" + std::to_string(series) + "-" + std::to_string(point)},
                                 {"controls", std::move(controls)}}}}};
}

std::vector<Json> area_marker_controls(const Json& document, const HitElement& hit) {
    const std::int64_t series = index_attribute(hit, "data-series-index");
    const std::int64_t column = index_attribute(hit, "data-column-index");
    const std::string_view type = chart_type_of(document);
    // Chart types outside these branches leave the settings null, so every lookup misses and the
    // defaults apply: a circle in the series colour, width 1 and radius 3.
    const Json* settings = nullptr;
    if (type == "line" || type == "combo") settings = json_member(json_member(&document, "line"), "pointMarker");
    else if (type == "stackedArea" || type == "stackedArea100")
        settings = json_member(json_member(&document, "area"), "pointMarker");
    if (settings != nullptr && !settings->is_object()) settings = nullptr;
    const std::string series_key = std::to_string(series), column_key = std::to_string(column);
    // Point overrides are nested by series and then by column, so series 1, column 4 is read from
    // overrides "1" and then "4". The series layer sits beside them under "series".
    const Json* point = json_member(json_member(json_member(settings, "overrides"), series_key), column_key);
    const Json* series_layer = json_member(json_member(settings, "series"), series_key);
    // Binds the three layers found above, so each property below is looked up in the same order.
    const auto value = [&](std::string_view key) { return marker_override_value(point, series_layer, settings, key); };

    const auto shape_value = value("shape");
    // A falsy shape, such as an empty text, ends the layer search but is still replaced by the
    // circle.
    const Json shape = shape_value && json_is_truthy(*shape_value) ? *shape_value : Json("circle");
    const Json series_color = legend_color_or_palette(document, std::uint64_t(series));
    const auto fill_value = value("fill");
    // An empty text means no fill of its own, so the marker takes the legend or palette colour.
    const Json fill = present_and_not_empty(fill_value) ? *fill_value : series_color;
    const auto stroke_value = value("stroke");
    Json stroke;
    if (present_and_not_empty(stroke_value)) {
        stroke = *stroke_value;
    } else {
        // The default outline is a darker shade of the fill actually used, not of the series
        // colour, unless the fill is falsy. A colour that cannot be darkened is used unchanged,
        // where the scatter builder would take its dark grey.
        stroke = json_is_truthy(fill) ? fill : series_color;
        if (stroke.is_string())
            if (auto darker = darken_hex_color(stroke.get_ref<const std::string&>())) stroke = *darker;
    }
    // Width and radius may be stored as text, so "2" is read as 2 before it reaches the controls.
    const double width = number_or(value("strokeWidth"), 1);
    const auto dash_value = value("strokeDashArray");
    const Json dash = dash_value ? Json(json_value_to_text(*dash_value)) : Json("");
    const double radius = number_or(value("radius"), 3);
    const std::string stroke_style = stroke_style_current_value(Json(width), &dash);
    const std::string_view display = shape_display(shape);

    Json shapes = marker_shape_options({"Circle", "Triangle", "Diamond", "Square", "Cross"});
    // The colour and reset entries are empty objects here, unlike the full descriptions in the
    // scatter toolbar; their keys still take a place in the order.
    Json controls = json_object_with_key_order(
        {{"fillColor", Json::object()},
         {"resetColor", Json::object()},
         {"strokeColor", Json::object()},
         {"resetStroke", Json::object()},
         {"strokeStyle", Json{{"type", "dropdown"},
                              {"label", "Stroke Style"},
                              {"options", dash_presets()},
                              {"isObjectOptions", true},
                              {"currentValue", stroke_style}}},
         {"shape", Json{{"type", "dropdown"}, {"isObjectOptions", true}, {"options", std::move(shapes)}, {"currentValue", display}}},
         {"size", Json{{"min", 0.2}, {"max", 6}, {"step", 0.2}}}});
    return {Json{{"type", "fillAndStroke"},
                 {"label", "Point"},
                 {"config", Json{{"fillColor", to_json_value_model(fill)},
                                 {"strokeColor", to_json_value_model(stroke)},
                                 {"strokeWidth", width},
                                 {"shape", to_json_value_model(shape)},
                                 {"shapeDisplay", display},
                                 {"size", radius},
                                 {"seriesIndex", series},
                                 {"columnIndex", column},
                                 {"identity", "linePoint-" + series_key + "-" + column_key},
                                 {"controls", std::move(controls)}}}}};
}

}  // namespace kg::addin::menu
