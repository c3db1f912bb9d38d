/*
 * Builds JSON descriptions and menu items for segments and columns of bar-family, Mekko and
 * waterfall charts; the document is read and never changed here. Clicked-element attributes are
 * parsed into LabelKey or integer values, these become paths into the document, and the settings
 * found there are returned as control configurations. The waterfall parts share one reading of a
 * column, waterfall_column_flags, so toggle, type control and anchors agree on what a total is.
 * The item builders express an edit as data: value holds the write, action names the kind and the
 * columns it applies to.
 */
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"

#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"
#include "src-pptx-com-addin/ui-model/menu/arrow_actions.h"
#include "src-pptx-com-addin/ui-model/menu/bar_layout_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_parts.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {
namespace {

// Follows the steps one by one from a starting node. There is no early exit, so the result of a
// failed step, null included, is handed to the next lookup, and callers must test the final
// pointer before reading it.
const Json* st_walk(const Json* at, std::initializer_list<std::string_view> steps) {
    for (const std::string_view step : steps) at = json_child_by_segment(at, step);
    return at;
}

// The view returned points into the map's own string, so it is valid only while the attribute map
// lives and is unchanged.
std::optional<std::string_view> st_attribute(const AttributeMap& attributes, std::string_view name) {
    const auto it = attributes.find(std::string(name));
    return it != attributes.end() ? std::optional<std::string_view>(it->second) : std::nullopt;
}

// A segment key: "total" (series only), the integer text, "not a number";
// index 0 when the attribute is missing.
LabelKey st_key(const AttributeMap& attributes, std::string_view name, bool total_allowed) {
    const auto text = st_attribute(attributes, name);
    if (!text) return LabelKey{};
    // Tested before the integer parse. Where totals are not allowed, as for columns, the text
    // "total" fails the parse below and becomes not_a_number.
    if (total_allowed && *text == "total") return LabelKey{LabelKey::Kind::total, 0};
    if (auto n = parse_int_text(text)) return LabelKey{LabelKey::Kind::index, *n};
    return LabelKey{LabelKey::Kind::not_a_number, 0};
}

// The JSON form of a key for the returned configuration: "total", null for an unreadable index,
// else the number itself. Document paths use column_key_text instead.
Json st_key_json(const LabelKey& key) {
    if (key.kind == LabelKey::Kind::total) return "total";
    if (key.kind == LabelKey::Kind::not_a_number) return nullptr;
    return key.index;
}

// An exact, case-sensitive match. Both Mekko types belong to the family and "waterfall" does not,
// which is why callers test for waterfalls separately.
bool st_is_bar_family(std::string_view type) {
    for (const std::string_view t : {"bar", "column", "stackedBar", "clusteredBar", "stackedBar100", "combo", "mekko",
                                     "barMekko"})
        if (type == t) return true;
    return false;
}

// The per-segment override of a bar-family or Mekko chart.
bool st_colour_text(const Json& value) {
    // get_ref throws on a value of another type, so the type test has to come first.
    if (!value.is_string()) return false;
    const std::string& t = value.get_ref<const std::string&>();
    return t.starts_with("#") || t.starts_with("rgb");
}

// True as soon as one cell of one row is not null: [[null], [null, "#ff0000"]] gives true, while
// [[null], []] gives false. Rows that are not arrays are passed over.
bool st_has_spreadsheet_colours(const Json& document) {
    const Json* colours = json_child_by_segment(&document, "seriesDataColors");
    if (colours == nullptr || !colours->is_array()) return false;
    for (const Json& row : *colours)
        if (row.is_array())
            for (const Json& cell : row)
                if (!cell.is_null()) return true;
    return false;
}

// Reduces a data cell to a number that can be summed: 12 and " 12 " both give 12, while null,
// booleans and unparsable text give 0. NaN has to become 0 because waterfall_column_levels carries
// its sum from column to column, and one NaN would spoil the levels after it.
double st_cell_value(const Json& cell) {
    if (cell.is_number()) {
        const double v = cell.get<double>();
        return std::isnan(v) ? 0 : v;
    }
    if (cell.is_string()) {
        const double v = parse_number_text(trim_unicode_space(cell.get_ref<const std::string&>()));
        return std::isnan(v) ? 0 : v;
    }
    return 0;
}

}  // namespace

// Resolves the fill in layers: the segment's own colour, then the series or total-bar setting,
// then a fixed default. A result of "spreadsheet" is replaced by the cell's colour, and only then
// is the text checked for a form the picker is given. The strokes are read separately, because
// their series key can differ from the one used for the fill.
Json series_color_toolbar(const Json& document, const AttributeMap& attributes, std::string_view chart_type) {
    const LabelKey series = st_key(attributes, "data-series-index", true);
    const LabelKey column = st_key(attributes, "data-column-index", false);
    const std::string s = column_key_text(series), c = column_key_text(column);
    const bool waterfall = chart_type == "waterfall";
    const bool bar_family = st_is_bar_family(chart_type);
    const bool total = series.kind == LabelKey::Kind::total;

    // Waterfall overrides are stored by column first and series second, the reverse of the
    // "bar.series.<s>.overrides.<c>" path read further down. Swapping c and s here would read
    // another segment's settings.
    const Json* own = waterfall ? st_walk(&document, {"waterfall", "overrides", c, s})
                                : segment_override_value(document, chart_type, series, column);
    // In a waterfall the total bar has one colour of its own and ignores "legend.colors"; a total
    // in another chart type is looked up there under its key text.
    const Json* base_setting = waterfall && total ? st_walk(&document, {"waterfall", "totalBarColor"})
                                                  : st_walk(&document, {"legend", "colors", s});
    // Defaults are grey for a waterfall total and blue for the rest. The segment's own colour is
    // applied afterwards, so it wins over both the setting and the default.
    Json colour = json_is_truthy(base_setting) ? *base_setting : Json(waterfall && total ? "#808080" : "#4a90e2");
    if (const Json* own_colour = json_child_by_segment(own, "color"); json_is_truthy(own_colour)) colour = *own_colour;
    // The word "spreadsheet" is a reference and not a colour. Rows and columns of seriesDataColors
    // are addressed one higher than the segment's indices, so series 0, column 2 reads row "1",
    // column "3". Without a usable cell the blue default is taken.
    if (colour == "spreadsheet") {
        const std::string row = total ? "total1"
                                      : series.kind == LabelKey::Kind::index ? std::to_string(series.index + 1) : "NaN";
        const std::string col = column.kind == LabelKey::Kind::index ? std::to_string(column.index + 1) : "NaN";
        const Json* cell = st_walk(&document, {"seriesDataColors", row, col});
        colour = json_is_truthy(cell) ? *cell : Json("#4a90e2");
    }
    // Only text starting with "#" or "rgb" is passed on. A named colour such as "red", or a value
    // that is not text, is shown as grey.
    const Json fill = st_colour_text(colour) ? colour : Json("#808080");

    // The colour setting in force, for the spreadsheet flag.
    const Json* setting = waterfall ? st_walk(&document, {"waterfall", "overrides", c, s, "color"})
                                    : st_walk(&document, {"bar", "series", s, "overrides", c, "color"});
    // The flag looks at the stored setting and not at colour, which no longer says "spreadsheet"
    // once the cell has been resolved. The segment's setting decides if there is one, else the
    // series or total-bar setting does.
    if (!json_is_truthy(setting)) setting = base_setting;
    const bool spreadsheet_active = setting != nullptr && *setting == "spreadsheet";

    // Strokes: outside waterfalls and Mekkos the total series has no key.
    const LabelKey stroke_key = total && !waterfall ? LabelKey{LabelKey::Kind::not_a_number, 0} : series;
    const std::string stroke_series = column_key_text(stroke_key);
    const bool mekko = chart_type == "mekko" || chart_type == "barMekko";
    // Mekkos look up the segment's own strokes under the unchanged series key, so a clicked total
    // still finds its override, while stroke_series below keeps the replaced key for them too.
    const Json* stroke_own = waterfall ? own : segment_override_value(document, chart_type, mekko ? series : stroke_key, column);
    const std::string_view prefix = waterfall ? "waterfall" : "bar";
    // Stroke, width and dash are all read with the same own override, prefix and series text, so
    // the three values describe one and the same segment.
    const Json stroke = series_style_value(stroke_own, document, prefix, stroke_series, "stroke", "seriesStrokes", "#ffffff");
    const Json width =
        series_style_value(stroke_own, document, prefix, stroke_series, "strokeWidth", "seriesStrokeWidths", 0.5);
    const Json dash =
        series_style_value(stroke_own, document, prefix, stroke_series, "strokeDashArray", "seriesStrokeDashArrays", "");

    // Collected as a list of pairs so that the stroke controls can be appended on condition and
    // the order survives into json_object_with_key_order.
    std::vector<std::pair<std::string, Json>> controls{
        {"fillColor", Json{{"type", "colorPicker"},
                           {"label", "Fill"},
                           {"hasSpreadsheetColors", st_has_spreadsheet_colours(document)},
                           {"isSpreadsheetColorsActive", spreadsheet_active}}},
        {"resetColor", Json{{"type", "button"}, {"label", "Reset"}, {"icon", "svg"}}}};
    if (bar_family || waterfall) {
        controls.emplace_back("strokeColor", Json{{"type", "colorPicker"}, {"label", "Stroke"}});
        controls.emplace_back("resetStroke", Json{{"type", "button"}, {"label", "Reset"}, {"icon", "svg"}});
        // The current choice is worked out from width and dash together, so both must have been
        // resolved before this point.
        controls.emplace_back("strokeStyle", Json{{"type", "dropdown"},
                                                  {"label", "Stroke Style"},
                                                  {"options", dash_presets()},
                                                  {"isObjectOptions", true},
                                                  {"currentValue", stroke_style_current_value(width, &dash)}});
    }
    const Json series_json = st_key_json(series), column_json = st_key_json(column);
    // The key pair appears twice, at the top level and inside identity, from the same two values;
    // a change to one place has to be made in the other as well.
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

// The total flag is tested first: a start flag alone still gives "contribution", and "start" needs
// both flags.
std::string_view waterfall_column_toggle_state(const Json& document, std::int64_t column) {
    const WaterfallColumnFlags flags = waterfall_column_flags(document, column);
    if (!flags.is_total) return "contribution";
    return flags.start_bar ? "start" : "total";
}

std::optional<Json> waterfall_column_control(const Json& document, const AttributeMap& attributes,
                                             std::string_view attribute_name) {
    const auto text = st_attribute(attributes, attribute_name);
    const auto index = text ? parse_int_text(text) : std::nullopt;
    // Stops before any flags are read, so a click on an element without a readable column number
    // yields no control at all instead of one for column 0.
    if (!index) return std::nullopt;
    const WaterfallColumnFlags flags = waterfall_column_flags(document, *index);
    const std::string_view type = waterfall_column_toggle_state(document, *index);
    Json options = Json::array({Json{{"value", "start"}, {"icon", "svg"}, {"tooltip", "Start"}},
                                Json{{"value", "contribution"}, {"icon", "svg"}, {"tooltip", "Contribution"}},
                                Json{{"value", "total"}, {"icon", "svg"}, {"tooltip", "Total"}}});
    // Column 0 shows its type but cannot change it. The segment display is disabled for
    // contributions, since only a column flagged as a total can switch between solid and
    // segmented.
    Json controls = json_object_with_key_order(
        {{"columnType", Json{{"type", "segmentedToggle"},
                             {"label", "Column Type"},
                             {"options", std::move(options)},
                             {"currentValue", type},
                             {"disabled", *index == 0}}},
         {"showSegments", Json{{"type", "segmentedToggle"},
                               {"label", "Total Display"},
                               {"currentValue", flags.show_segments},
                               {"visible", true},
                               {"disabled", !flags.is_total}}}});
    return Json{{"columnIndex", *index},
                {"currentType", type},
                {"isFirstColumn", *index == 0},
                {"showSegments", flags.show_segments},
                {"controls", std::move(controls)}};
}

// Walks the columns from left to right carrying one level. With rows [10, 5, 4] and [2, 3, 1],
// column 1 a total and column 2 a start bar, column 0 gives 12, column 1 keeps 12 and column 2
// restarts at 0 and gives 5.
std::vector<double> waterfall_column_levels(const Json& columns, const std::vector<std::vector<Json>>& series,
                                            std::size_t count) {
    std::vector<double> levels;
    double level = 0;
    for (std::size_t c = 0; c < count; ++c) {
        const Json* entry = columns.is_object() ? json_child_by_segment(&columns, std::to_string(c)) : nullptr;
        bool add = true;
        // Column 0 starts from 0 and adds its cells whatever its flags say, so a total flag there
        // does not suppress its sum. For later columns startBar is tested before isTotal, so a
        // column with both restarts.
        if (c == 0) {
            level = 0;
        } else if (json_is_truthy(json_child_by_segment(entry, "startBar"))) {
            level = 0;
        } else if (json_is_truthy(json_child_by_segment(entry, "isTotal"))) {
            add = false;
        }
        // Rows shorter than count simply add nothing for the columns they lack, and the level list
        // still gets one entry per column.
        if (add)
            for (const std::vector<Json>& row : series)
                if (c < row.size()) level += st_cell_value(row[c]);
        levels.push_back(level);
    }
    return levels;
}

std::vector<ModuleItem> column_type_items(const std::vector<ColumnTypeOption>& options, std::string_view current,
                                          bool disabled, const std::vector<std::int64_t>& columns) {
    std::vector<ModuleItem> out;
    for (const ColumnTypeOption& o : options) {
        ModuleItem item;
        item.id = "waterfallColumn.type." + o.value;
        item.label = o.label;
        item.action_id = "waterfallColumn.type";
        item.checked = o.value == current;
        if (!item.checked && !disabled) item.value = ItemWrite{"waterfall.columns", Json(o.value)};
        // Set on each item, also where value was left empty. The missing value, not a missing
        // action, marks an item that has nothing to write.
        item.action = ItemAction{ItemActionKind::waterfall_column_type, 0, columns};
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<ModuleItem> column_display_items(const std::vector<ColumnDisplayOption>& options, bool current,
                                             bool disabled, const std::vector<std::int64_t>& columns) {
    std::vector<ModuleItem> out;
    for (const ColumnDisplayOption& o : options) {
        ModuleItem item;
        item.id = "waterfallColumn.display." + o.key;
        item.label = o.label;
        item.action_id = "waterfallColumn.display";
        item.checked = o.show_segments == current;
        // Writes the boolean flag and not the option's key, which serves only to form the id.
        if (!item.checked && !disabled) item.value = ItemWrite{"waterfall.columns", Json(o.show_segments)};
        item.action = ItemAction{ItemActionKind::waterfall_column_display, 0, columns};
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<ModuleItem> column_row_type_items(std::string_view prefix, std::int64_t column, std::string_view current) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kRowTypes{
        {{"start", "Start"}, {"contribution", "Contribution"}, {"total", "Total"}}};
    std::vector<ModuleItem> out;
    // The group text serves as the action id and as the stem of the item ids, so each column is a
    // separate group: prefix "p" and column 2 give "p.2.type" and "p.2.type.start".
    const std::string group = std::string(prefix) + "." + std::to_string(column) + ".type";
    for (const auto& [value, label] : kRowTypes) {
        ModuleItem item;
        item.id = group + "." + std::string(value);
        item.label = label;
        item.action_id = group;
        item.checked = value == current;
        // The first column's items still show which type is checked, but carry no write.
        if (!item.checked && column != 0) item.value = ItemWrite{"waterfall.columns", Json(value)};
        item.action = ItemAction{ItemActionKind::waterfall_column_type, 0, {column}};
        out.push_back(std::move(item));
    }
    return out;
}

std::array<Json, 2> anchor_point_selectors(const MenuContext& context, const Json& series, std::uint32_t first,
                                           std::uint32_t second) {
    std::array<Json, 2> out;
    const std::array<std::uint32_t, 2> columns{first, second};
    for (std::size_t k = 0; k < 2; ++k) {
        const WaterfallColumnFlags flags = waterfall_column_flags(context.document, columns[k]);
        Json s;
        // With series 1, a contribution or a segmented total keeps 1, while a solid total gives
        // "total". A series that is not a number is never turned into an index: it ends as "total"
        // or stays null.
        if (series.is_number()) s = flags.is_total && !flags.show_segments ? Json("total") : series;
        else if (flags.is_total || series == "total") s = "total";
        // The kind depends on the series chosen for this column, so the two anchors can differ. It
        // must be computed before s is moved into the selector.
        const std::string kind = hit_label_anchor_kind(context, s);
        out[k] = element_selector_json(columns[k], std::move(s), kind);
    }
    return out;
}

std::vector<Json> element_anchor_selectors(const MenuContext& context, const std::vector<ElementSelector>& items) {
    std::vector<Json> out;
    for (const ElementSelector& item : items) {
        // The default is filled in first because the anchor kind is derived from the final series,
        // and the series is moved away only after that.
        Json series = series_index_or_default(context, item.series_index);
        const std::string kind = hit_label_anchor_kind(context, series);
        out.push_back(element_selector_json(item.column_index, std::move(series), kind));
    }
    return out;
}

}  // namespace kg::addin::menu
