#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"

#include <array>
#include <string>

#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"

namespace kg::addin::toolbar {
namespace {

const Json* module_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& config_of(const Json& module) {
    static const Json kNull;
    const Json* config = module_member(module, "config");
    return config != nullptr ? *config : kNull;
}

std::string section_label(const Json& module, std::string_view fallback) {
    const Json* label = module_member(module, "label");
    return label != nullptr && label->is_string() ? label->get<std::string>() : std::string(fallback);
}

std::string ascii_case(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::pair<std::vector<ToolbarOption>, std::optional<std::size_t>> colour_swatch_options(
    const std::vector<std::string>& swatches, const Json& current) {
    std::vector<ToolbarOption> options;
    for (const std::string& s : swatches) options.push_back({s, Json(s)});
    const std::string current_text = current.is_string() ? current.get<std::string>() : std::string();
    const std::string wanted = ascii_case(current_text, true);
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < swatches.size() && !index; ++i)
        if (ascii_case(swatches[i], true) == wanted) index = i;
    const auto [found, at] = add_current_colour_option(options, index.has_value(), index, current_text);
    return {std::move(options), found ? at : std::nullopt};
}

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
        const std::string head = value.substr(0, value.find('|'));
        out.push_back({header == "None" ? std::string("None") : header + " " + head, Json(value)});
    }
    return out;
}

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
    item.label = (index ? options[*index].label : std::string(current)) + " ▾";
    item.value = ListValue{index, "strokeStyle", std::move(options)};
    item.action = action;
    return item;
}

ItemSection gridline_control(const Json& module, const ToolbarContext& context) {
    ItemSection section{section_label(module, "Gridline"), {}};
    const Json& config = config_of(module);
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

ItemSection axis_line_control(const Json& module) {
    const Json& config = config_of(module);
    const Json* position_value = module_member(config, "position");
    const std::string position =
        position_value != nullptr && position_value->is_string() ? position_value->get<std::string>() : "left";
    ItemSection section{section_label(module, "Axis Line"), {}};

    constexpr std::array<std::string_view, 5> kColours{"#666666", "#000000", "#333333", "#bfbfbf", "#ffffff"};
    std::vector<ToolbarOption> colours;
    for (const std::string_view c : kColours) colours.push_back({std::string(c), Json(c)});
    const Json* colour = module_member(config, "lineColor");
    const std::string colour_text = colour != nullptr && colour->is_string() ? ascii_case(colour->get<std::string>(), false) : "";
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < kColours.size() && !current && colour != nullptr && colour->is_string(); ++i)
        if (kColours[i] == colour_text) current = i;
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
    for (int w = 1; w <= 4; ++w) {
        widths.push_back({std::to_string(w) + " px", Json(w)});
        if (!width_index && double(w) == width) width_index = std::size_t(w - 1);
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
        bool current_seen = false;
        for (const Json& option : *buttons) {
            const Json* value = module_member(option, "value");
            const Json* tooltip = module_member(option, "tooltip");
            if (value == nullptr || !value->is_string() || tooltip == nullptr || !tooltip->is_string()) continue;
            ToolbarItem button;
            button.id = "axisLine.axisPosition." + value->get<std::string>();
            button.label = tooltip->get<std::string>();
            button.group = "axisLine.axisPosition";
            button.action.form = ItemActionForm::AxisPosition;
            button.action.text = position;
            button.active = !current_seen && value->get_ref<const std::string&>() == position;
            current_seen = current_seen || button.active;
            if (button.active)
                button.value = EmptyValue{};
            else
                button.value = FixedValue{"axes." + position, *value};
            section.items.push_back(std::move(button));
        }
    }
    return section;
}

}  // namespace kg::addin::toolbar
