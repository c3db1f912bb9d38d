/*
 * Each visibility question is answered by looking up override entries in the document and stopping
 * at the first that applies, then falling back to wider defaults. Chains differ in what counts as
 * an answer: some take whatever value is stored and read its truthiness, others accept only a real
 * boolean and otherwise go on. The chart type selects which table is searched. Text and label
 * value conversions at the end supply the keys for axis entries.
 */
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"

#include <cmath>

#include "base/float_text.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin {

namespace {

// Steps from the document, each a literal key or an element key.
const Json* at(const Json& document, std::initializer_list<std::string_view> steps) {
    const Json* node = &document;
    for (std::string_view step : steps) {
        node = json_child_by_segment(node, step);
        if (!node) return nullptr;
    }
    return node;
}

std::string_view chart_type_text(const Json& document) {
    const Json* type = json_child_by_segment(&document, "chartType");
    return type && type->is_string() ? std::string_view(type->get_ref<const std::string&>()) : std::string_view();
}

// An absent value and one of another kind both give none, which lets a caller fall through to its
// next default instead of reading the value as false.
std::optional<bool> as_bool(const Json* value) {
    if (value && value->is_boolean()) return value->get<bool>();
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> line_or_area_type_key(const Json& document) {
    const std::string_view type = chart_type_text(document);
    if (type == "line" || type == "combo") return "line";
    if (type == "stackedArea" || type == "stackedArea100") return "area";
    return std::nullopt;
}

bool default_visible_for_series(const Json* default_value, std::string_view series) {
    if (!default_value) return false;
    if (default_value->is_boolean()) return default_value->get<bool>();
    if (!default_value->is_array()) return false;
    // The key "null" is refused before the number test, as it would otherwise end at the first
    // element.
    if (series == "null") return false;
    const std::optional<double> n = parse_float_text(series);
    // With [true, false], series "1" reads element 1 and is hidden, while "5" is past the end and
    // takes element 0, so it is shown. A number below the size that is no valid index, such as
    // "1.5", finds no element and gives false.
    if (n && *n < double(default_value->size())) return json_is_truthy(json_child_by_segment(default_value, series));
    return !default_value->empty() && json_is_truthy((*default_value)[0]);
}

bool data_label_visible_at(const Json& document, const ComboSeriesTypes* combo_types, std::string_view column,
                           std::string_view series) {
    const Json* fallback = at(document, {"annotations", "dataLabels", "visible"});
    if (series == "total") {
        // The total's own entry is looked up whatever the chart type is, and a stored null there
        // counts as hidden.
        if (const Json* v = at(document, {"waterfall", "overrides", column, "total", "dataLabel", "visible"}))
            return json_is_truthy(v);
        if (fallback && fallback->is_boolean()) return fallback->get<bool>();
        // The total has no position among the series, so a list of flags is represented by its
        // first one.
        if (fallback && fallback->is_array()) return !fallback->empty() && json_is_truthy((*fallback)[0]);
        return false;
    }
    const std::string_view type = chart_type_text(document);
    const Json* chosen = nullptr;
    bool combo_line = false;
    // Without a type map, or for a series missing from it, a combo series is treated as a bar
    // series below.
    if (type == "combo" && combo_types && !combo_types->empty()) {
        const auto it = combo_types->find(series);
        combo_line = it != combo_types->end() && it->second == "line";
    }
    // Key order differs by table: the line table nests series, then column; the mekko and
    // waterfall tables nest column, then series. Swapping them would silently miss the entry and
    // fall to the default.
    if (combo_line) chosen = at(document, {"line", "dataLabels", "overrides", series, column, "visible"});
    else if (type == "mekko" || type == "barMekko" || type == "waterfall")
        chosen = at(document, {type, "overrides", column, series, "dataLabel", "visible"});
    else chosen = at(document, {"bar", "series", series, "overrides", column, "dataLabel", "visible"});
    if (chosen) return json_is_truthy(chosen);
    return default_visible_for_series(fallback, series);
}

bool type_data_label_visible_at(const Json& document, std::string_view series, std::string_view column) {
    const std::string_view type = chart_type_text(document);
    const std::string_view bag = type == "stackedArea" || type == "stackedArea100" ? "area" : "line";
    // Only a boolean override decides here; a null or a number falls through to the document
    // default, unlike in data_label_visible_at.
    if (const auto v = as_bool(at(document, {bag, "dataLabels", "overrides", series, column, "visible"}))) return *v;
    return default_visible_for_series(at(document, {"annotations", "dataLabels", "visible"}), series);
}

// Goes from the row entry to the column entry, then the document flag, then the mekko flag, and
// shows the total when none applies. The two overrides decide by truthiness, so a stored null
// hides the label; the two wider flags count only as booleans.
bool total_label_visible_at(const Json& document, std::string_view column, std::optional<std::string_view> row) {
    if (row)
        if (const Json* v = at(document, {"annotations", "totals", "overrides", column, *row, "visible"}))
            return json_is_truthy(v);
    if (const Json* v = at(document, {"annotations", "totals", "overrides", column, "visible"})) return json_is_truthy(v);
    if (const auto v = as_bool(at(document, {"annotations", "totals", "visible"}))) return *v;
    if (chart_type_text(document) == "mekko")
        if (const auto v = as_bool(at(document, {"mekko", "showTotals"}))) return *v;
    return true;
}

bool series_draws_points(const Json& document, std::string_view series) {
    const std::optional<std::string_view> bag_key = line_or_area_type_key(document);
    if (!bag_key) return false;
    const Json* bag = json_child_by_segment(&document, *bag_key);
    if (!bag) return false;
    if (bag->is_object() && !bag->empty()) {
        if (const Json* overrides = json_child_by_segment(bag, "overrides")) {
            const Json* entry = json_child_by_segment(overrides, series);
            // A series entry that has "drawPoints" settles the question even when it is false;
            // without it the flag of the whole bag applies, and absence there means no points.
            if (entry && entry->is_object() && !entry->empty())
                if (const Json* draw = json_child_by_segment(entry, "drawPoints")) return json_is_truthy(draw);
        }
    }
    const Json* draw = json_child_by_segment(bag, "drawPoints");
    return draw && json_is_truthy(draw);
}

bool point_marker_visible_at(const Json& document, std::string_view series, std::string_view column) {
    const std::optional<std::string_view> bag = line_or_area_type_key(document);
    if (!bag) return false;
    if (const auto v = as_bool(at(document, {*bag, "pointMarker", "overrides", series, column, "visible"}))) return *v;
    return series_draws_points(document, series);
}

std::string axis_override_key(const Json* table, const LabelValue& value, std::optional<double> tick_step) {
    const double* number = std::get_if<double>(&value);
    if (!number || !tick_step) return json_number_or_null_text(value);
    // Static, so the reference passed on stays valid and stands in for a table that is null or not
    // an object.
    static const Json kNoKeys = Json::object();
    return chart::tick_override_key(*number, *tick_step, table && table->is_object() ? *table : kNoKeys);
}

bool axis_label_visible_at(const Json& document, std::string_view side, std::string_view index,
                           const LabelValue& value, std::optional<std::string_view> scale_kind,
                           std::optional<double> tick_step) {
    // Null and empty values are hidden before any override is read, so no entry can bring them
    // back.
    if (std::holds_alternative<std::monostate>(value)) return false;
    if (const auto* text = std::get_if<std::string>(&value); text && text->empty()) return false;
    const Json* overrides = at(document, {"axes", side, "labels", "overrides"});
    // This also covers a missing table, so the dereferences below are reached only with a value
    // present.
    if (!json_is_truthy(overrides)) return true;
    const std::string_view type = chart_type_text(document);
    // Left and right labels are keyed by value on every chart type. Bottom and top are keyed by
    // value only on a linear scale outside the mekko types, else by position; an unknown scale
    // kind means position.
    const bool by_value = side == "left" || side == "right" ||
                          (scale_kind == "linear" && type != "mekko" && type != "barMekko");
    const Json* by_value_table = at(*overrides, {"byValue"});
    const Json* entry = by_value ? json_child_by_segment(by_value_table, axis_override_key(by_value_table, value, tick_step))
                                 : at(*overrides, {"byIndex", index});
    const Json* visible = json_child_by_segment(entry, "visible");
    // An entry without "visible" leaves the label shown.
    return !visible || json_is_truthy(visible);
}

LabelValue json_number_from_text(std::optional<std::string_view> text) {
    if (!text) return std::monostate{};
    const double n = parse_number_text(*text);
    // NaN marks a text that did not read as a number, so that text is kept as it is.
    if (!std::isnan(n)) return n;
    return std::string(*text);
}

std::string json_number_or_null_text(const LabelValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return "null";
    if (const double* n = std::get_if<double>(&value)) return format_number_text(*n);
    return std::get<std::string>(value);
}

}  // namespace kg::addin
