/*
 * Turns a clicked bar segment, waterfall column or point-scaled category axis into the JSON
 * configs that toolbars wrap. The element's attributes are first parsed into column and series
 * keys; the keys then become path steps into the document, and what is found there is merged with
 * series-wide settings and fixed defaults. Values are read with null-tolerant lookups, so a
 * missing branch of the document ends in a default and not in an error. Nothing here writes to the
 * document or keeps state between calls.
 */
#include "src-pptx-com-addin/ui-model/menu/bar_segment_configs.h"

#include <array>
#include <string>

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"

namespace kg::addin::menu {
namespace {

// Takes a null or non-object parent and answers null, so calls can be nested without checks
// between them, as the axis lookup in `category_alignment_control` does.
const Json* segment_config_member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

// Walks one step at a time and gives up at the first missing one. The steps come as separate
// texts, so keys worked out at run time can be mixed with fixed names. The result points into
// `document` and is valid only while that is alive and unchanged.
const Json* segment_config_path(const Json& document, std::initializer_list<std::string_view> steps) {
    const Json* at = &document;
    for (const std::string_view step : steps) {
        at = json_child_by_segment(at, step);
        if (at == nullptr) return nullptr;
    }
    return at;
}

// A segment key of the clicked element: an index (0 when the attribute is
// missing), the total series, or none.
ColumnKey segment_config_key(const AttributeMap& attributes, std::string_view name, bool total_allowed) {
    const auto it = attributes.find(std::string(name));
    if (it == attributes.end()) return ColumnKey{ColumnKey::Tag::Index, 0};
    // The total is accepted for series only: the column lookup passes false, so a column key never
    // gets the Total tag.
    if (total_allowed && it->second == "total") return ColumnKey{ColumnKey::Tag::Total, 0};
    if (const auto v = parse_int_text(it->second)) return ColumnKey{ColumnKey::Tag::Index, *v};
    return ColumnKey{};
}

// The form the toolbar reply carries: a number, the text "total", or null for a key that could not
// be parsed.
Json segment_config_key_json(const ColumnKey& key) {
    switch (key.tag) {
    case ColumnKey::Tag::Index:
        return key.index;
    case ColumnKey::Tag::Total:
        return "total";
    case ColumnKey::Tag::None:
        break;
    }
    return nullptr;
}

// The step text of a key plus one ("total1" for the total series).
std::string segment_config_key_plus_one(const ColumnKey& key) {
    // The cell colours are addressed one past the series and column index in both directions.
    // Series 0 and column 2 read `seriesDataColors.1.3`.
    switch (key.tag) {
    case ColumnKey::Tag::Index:
        return std::to_string(key.index + 1);
    case ColumnKey::Tag::Total:
        return "total1";
    case ColumnKey::Tag::None:
        break;
    }
    // A key without an index gives a step that is no number, so it names no row or cell and the
    // caller goes on to its default colour.
    return "NaN";
}

}  // namespace

// `start_bar` counts only together with `is_total`; a column with the start flag alone is still a
// contribution.
std::string_view waterfall_column_toggle_state(const Json& document, std::int64_t column) {
    const WaterfallColumnFlags flags = waterfall_column_flags(document, column);
    if (!flags.is_total) return "contribution";
    return flags.start_bar ? "start" : "total";
}

// Unlike the segment keys of the fill toolbar, a missing attribute gives no config here instead of
// column 0, so an element without a column never shows the first column's type.
std::optional<Json> waterfall_column_control(const Json& document, const AttributeMap& attributes,
                                             std::string_view attribute) {
    const auto it = attributes.find(std::string(attribute));
    if (it == attributes.end()) return std::nullopt;
    const auto column = parse_int_text(it->second);
    if (!column) return std::nullopt;
    const WaterfallColumnFlags flags = waterfall_column_flags(document, *column);
    const std::string_view type = waterfall_column_toggle_state(document, *column);
    Json options = Json::array();
    for (const auto& [value, tooltip] : std::array<std::pair<const char*, const char*>, 3>{
             {{"start", "Start"}, {"contribution", "Contribution"}, {"total", "Total"}}})
        options.push_back(Json{{"value", value}, {"icon", "svg"}, {"tooltip", tooltip}});
    // The type toggle is disabled for column 0, and the display toggle for columns that are no
    // total. Both stay in the config with their current value, so the toolbar can show them
    // greyed.
    Json controls = json_object_with_key_order(
        {{"columnType", Json{{"type", "segmentedToggle"},
                             {"label", "Column Type"},
                             {"options", std::move(options)},
                             {"currentValue", type},
                             {"disabled", *column == 0}}},
         {"showSegments", Json{{"type", "segmentedToggle"},
                               {"label", "Total Display"},
                               {"currentValue", flags.show_segments},
                               {"visible", true},
                               {"disabled", !flags.is_total}}}});
    return Json{{"columnIndex", *column},
                {"currentType", type},
                {"isFirstColumn", *column == 0},
                {"showSegments", flags.show_segments},
                {"controls", std::move(controls)}};
}

// Works in a fixed order: keys, the segment's own settings, the series-wide colour, the colour to
// show, then the stroke. The fill shown and the spreadsheet flag are worked out separately,
// because the first needs a drawable colour and the second the stored marker.
Json series_color_toolbar(const MenuContext& context, const AttributeMap& attributes, std::string_view chart_type) {
    const Json& document = context.document;
    const ColumnKey series = segment_config_key(attributes, "data-series-index", true);
    const ColumnKey column = segment_config_key(attributes, "data-column-index", false);
    const std::string series_text = column_key_text(series);
    const std::string column_text = column_key_text(column);
    const bool waterfall = chart_type == "waterfall";
    // Mekko types count as bar family for the stroke controls but keep their overrides under their
    // own chart type, hence the separate flag.
    const bool mekko = chart_type == "mekko" || chart_type == "barMekko";
    bool bar_family = mekko;
    for (const std::string_view t : {"bar", "column", "stackedBar", "clusteredBar", "stackedBar100", "combo"})
        bar_family = bar_family || chart_type == t;
    const bool total = series.tag == ColumnKey::Tag::Total;

    // The segment's own settings; outside Mekko and waterfall charts the
    // total series has none.
    const std::string stroke_series = total && !waterfall && !mekko ? std::string("NaN") : series_text;
    // The nesting order differs by layout. For series 1 and column 2 a waterfall reads
    // `waterfall.overrides.2.1` and a Mekko the same order under its type, while the others read
    // `bar.series.1.overrides.2`. Swapping the keys would return another segment's settings.
    const Json* own = nullptr;
    if (waterfall)
        own = segment_config_path(document, {"waterfall", "overrides", column_text, series_text});
    else if (mekko)
        own = segment_config_path(document, {chart_type, "overrides", column_text, series_text});
    else
        own = segment_config_path(document, {"bar", "series", stroke_series, "overrides", column_text});

    // A waterfall's total series has one colour of its own for the whole chart; other series take
    // theirs from the legend colours, by series key.
    const Json* base_setting = waterfall && total ? segment_config_path(document, {"waterfall", "totalBarColor"})
                                                  : segment_config_path(document, {"legend", "colors", series_text});
    // An empty or otherwise falsy setting counts as unset. The last resort is grey for a waterfall
    // total and blue for the rest.
    const Json base = json_is_truthy(base_setting) ? *base_setting : Json(waterfall && total ? "#808080" : "#4a90e2");
    const Json* own_colour = segment_config_member(own, "color");
    Json colour = json_is_truthy(own_colour) ? *own_colour : base;
    // "spreadsheet" is a marker and no colour: it sends the lookup to the cell behind this
    // segment, and an empty cell falls back to blue. The marker may come from the segment or from
    // the series.
    if (colour == Json("spreadsheet")) {
        const Json* cell = segment_config_path(
            document, {"seriesDataColors", segment_config_key_plus_one(series), segment_config_key_plus_one(column)});
        colour = json_is_truthy(cell) ? *cell : Json("#4a90e2");
    }
    // Only text starting with "#" or "rgb" goes to the colour picker. Anything else, such as the
    // name "red" or a non-string value, is shown as grey.
    const bool colour_text = colour.is_string() && (colour.get_ref<const std::string&>().starts_with("#") ||
                                                    colour.get_ref<const std::string&>().starts_with("rgb"));
    const Json fill = colour_text ? colour : Json("#808080");

    // One non-null cell anywhere in the grid is enough, whether or not it belongs to the clicked
    // segment: the flag is about the chart's data as a whole.
    bool has_spreadsheet = false;
    if (const Json* cells = segment_config_member(&document, "seriesDataColors"); cells != nullptr && cells->is_array())
        for (const Json& row : *cells)
            if (row.is_array())
                for (const Json& c : row) has_spreadsheet = has_spreadsheet || !c.is_null();
    const Json* in_force_own =
        waterfall ? own_colour : segment_config_path(document, {"bar", "series", series_text, "overrides", column_text, "color"});
    const Json* in_force = json_is_truthy(in_force_own) ? in_force_own : base_setting;
    // Compares the stored setting and not `colour`, which no longer holds the marker once the cell
    // colour has replaced it.
    const bool spreadsheet_active = in_force != nullptr && *in_force == Json("spreadsheet");

    const std::string prefix = waterfall ? "waterfall" : "bar";
    const std::string array_key = total && !waterfall ? std::string("NaN") : series_text;
    // Each stroke property is looked up with the segment's own settings, the name of a per-series
    // array under `prefix`, and a default. Mekko charts use the "bar" prefix here although their
    // overrides lie elsewhere.
    const auto stroke_value = [&](std::string_view member, std::string_view array, Json fallback) {
        return series_style_value(own, document, prefix, array_key, member, array, std::move(fallback));
    };
    const Json stroke = stroke_value("stroke", "seriesStrokes", "#ffffff");
    const Json width = stroke_value("strokeWidth", "seriesStrokeWidths", 0.5);
    const Json dash = stroke_value("strokeDashArray", "seriesStrokeDashArrays", "");

    std::vector<std::pair<std::string, Json>> controls{
        {"fillColor", Json{{"type", "colorPicker"},
                           {"label", "Fill"},
                           {"hasSpreadsheetColors", has_spreadsheet},
                           {"isSpreadsheetColorsActive", spreadsheet_active}}},
        {"resetColor", Json{{"type", "button"}, {"label", "Reset"}, {"icon", "svg"}}}};
    // Charts outside the bar family and waterfall get only the fill and its reset. The stroke
    // values are still part of the reply for them.
    if (bar_family || waterfall) {
        controls.emplace_back("strokeColor", Json{{"type", "colorPicker"}, {"label", "Stroke"}});
        controls.emplace_back("resetStroke", Json{{"type", "button"}, {"label", "Reset"}, {"icon", "svg"}});
        controls.emplace_back("strokeStyle", Json{{"type", "dropdown"},
                                                  {"label", "Stroke Style"},
                                                  {"options", dash_presets()},
                                                  {"isObjectOptions", true},
                                                  {"currentValue", stroke_style_current_value(width, &dash)}});
    }
    // Computed once because the keys appear twice in the reply, at the top level and inside
    // `identity`, and the two must agree.
    const Json series_json = segment_config_key_json(series), column_json = segment_config_key_json(column);
    return Json{{"fillColor", fill},
                {"strokeColor", stroke},
                {"strokeWidth", width},
                {"seriesIndex", series_json},
                {"columnIndex", column_json},
                {"chartType", chart_type},
                {"isWaterfall", waterfall},
                {"isBarChart", bar_family},
                {"chartTypeKey", waterfall ? "waterfall" : "bar"},
                {"identity", Json{{"type", "bar"}, {"seriesIndex", series_json}, {"columnIndex", column_json}}},
                {"controls", json_object_with_key_order(std::move(controls))}};
}

// Gives none unless the menu facts say the category scale is exactly "point"; an unknown scale
// counts as not point.
std::optional<Json> category_alignment_control(const MenuContext& context) {
    if (context.state.category_scale != std::optional<std::string>("point")) return std::nullopt;
    // These values stand when no side carries the "domain" axis, so the control still appears,
    // with the identity `categoryAlignment-bottom`.
    std::string side = "bottom", current = "edge";
    // The first side in this order whose id is "domain" wins, and later ones are not looked at.
    for (const std::string_view s : {"left", "right", "bottom", "top"}) {
        const Json* axis = segment_config_member(segment_config_member(&context.document, "axes"), s);
        const Json* id = segment_config_member(axis, "id");
        if (id == nullptr || *id != Json("domain")) continue;
        side = s;
        const Json* alignment = segment_config_member(axis, "categoryAlignment");
        // Only the exact text "center" selects the centre; a missing or unknown value reads as
        // "edge".
        current = alignment != nullptr && *alignment == Json("center") ? "center" : "edge";
        break;
    }
    return Json{{"type", "categoryAlignment"},
                {"label", "Category Position"},
                {"config", Json{{"currentValue", current},
                                {"controls", json_object_with_key_order({{"categoryAlignment", Json::object()}})},
                                {"identity", "categoryAlignment-" + side}}}};
}

}  // namespace kg::addin::menu
