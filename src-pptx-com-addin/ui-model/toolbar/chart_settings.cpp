/*
 * Builds the chart-wide settings section: chart type, a grid of series, a grid of column types,
 * quick styles and a button for the data sheet. The module's key order decides which of these
 * appear, and the document supplies the current values. On and off buttons store the opposite of
 * the current state as the value to write, so the items are valid only for the document they were
 * built from. Series are addressed by a zero-based index, which lies one row further down in the
 * sheet data because row 0 is the header.
 */
#include "src-pptx-com-addin/ui-model/toolbar/chart_settings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/chart_writes/combo_series.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/chart_writes/quick_styles.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/settings_option_lists.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_lists.h"
#include "src-pptx-com-addin/ui-model/toolbar/text_style_control.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"

namespace kg::addin::toolbar {
namespace {

// The families offered for every chart; quick_style_item puts the chart's own family in front when
// it is not among them.
constexpr std::array<std::string_view, 8> kFontFamilies{"Arial",    "Calibri", "Cambria",         "Georgia",
                                                        "Segoe UI", "Tahoma",  "Times New Roman", "Verdana"};

// The fallback replaces an absent value or one that is not a text; an empty text is returned as it
// is.
std::string settings_text(const Json* value, std::string_view fallback = {}) {
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

std::string settings_chart_type(const Json& document) { return settings_text(module_member(document, "chartType")); }

// The index is the series index for the actions of a series row and stays 0 for the others.
ItemAction action_of(ItemActionForm form, std::int64_t index = 0) {
    ItemAction action;
    action.form = form;
    action.index = index;
    return action;
}

std::optional<std::size_t> first_equal_ignoring_case(const std::vector<std::string>& texts, std::string_view wanted) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (ascii_iequals(texts[i], wanted)) return i;
    return std::nullopt;
}

// The waterfall's total row of the series table.
ItemSection waterfall_total_row(const Json& document, const std::vector<std::string>& swatches,
                                std::string_view item_id) {
    // An absent, empty or non-text label falls back to "Total", so the row always has a caption.
    const Json* stored = get_path_value(document, "waterfall.totalLegendLabel");
    const std::string label = stored != nullptr && stored->is_string() && !stored->get_ref<const std::string&>().empty()
                                  ? stored->get<std::string>()
                                  : "Total";
    const Json* legend = get_path_value(document, "legend.itemVisibility.total");
    // Only a stored false hides the entry; an absent setting means visible. The button writes the
    // value of hidden, the opposite of the visibility: a visible entry has hidden false, and false
    // is what hides it.
    const bool hidden = legend != nullptr && *legend == Json(false);
    ItemSection row{label, {}};
    const std::string id(item_id);
    row.items.push_back(make_toolbar_item(id + ".total.label", label, TextValue{"waterfall.totalLegendLabel", label}));
    row.items.push_back(make_toolbar_item(id + ".legend.total", "Legend", FixedValue{"legend.itemVisibility.total", Json(hidden)},
                                  {}, !hidden));

    std::string colour = settings_text(get_path_value(document, "waterfall.totalBarColor"), "#808080");
    // This value is not a colour but refers to the cell colours. The first text in entry 1 of
    // seriesDataColors, skipping position 0, is used, and "#4a90e2" remains when there is none.
    if (colour == "spreadsheet") {
        colour = "#4a90e2";
        const Json* colours = get_path_value(document, "seriesDataColors.1");
        if (colours != nullptr && colours->is_array())
            for (std::size_t i = 1; i < colours->size(); ++i)
                if ((*colours)[i].is_string()) {
                    colour = (*colours)[i].get<std::string>();
                    break;
                }
    }
    std::vector<ToolbarOption> options = options_from_texts(swatches);
    std::optional<std::size_t> current = first_equal_ignoring_case(swatches, colour);
    const auto [found, at] = add_current_colour_option(options, current.has_value(), current, colour);
    ItemValue value = EmptyValue{};
    // Without options the item keeps an empty value instead of an empty list.
    if (!options.empty()) value = ListValue{found ? at : std::nullopt, "waterfall.totalBarColor", std::move(options)};
    row.items.push_back(make_toolbar_item(id + ".total.colour", "Total fill ▾", std::move(value)));
    return row;
}

// Needs context.document to be set, as it is dereferenced without a test.
ToolbarItem manage_series_item(const ToolbarViewContext& context) {
    const Json& document = *context.document;
    const std::string type = settings_chart_type(document);
    const bool bar_mekko = type == "barMekko";
    // The same facts choose the columns here and the cells in series_row, so that a row has type
    // or axis buttons exactly when the grid has the column for them.
    const SeriesRowFacts facts{chart_allows_series_types(document), chart_has_line_series(document)};

    GridValue grid;
    grid.columns = {{"Series", kCaptionColumn}, {"Visible", kToggleColumn}};
    // The type and axis columns hold one button per option.
    if (facts.offers_type) grid.columns.emplace_back("Type", kSegmentColumn);
    // The column order has to follow the order in which series_row adds its items: visible, type,
    // axis, legend, fill.
    if (facts.offers_axis) grid.columns.emplace_back("Axis", kSegmentColumn);
    grid.columns.emplace_back("Legend", kToggleColumn);
    grid.columns.emplace_back("Fill", kToggleColumn);
    const std::string id = "generalChart.seriesVisibility";
    if (type == "waterfall") grid.rows.push_back(waterfall_total_row(document, context.swatch_colors, id));
    // A Bar Mekko chart lists its series from index 1, leaving out series 0. The count is passed
    // unchanged.
    for (ItemSection& row : quick_style_series_rows(document, context.swatch_colors, id, bar_mekko ? 1 : 0,
                                                    context.series_count, facts))
        grid.rows.push_back(std::move(row));
    return make_toolbar_item(id, "Manage Series", std::move(grid));
}

ToolbarItem column_types_item(const Json& document) {
    const std::string id = "generalChart.columnProperties";
    std::vector<std::string> cells;
    const Json* header = get_path_value(document, "seriesData.0");
    // Position 0 of the header row is not a data column, so cells[0] holds the text of column 1.
    if (header != nullptr && header->is_array())
        for (std::size_t i = 1; i < header->size(); ++i) cells.push_back(json_value_to_text((*header)[i]));
    std::vector<ItemSection> rows = column_type_rows(cells, document, id);
    // With no rows the item is still listed, but without a grid to open.
    if (rows.empty()) return make_toolbar_item(id, "Column types", EmptyValue{});
    GridValue grid;
    // One button per option: three types, then the two displays.
    grid.columns = {{"Column", kCaptionColumn}, {"Type", kSegmentColumn}, {"Segments", kSegmentColumn}};
    grid.rows = std::move(rows);
    return make_toolbar_item(id, "Column types", std::move(grid));
}

ToolbarItem quick_style_item(const Json& document) {
    const std::string prefix = "generalChart.quickStyle";
    const ItemAction font = action_of(ItemActionForm::QuickStyleFont);
    GridValue grid;
    grid.note = "Quick style";

    ItemSection size{"Text size", {}};
    size.items.push_back(font_size_step_item(document, prefix, -1, "Smaller"));
    size.items.push_back(font_size_step_item(document, prefix, 1, "Larger"));

    const std::string family = quick_style_current_value(document, "fontFamily").value_or("Arial");
    std::vector<std::string> families;
    // Putting an unlisted family in front means the search below always finds it, so family_at is
    // a valid index. An unlisted family gets index 0 and the list has nine entries; "Calibri" gets
    // index 1 of eight.
    if (std::find(kFontFamilies.begin(), kFontFamilies.end(), family) == kFontFamilies.end()) families.push_back(family);
    for (const std::string_view f : kFontFamilies) families.emplace_back(f);
    const auto family_at = std::size_t(std::find(families.begin(), families.end(), family) - families.begin());
    ItemSection font_row{"Font", {}};
    font_row.items.push_back(make_toolbar_item(prefix + ".fontFamily", family + " ▾",
                                       ListValue{family_at, "quickStyle.fontFamily", options_from_texts(families)}, font));

    const std::optional<std::string> colour = quick_style_current_value(document, "fontColor");
    std::optional<std::size_t> matched;
    // The length test admits only the "#RRGGBB" form. The first preset that matches, ignoring
    // case, ends the loop.
    for (std::size_t i = 0; i < kTextColours.size() && !matched; ++i)
        if (colour && colour->size() == 7 && ascii_iequals(*colour, kTextColours[i].second)) matched = i;
    ItemSection colour_row{"Text colour", {}};
    std::vector<ToolbarOption> colour_options;
    for (const ModuleItem& preset : menu::font_color_preset_options(
             prefix, 0, matched ? std::optional<std::int64_t>(std::int64_t(*matched)) : std::nullopt))
        colour_row.items.push_back(toolbar_item_of(preset));
    for (const auto& [label, value] : kTextColours) colour_options.push_back({std::string(label), Json(value)});
    // The list repeats the preset colours, and the chart's own colour is handed over as well so
    // that it can be shown as current. A chart without one colour for its text passes an empty
    // text.
    const auto [found, at] = add_current_colour_option(colour_options, matched.has_value(), matched, colour.value_or(""));
    // The label shrinks to "+" when one of the preset buttons already stands for the current
    // colour.
    colour_row.items.push_back(make_toolbar_item(prefix + ".fontColor", matched ? "+" : "Other colour ▾",
                                         ListValue{found ? at : std::nullopt, "quickStyle.fontColor", std::move(colour_options)},
                                         font));

    grid.rows = {std::move(size), std::move(font_row), std::move(colour_row)};
    // Notes are matched to rows by position, so the font row needs its empty entry to keep the
    // third note on the colour row.
    grid.row_notes = {std::string("all text ±1 pt"), std::nullopt, std::string("white text is kept")};
    return make_toolbar_item(prefix, "Quick style", std::move(grid));
}

}  // namespace

// An unknown key is returned as its own name. The result then refers to the caller's text, which
// has to outlive it; known names are constants.
std::string_view chart_type_names(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kNames{{
        {"line", "Line"},
        {"mekko", "Marimekko"},
        {"combo", "Combo"},
        {"barMekko", "Bar Mekko"},
        {"waterfall", "Waterfall"},
        {"stackedBar", "Stacked Bar"},
        {"stackedArea", "Area"},
        {"clusteredBar", "Clustered Bar"},
        {"stackedBar100", "100% Stacked Bar"},
        {"stackedArea100", "100% Area"},
    }};
    for (const auto& [k, name] : kNames)
        if (k == key) return name;
    return key;
}

std::string series_display_name(const Json& document, std::uint64_t index) {
    const Json* rows = module_member(document, "seriesData");
    // Both tests are needed because the arithmetic is unsigned. For an empty table size() - 1
    // wraps to the maximum, and the second test rejects the index. For the largest index, index +
    // 1 wraps to 0, and the first test rejects it.
    if (rows != nullptr && rows->is_array() && index < rows->size() - 1 && index + 1 < rows->size()) {
        const Json& row = (*rows)[std::size_t(index + 1)];
        if (row.is_array() && !row.empty()) {
            std::string text = json_value_to_text(row.front());
            // The trimmed text only decides whether the name is blank; the name itself is returned
            // with its spaces. A blank name for index 2 gives "Series 3".
            if (!trim_unicode_space(text).empty()) return text;
        }
    }
    return "Series " + std::to_string(index + 1);
}

ToolbarItem font_size_step_item(const Json& document, std::string_view prefix, std::int32_t step,
                                std::string_view label) {
    ItemValue value = EmptyValue{};
    // The value written is the step, -1 or 1, not the resulting size. A step that is not possible
    // leaves the button without a value.
    if (font_size_step_possible(document, step)) value = FixedValue{"quickStyle.fontSize", Json(std::int64_t(step))};
    return make_toolbar_item(std::string(prefix) + (step < 1 ? ".sizeDown" : ".sizeUp"), std::string(label), std::move(value),
                     action_of(ItemActionForm::QuickStyleFont));
}

// Builds one grid row whose items keep a fixed order, with type and axis buttons present only when
// the facts offer them. Item ids end in the series index, except that type and axis buttons go
// through option_items_from_specs with that id as their prefix.
ItemSection series_row(std::uint64_t index, const Json& document, const Json& legend_colors,
                       const std::vector<std::string>& swatch_colors, std::string_view item_id,
                       const SeriesRowFacts& facts) {
    const std::string n = std::to_string(index);
    const std::string id(item_id);
    const std::string name = series_display_name(document, index);
    ItemSection row{name, {}};

    const Json* own = get_path_value(document, "seriesVisibility.overrides." + n);
    // A series is visible unless its override is exactly false, so an absent override means
    // visible. The button writes the opposite and is shown pressed while the series is visible.
    const bool visible = !(own != nullptr && *own == Json(false));
    row.items.push_back(make_toolbar_item(id + ".visible." + n, "Visible",
                                  FixedValue{"seriesVisibility.overrides." + n, Json(!visible)},
                                  action_of(ItemActionForm::SeriesVisibilityOverride, std::int64_t(index)), visible));

    // One button per series type and per value axis, grouped by the
    // series' type or axis control; the current one is pressed and writes
    // nothing.
    const auto append = [&row](std::vector<ToolbarItem> items) {
        for (ToolbarItem& item : items) row.items.push_back(std::move(item));
    };
    if (facts.offers_type) {
        const std::string current = combo_bar_layout_control(document, index);
        const std::vector<TooltipOption> types{
            {"line", "Line", Json("line")},
            {"stacked", "Stacked bar, applies to all bar series", Json("stacked")},
            {"clustered", "Clustered bar, applies to all bar series", Json("clustered")}};
        // Stays empty when the current layout is none of the three, so no button is marked as
        // current.
        std::optional<std::size_t> at;
        for (std::size_t k = 0; k < types.size(); ++k)
            if (types[k].text == current) at = k;
        append(option_items_from_specs(types, at, "combo.seriesTypes." + n, id + ".type." + n,
                                       action_of(ItemActionForm::ComboSeriesType, std::int64_t(index))));
    }
    if (facts.offers_axis) {
        const std::string current = combo_series_range_axis(document, index);
        std::vector<TooltipOption> axes;
        std::optional<std::size_t> at;
        for (const auto& [axis, caption] : combo_axis_choice_control(document)) {
            // The size before the push is the index this axis is about to get.
            if (axis == current) at = axes.size();
            axes.push_back({axis, caption, Json(axis)});
        }
        // A combo chart's bar series stay on their axis: the buttons show it
        // and change nothing. The write names the "axis" action, which the
        // toolbar applies to the item's series.
        const bool locked = settings_chart_type(document) == "combo" && combo_bar_layout_control(document, index) != "line";
        std::vector<ToolbarItem> buttons = option_items_from_specs(
            axes, at, "axis", id + ".axis." + n, action_of(ItemActionForm::ComboAxis, std::int64_t(index)));
        if (locked)
            for (ToolbarItem& button : buttons) button.value = EmptyValue{};
        append(std::move(buttons));
    }

    // A hidden series has no legend entry to switch.
    const Json* legend = get_path_value(document, "legend.itemVisibility." + n);
    const bool in_legend = !(legend != nullptr && *legend == Json(false));
    ItemValue legend_value = EmptyValue{};
    // The button of a hidden series is shown unpressed and has no write, whatever the stored
    // legend setting says. That setting is not touched, so it counts again once the series is
    // visible.
    if (visible) legend_value = FixedValue{"legend.itemVisibility." + n, Json(!in_legend)};
    row.items.push_back(make_toolbar_item(id + ".legend." + n, "Legend", std::move(legend_value),
                                  action_of(ItemActionForm::SeriesVisibility, std::int64_t(index)), visible && in_legend));

    // Colours are looked up by series index from 0, also when the rows start at 1. A series beyond
    // the end of the list gets null.
    const Json colour = legend_colors.is_array() && index < legend_colors.size() ? legend_colors[std::size_t(index)]
                                                                                 : Json(nullptr);
    auto [options, current] = colour_swatch_options(swatch_colors, colour);
    row.items.push_back(make_toolbar_item(id + ".colour." + n, name + " fill ▾",
                                  ListValue{current, "legend.colors." + n, std::move(options)},
                                  action_of(ItemActionForm::SeriesColor, std::int64_t(index))));
    return row;
}

std::vector<ItemSection> quick_style_series_rows(const Json& document, const std::vector<std::string>& palette,
                                                 std::string_view item_id, std::uint64_t first, std::uint64_t count,
                                                 const SeriesRowFacts& facts) {
    const Json* colours = get_path_value(document, "legend.colors");
    // Anything but a list counts as an empty one, so each row then gets a null colour.
    const Json legend_colors = colours != nullptr && colours->is_array() ? *colours : Json::array();
    std::vector<ItemSection> rows;
    // The count is a number of rows, not an end index: first 1 and count 3 give series 1, 2 and 3.
    // Comparing the difference avoids overflow in first + count.
    for (std::uint64_t i = first; i - first < count; ++i)
        rows.push_back(series_row(i, document, legend_colors, palette, item_id, facts));
    return rows;
}

// Turns each option row of the waterfall columns into a section of the same title, keeping the
// order of rows and options. No rows come back when there are no option rows for the cells.
std::vector<ItemSection> column_type_rows(const std::vector<std::string>& cells, const Json& document,
                                          std::string_view item_id) {
    std::vector<ItemSection> rows;
    for (const menu::SettingOptionRow& row : menu::waterfall_column_rows(document, cells, 0, item_id)) {
        ItemSection section{row.title, {}};
        for (const ModuleItem& option : row.options) section.items.push_back(toolbar_item_of(option));
        rows.push_back(std::move(section));
    }
    return rows;
}

// Returns a single section and needs context.document to be set. Without a key order it holds only
// the data button added at the end.
std::vector<ItemSection> quick_style_control(const Json& module, const ToolbarViewContext& context) {
    const Json& document = *context.document;
    const Json* label = module_member(module, "label");
    ItemSection section{label != nullptr && label->is_string() ? label->get<std::string>() : "Chart Settings", {}};
    const Json* config = module_member(module, "config");
    const Json* controls = config != nullptr ? module_member(*config, "controls") : nullptr;
    const Json* order = controls != nullptr ? module_member(*controls, "keyOrder") : nullptr;
    std::vector<std::string> keys;
    if (order != nullptr && order->is_array())
        for (const Json& key : *order)
            if (key.is_string()) keys.push_back(key.get<std::string>());
    constexpr std::array<std::string_view, 4> kFirst{"chartType", "seriesVisibility", "columnProperties", "quickStyle"};
    std::vector<std::string> ordered;
    // These four come first in this fixed order, whatever their place in the key order, and only
    // when the module names them. What quick_style_keys selects follows them.
    for (const std::string_view first : kFirst)
        if (std::find(keys.begin(), keys.end(), first) != keys.end()) ordered.emplace_back(first);
    for (std::string& key : quick_style_keys(keys)) ordered.push_back(std::move(key));

    for (const std::string& key : ordered) {
        if (key == "chartType") {
            // The loop over kFirst adds this key only when keyOrder, itself read from controls,
            // names it, so controls is not null here.
            const Json* control = module_member(*controls, "chartType");
            const std::string current = control != nullptr ? settings_text(module_member(*control, "currentValue")) : "";
            const Json* offered = control != nullptr ? module_member(*control, "options") : nullptr;
            // Hides the outer list of setting keys within this branch. The views refer to texts
            // inside the module, so no copies are made.
            std::vector<std::string_view> keys;
            std::optional<std::size_t> at;
            if (offered != nullptr && offered->is_array())
                for (const Json& type : *offered)
                    if (type.is_string()) {
                        // Counts only the text entries, so the index fits keys and not the offered
                        // array. With a number between two types, the second type has index 1, not
                        // 2.
                        if (!at && type.get_ref<const std::string&>() == current) at = keys.size();
                        keys.push_back(type.get_ref<const std::string&>());
                    }
            std::vector<ToolbarOption> options = chart_type_options(keys);
            ItemValue value = EmptyValue{};
            // A single type leaves nothing to choose, so the button then only shows the name of
            // the current type.
            if (options.size() >= 2) value = ListValue{at, "chartType", std::move(options)};
            section.items.push_back(make_toolbar_item("generalChart.chartType", std::string(chart_type_names(current)) + " ▾",
                                              std::move(value), action_of(ItemActionForm::ChartType)));
        } else if (key == "seriesVisibility") {
            section.items.push_back(manage_series_item(context));
        } else if (key == "columnProperties") {
            section.items.push_back(column_types_item(document));
        } else if (key == "quickStyle") {
            section.items.push_back(quick_style_item(document));
        } else {
            // Other keys get a button with a label but nothing to write.
            section.items.push_back(make_toolbar_item("generalChart." + key, std::string(control_key_label(key)), EmptyValue{}));
        }
    }
    // Added last for every chart, independent of the key order. The path is empty and the value
    // null, so the action form alone says what the button does.
    section.items.push_back(
        make_toolbar_item("generalChart.data", "Data", FixedValue{"", Json(nullptr)}, action_of(ItemActionForm::OpenDataSheet)));
    return {std::move(section)};
}

}  // namespace kg::addin::toolbar
