/*
 * Builds the toolbar sections for gridlines, axis lines, waterfall connectors, level lines, axis
 * label overflow and line limits. Each builder reads the current settings from the module's
 * config, turns the offered choices into lists or buttons, and attaches the paths and values to
 * write. Where a path does not name the line it is for, the action carries that target. Shared
 * helpers make button rows, whose active button has nothing to write, and colour or stroke style
 * lists, whose index marks the current entry. Missing or mistyped settings fall back to defaults,
 * so a sparse config still gives a section.
 */
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui-model/menu/settings_option_lists.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_lists.h"

namespace kg::addin::toolbar {
namespace {

ToolbarItem list_item(std::string id, std::string label, ListValue value, const ItemAction& action = {}) {
    ToolbarItem item;
    item.id = std::move(id);
    item.label = std::move(label);
    item.value = std::move(value);
    item.action = action;
    return item;
}

// The item gets no action of its own. An EmptyValue is passed for the readout between the minus
// and plus buttons and for a step that would leave the range.
ToolbarItem step_item(std::string id, std::string label, ItemValue value) {
    ToolbarItem item;
    item.id = std::move(id);
    item.label = std::move(label);
    item.value = std::move(value);
    return item;
}

std::string text_or_empty(const Json* value) {
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// "waterfall-connector-<n>" with n a whole signed 64-bit decimal.
std::optional<std::int64_t> connector_index(const Json* identity) {
    constexpr std::string_view prefix = "waterfall-connector-";
    if (identity == nullptr || !identity->is_string()) return std::nullopt;
    const std::string& text = identity->get_ref<const std::string&>();
    // 21 is the prefix length of 20 plus one, so at least one character is left to parse:
    // "waterfall-connector-3" gives 3.
    if (text.size() < 21 || !text.starts_with(prefix)) return std::nullopt;
    return parse_int_text(std::string_view(text).substr(prefix.size()));
}

// The colour list of a swatch-coloured item.
ToolbarItem swatch_item(std::string id, std::string label, const ToolbarViewContext& context, const Json* colour,
                        std::string path, const ItemAction& action) {
    // A missing colour is passed as null, which colour_swatch_options reads as an empty text.
    auto [options, current] = colour_swatch_options(context.swatch_colors, colour != nullptr ? *colour : Json());
    return list_item(std::move(id), std::move(label), ListValue{current, std::move(path), std::move(options)}, action);
}

}  // namespace

// Makes one button per option, all in the same group. The option at index current is active and
// gets no value, so clicking it again has nothing to write; the others carry their value for path.
// With current unset no button is active and each one can write.
std::vector<ToolbarItem> option_items_from_specs(const std::vector<TooltipOption>& options, std::optional<std::size_t> current,
                                        std::string_view path, std::string_view group, const ItemAction& action) {
    std::vector<ToolbarItem> items;
    for (std::size_t i = 0; i < options.size(); ++i) {
        ToolbarItem button;
        button.id = std::string(group) + "." + options[i].text;
        button.label = options[i].tooltip;
        button.group = std::string(group);
        button.action = action;
        button.active = current == i;
        if (!button.active) button.value = FixedValue{std::string(path), options[i].value};
        items.push_back(std::move(button));
    }
    return items;
}

// Gives the same kind of button row as option_items_from_specs, but reads the options straight
// from JSON and finds the active button by comparing values instead of by index. Input that is not
// an array gives no buttons.
std::vector<ToolbarItem> option_items_from_json(const Json& items, const Json& current, std::string_view path,
                                        std::string_view group, const ItemAction& action) {
    std::vector<ToolbarItem> buttons;
    if (!items.is_array()) return buttons;
    for (const Json& element : items) {
        const Json* value = module_member(element, "value");
        const Json* tooltip = module_member(element, "tooltip");
        // An option without a value is compared, and written, as null.
        const Json chosen = value != nullptr ? *value : Json(nullptr);
        ToolbarItem button;
        button.id = std::string(group) + "." + text_or_empty(value);
        button.label = tooltip != nullptr && tooltip->is_string() ? tooltip->get<std::string>() : "Axis";
        button.group = std::string(group);
        button.action = action;
        button.active = json_value_eq_model(chosen, current);
        if (!button.active) button.value = FixedValue{std::string(path), chosen};
        buttons.push_back(std::move(button));
    }
    return buttons;
}

// The swatches come first, in their given order and valued by their own text. The current colour
// is matched without regard to ASCII case, so "#ff0000" finds "#FF0000". One that is not a swatch
// is left to add_current_colour_option, and the returned index refers to the list after that step.
std::pair<std::vector<ToolbarOption>, std::optional<std::size_t>> colour_swatch_options(
    const std::vector<std::string>& swatches, const Json& current) {
    std::vector<ToolbarOption> options;
    for (const std::string& s : swatches) options.push_back({s, Json(s)});
    const std::string current_text = current.is_string() ? current.get<std::string>() : std::string();
    const std::string wanted = ascii_upper(current_text);
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < swatches.size() && !index; ++i)
        if (ascii_upper(swatches[i]) == wanted) index = i;
    const auto [found, at] = add_current_colour_option(options, index.has_value(), index, current_text);
    return {std::move(options), found ? at : std::nullopt};
}

// Flattens rows in which a header precedes the styles it covers. A label is the latest header plus
// the value up to its first bar, while the full value is kept for writing: after the header
// "Dashed", the row "2|x" becomes "Dashed 2" with the value "2|x". Under the header "None" the
// label is just "None".
std::vector<ToolbarOption> stroke_style_options(const Json& options) {
    std::vector<ToolbarOption> out;
    if (!options.is_array()) return out;
    std::string header;
    for (const Json& row : options) {
        const Json* v = module_member(row, "value");
        const std::string value = v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
        const Json* is_header = module_member(row, "isHeader");
        if (is_header != nullptr && is_header->is_boolean() && is_header->get<bool>()) {
            header = value;
            continue;
        }
        // Without a bar find gives npos, and substr then keeps the whole value.
        const std::string head = value.substr(0, value.find('|'));
        out.push_back({header == "None" ? std::string("None") : header + " " + head, Json(value)});
    }
    return out;
}

// Takes the rows from controls.strokeStyle.options in the config and marks the one whose full
// value equals current. If none does, the caption shows current as it stands. The path is the bare
// "strokeStyle", so the line it applies to has to come from action.
ToolbarItem stroke_style_list_item(std::string_view id, const Json& config, std::string_view current,
                                   const ItemAction& action) {
    const Json* controls = module_member(config, "controls");
    const Json* stroke = controls != nullptr ? module_member(*controls, "strokeStyle") : nullptr;
    const Json* rows = stroke != nullptr ? module_member(*stroke, "options") : nullptr;
    std::vector<ToolbarOption> options = stroke_style_options(rows != nullptr ? *rows : Json());
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < options.size() && !index; ++i)
        if (options[i].value.is_string() && options[i].value.get_ref<const std::string&>() == current) index = i;
    ToolbarItem item;
    item.id = std::string(id);
    // Must come before options is moved into the value, since it reads the chosen label.
    item.label = (index ? options[*index].label : std::string(current)) + " ▾";
    item.value = ListValue{index, "strokeStyle", std::move(options)};
    item.action = action;
    return item;
}

// Both items write bare names, "color" and "strokeStyle", and rely on the GridlineStyle action to
// say what they belong to. A config that is not an object gives the titled section without items.
ItemSection gridline_control(const Json& module, const ToolbarViewContext& context) {
    ItemSection section{module_section_label(module, "Gridline"), {}};
    const Json& config = module_config(module);
    if (!config.is_object()) return section;
    ItemAction action;
    action.form = ItemActionForm::GridlineStyle;
    const Json* colour = module_member(config, "lineColor");
    auto [options, current] = colour_swatch_options(context.swatch_colors, colour != nullptr ? *colour : Json());
    ToolbarItem colour_item;
    colour_item.id = "gridline.lineColor";
    colour_item.label = "Colour ▾";
    colour_item.value = ListValue{current, "color", std::move(options)};
    colour_item.action = action;
    section.items.push_back(std::move(colour_item));
    const Json* stroke = module_member(config, "strokeStyleValue");
    section.items.push_back(stroke_style_list_item(
        "gridline.strokeStyle", config, stroke != nullptr && stroke->is_string() ? stroke->get<std::string>() : "",
        action));
    return section;
}

// The axis position, "left" if not given, is part of the paths written here: the colour then goes
// to axes.left.axisColor and the width to axes.left.axisWidth. Position buttons are added only if
// the config lists them.
ItemSection axis_line_control(const Json& module) {
    const Json& config = module_config(module);
    const Json* position_value = module_member(config, "position");
    const std::string position =
        position_value != nullptr && position_value->is_string() ? position_value->get<std::string>() : "left";
    ItemSection section{module_section_label(module, "Axis Line"), {}};

    // These values are in lower case because the stored colour is lowered before the comparison:
    // "#BFBFBF" finds "Light grey".
    std::vector<ToolbarOption> colours = options_from_str_pairs(
        {{"Grey", "#666666"}, {"Black", "#000000"}, {"Dark grey", "#333333"}, {"Light grey", "#bfbfbf"}, {"White", "#ffffff"}});
    const Json* colour = module_member(config, "lineColor");
    const std::string colour_text = colour != nullptr && colour->is_string() ? ascii_lower(colour->get<std::string>()) : "";
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < colours.size() && !current && colour != nullptr && colour->is_string(); ++i)
        if (colours[i].value == Json(colour_text)) current = i;
    const auto [found, at] = add_current_colour_option(colours, current.has_value(), current, colour_text);
    ToolbarItem colour_item;
    colour_item.id = "axisLine.lineColor";
    colour_item.label = "Colour ▾";
    colour_item.value = ListValue{found ? at : std::nullopt, "axes." + position + ".axisColor", std::move(colours)};
    section.items.push_back(std::move(colour_item));

    const Json* width_value = module_member(config, "lineWidth");
    const double width = width_value != nullptr && width_value->is_number() ? width_value->get<double>() : 1.0;
    std::vector<ToolbarOption> widths;
    std::optional<std::size_t> width_index;
    for (auto& [label, value] : menu::pixel_width_options(1, 4)) {
        // Runs before the push and the move, so widths.size() is the index this option will get
        // and value can still be read.
        if (!width_index && value.get<double>() == width) width_index = widths.size();
        widths.push_back({std::move(label), std::move(value)});
    }
    ToolbarItem width_item;
    width_item.id = "axisLine.lineWidth";
    width_item.label = format_number_text(width) + " px ▾";
    width_item.value = ListValue{width_index, "axes." + position + ".axisWidth", std::move(widths)};
    section.items.push_back(std::move(width_item));

    const Json* controls = module_member(config, "controls");
    const Json* toggle = controls != nullptr ? module_member(*controls, "axisPosition") : nullptr;
    const Json* buttons = toggle != nullptr ? module_member(*toggle, "options") : nullptr;
    if (buttons != nullptr && buttons->is_array()) {
        std::vector<TooltipOption> records;
        std::optional<std::size_t> at;
        for (const Json& option : *buttons)
            if (auto record = tooltip_option(option)) {
                // Options that give no record are dropped, so at counts kept records. The match is
                // on the record's text, not its value.
                if (!at && record->text == position) at = records.size();
                records.push_back(std::move(*record));
            }
        // Both the action and the path name the axis's present position; the chosen option is in
        // the button's value.
        ItemAction action;
        action.form = ItemActionForm::AxisPosition;
        action.text = position;
        for (ToolbarItem& button : option_items_from_specs(records, at, "axes." + position, "axisLine.axisPosition", action))
            section.items.push_back(std::move(button));
    }
    return section;
}

// Without a connector number there is no target, so the section comes back empty under the fixed
// title "Connector". Otherwise the number travels in action.index, as the paths "connectorColor"
// and "strokeStyle" hold no index.
ItemSection stroke_style_control(const Json& module, const ToolbarViewContext& context) {
    const Json& config = module_config(module);
    const std::optional<std::int64_t> index = connector_index(module_member(config, "identity"));
    if (!index) return ItemSection{"Connector", {}};
    ItemSection section{module_section_label(module, "Connector"), {}};
    ItemAction action;
    action.form = ItemActionForm::WaterfallConnector;
    action.index = *index;
    section.items.push_back(swatch_item("waterfallConnector.lineColor", "Line colour ▾", context,
                                        module_member(config, "lineColor"), "connectorColor", action));
    section.items.push_back(stroke_style_list_item("waterfallConnector.strokeStyle", config,
                                                   text_or_empty(module_member(config, "strokeStyleValue")), action));
    return section;
}

// The line's id is whatever follows "level-line-" in the identity, and the paths are built on it:
// "level-line-a" puts the colour at annotations.levelLines.a.color. An identity without the prefix
// gives a titled section with no items.
ItemSection level_line_control(const Json& module, const ToolbarViewContext& context) {
    ItemSection section{module_section_label(module, "Level Line"), {}};
    const Json& config = module_config(module);
    const std::string identity = text_or_empty(module_member(config, "identity"));
    constexpr std::string_view prefix = "level-line-";
    if (!identity.starts_with(prefix)) return section;
    const std::string id = identity.substr(prefix.size());
    const std::string base = "annotations.levelLines." + id + ".";

    const Json* controls = module_member(config, "controls");
    const Json* toggle = controls != nullptr ? module_member(*controls, "axisToggle") : nullptr;
    // Only a config with an axisToggle object gets axis buttons; an absent currentValue is
    // compared as null.
    if (toggle != nullptr && toggle->is_object()) {
        const Json* options = module_member(*toggle, "options");
        const Json* current = module_member(*toggle, "currentValue");
        ItemAction action;
        action.form = ItemActionForm::LevelLineAxis;
        action.text = id;
        for (ToolbarItem& button : option_items_from_json(options != nullptr ? *options : Json(),
                                                  current != nullptr ? *current : Json(nullptr), base + "rangeAxis",
                                                  "levelLine.axisToggle", action))
            section.items.push_back(std::move(button));
    }
    section.items.push_back(
        swatch_item("levelLine.lineColor", "Colour ▾", context, module_member(config, "lineColor"), base + "color", {}));

    const Json* width_value = module_member(config, "lineWidth");
    const double width = width_value != nullptr && width_value->is_number() ? width_value->get<double>() : 1.5;
    // Offers a step only if its result lies within 0.5 to 5, both included: at width 0.5 the down
    // step would give 0 and gets no value, while the up step writes 1.
    const auto width_step = [&](double w) -> ItemValue {
        if (w >= 0.5 && w <= 5) return FixedValue{base + "width", Json(w)};
        return EmptyValue{};
    };
    section.items.push_back(step_item("levelLine.lineWidth.down", "−", width_step(width - 0.5)));
    section.items.push_back(step_item("levelLine.lineWidth.value", format_number_text(width) + " px", EmptyValue{}));
    section.items.push_back(step_item("levelLine.lineWidth.up", "+", width_step(width + 0.5)));

    const std::string dash = text_or_empty(module_member(config, "lineStyle"));
    std::vector<ToolbarOption> dashes;
    std::optional<std::size_t> dash_index;
    // Each table entry is added to dashes, so dash_index is valid for both. An unknown dash marks
    // no row and gives the caption "Style ▾".
    for (std::size_t i = 0; i < kLevelLineDashes.size(); ++i) {
        dashes.push_back({std::string(kLevelLineDashes[i].label), Json(kLevelLineDashes[i].dash)});
        if (!dash_index && kLevelLineDashes[i].dash == dash) dash_index = i;
    }
    section.items.push_back(list_item(
        "levelLine.lineStyle", std::string(dash_index ? kLevelLineDashes[*dash_index].label : "Style") + " ▾",
        ListValue{dash_index, base + "dashArray", std::move(dashes)}));

    const Json* value = module_member(config, "value");
    // A level line without a numeric value gets no value buttons at all.
    if (value != nullptr && value->is_number()) {
        const double v = value->get<double>();
        const Json* value_control = controls != nullptr ? module_member(*controls, "value") : nullptr;
        const Json* step_value = value_control != nullptr ? module_member(*value_control, "step") : nullptr;
        // A missing, zero or negative step counts as 1; a negative one would otherwise swap the
        // directions of the minus and plus buttons.
        const double step =
            step_value != nullptr && step_value->is_number() && step_value->get<double>() > 0 ? step_value->get<double>() : 1;
        // A step past the largest double cannot be stored: the button stays inert.
        const auto value_step = [&](double to) -> ItemValue {
            if (std::isfinite(to)) return FixedValue{base + "value", Json(to)};
            return EmptyValue{};
        };
        section.items.push_back(step_item("levelLine.value.down", "−", value_step(v - step)));
        section.items.push_back(step_item("levelLine.value.value", format_number_text(v), EmptyValue{}));
        section.items.push_back(step_item("levelLine.value.up", "+", value_step(v + step)));
    }
    return section;
}

// The axis side is taken from the identity: "axisLabelOverflow-left" makes the buttons write
// axes.left.labels.fitMechanism, and an identity without that prefix stands for "bottom".
ItemSection overflow_strategy_control(const Json& module, const Json& document) {
    const Json& config = module_config(module);
    const std::string identity = text_or_empty(module_member(config, "identity"));
    constexpr std::string_view prefix = "axisLabelOverflow-";
    const std::string side = identity.size() >= 18 && identity.starts_with(prefix) ? identity.substr(prefix.size()) : "bottom";
    const bool horizontal = text_or_empty(module_member(document, "orientation")) == "horizontal";
    // A horizontal chart allows wrapping on whichever side; any other chart allows it only at the
    // bottom.
    const bool wrap_allowed = horizontal || side == "bottom";
    const Json* controls = module_member(config, "controls");
    const Json* strategy = controls != nullptr ? module_member(*controls, "overflowStrategy") : nullptr;
    const Json* options = strategy != nullptr ? module_member(*strategy, "options") : nullptr;
    const std::string current = text_or_empty(module_member(config, "currentValue"));
    std::vector<OverflowStrategyEntry> offered;
    std::optional<std::size_t> at;
    if (options != nullptr && options->is_array())
        for (const Json& option : *options)
            if (auto fit = axis_label_fit_options(option, horizontal, wrap_allowed)) {
                // Rejected options are not in offered, so at is the index there and not in the
                // config's list. It is later applied to records, which relies on
                // overflow_strategy_specs giving one record per entry in the same order.
                if (!at && fit->label == current) at = offered.size();
                offered.push_back(OverflowStrategyEntry{fit->label, fit->key, fit->tooltip});
            }
    const std::vector<TooltipOption> records = overflow_strategy_specs(offered);
    ItemSection section{module_section_label(module, "Overflow Strategy"), {}};
    section.items = option_items_from_specs(records, at, "axes." + side + ".labels.fitMechanism",
                                   "overflowStrategy.overflowStrategy", ItemAction{});
    return section;
}

// text_target is the path prefix of the text the limit belongs to. Without it the item still shows
// the current limit but has no list to change it.
ItemSection max_lines_control(const Json& module, const std::optional<std::string>& text_target) {
    const Json& config = module_config(module);
    const Json* value = module_member(config, "currentValue");
    std::uint64_t current = 0;
    // Whole numbers are accepted in signed and unsigned form; a negative, fractional or missing
    // value counts as 0.
    if (value != nullptr && value->is_number_unsigned()) current = value->get<std::uint64_t>();
    else if (value != nullptr && value->is_number_integer() && value->get<std::int64_t>() >= 0)
        current = std::uint64_t(value->get<std::int64_t>());
    // Capped at 5 so that options[shown] stays in range: a stored 12 shows the option for 5. This
    // needs max_line_options(0, 5) to give six entries in rising order.
    const std::size_t shown = std::size_t(std::min<std::uint64_t>(current, 5));
    std::vector<ToolbarOption> options = max_line_options(0, 5);
    ToolbarItem item;
    item.id = "lineLimit.maxLines";
    item.label = options[shown].label + " ▾";
    if (text_target) item.value = ListValue{shown, *text_target + ".maxLines", std::move(options)};
    return ItemSection{module_section_label(module, "Max lines"), {std::move(item)}};
}

}  // namespace kg::addin::toolbar
