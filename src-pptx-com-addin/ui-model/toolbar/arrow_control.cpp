/*
 * Builds the toolbar items of one arrow from its module config, with the path of the arrow's
 * document entry as the root of what they write. The config supplies the options and the current
 * values, while the document is read only for the reverse button. That button carries a complete
 * arrow computed when the section is built, so the section has to be rebuilt after the arrow
 * changes or the button would write back old members.
 */
#include "src-pptx-com-addin/ui-model/toolbar/arrow_control.h"

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/option_rows.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"

namespace kg::addin::toolbar {

namespace {

// True only for a JSON true; an absent member, a number or a text counts as false.
bool arrow_control_flag(const Json& config, std::string_view member) {
    const Json* value = module_member(config, member);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// Null as soon as one step on the way to controls.<control>.options is absent.
const Json* arrow_control_options(const Json& config, std::string_view control) {
    const Json* controls = module_member(config, "controls");
    const Json* object = controls != nullptr ? module_member(*controls, control) : nullptr;
    return object != nullptr ? module_member(*object, "options") : nullptr;
}

Json arrow_control_value_or_null(const Json* value) { return value != nullptr ? *value : Json(nullptr); }

}  // namespace

// Works on a copy, so members other than the ends are carried over as they are.
std::optional<Json> reversed_arrow(const Json* arrow, bool level) {
    if (arrow == nullptr || !arrow->is_object()) return std::nullopt;
    Json out = *arrow;
    if (level) {
        const Json* anchors = module_member(*arrow, "anchorPoints");
        // The size is checked before both points are read by index.
        if (anchors == nullptr || !anchors->is_array() || anchors->size() != 2) return std::nullopt;
        out["anchorPoints"] = Json::array({(*anchors)[1], (*anchors)[0]});
        return out;
    }
    // Both reads go to the original arrow, not to the copy. Reading from out would let the second
    // assignment see the value just written, and both ends would become equal.
    const auto swap = [&](const char* a, const char* b) {
        out[a] = arrow_control_value_or_null(module_member(*arrow, b));
        out[b] = arrow_control_value_or_null(module_member(*arrow, a));
    };
    swap("start", "end");
    swap("startSeries", "endSeries");
    return out;
}

ItemSection arrow_control(const Json& module, const ToolbarViewContext& context) {
    ItemSection section{module_section_label(module, "Arrow"), {}};
    const Json& config = module_config(module);
    const Json* id = module_member(config, "arrowID");
    // Without a text id there is no path to write to, so the section keeps its label and has no
    // items.
    if (id == nullptr || !id->is_string()) return section;
    using chart::ArrowKind;
    // The CAGR flag wins when both flags are set, and an arrow with neither is a difference arrow.
    const ArrowKind kind = arrow_control_flag(config, chart::arrow_kind_flag(ArrowKind::Cagr))    ? ArrowKind::Cagr
                           : arrow_control_flag(config, chart::arrow_kind_flag(ArrowKind::Level)) ? ArrowKind::Level
                                                                                                  : ArrowKind::Difference;
    const bool level = kind == ArrowKind::Level;
    const std::string path = chart::arrow_kind_path(kind) + "." + id->get<std::string>();
    const auto member_path = [&](std::string_view member) { return path + "." + std::string(member); };

    std::vector<TooltipOption> shapes;
    std::optional<std::size_t> shape_at;
    // An absent shape is compared as null, so it can match an option whose value is null.
    const Json current_shape = arrow_control_value_or_null(module_member(config, "labelShape"));
    for (auto& [text, tooltip, value] : menu::option_tooltip_rows({arrow_control_options(config, "labelShape")})) {
        // The row's index is the list size before the row is added. The comparison also has to
        // come before value is moved away. The first match wins.
        if (!shape_at && json_value_eq_model(value, current_shape)) shape_at = shapes.size();
        shapes.push_back({std::move(text), std::move(tooltip), std::move(value)});
    }
    for (ToolbarItem& button : option_items_from_specs(shapes, shape_at, member_path("labelShape"), "arrow.labelShape", ItemAction{}))
        section.items.push_back(std::move(button));

    ListValue content{std::nullopt, member_path("labelParts"), {}};
    const Json current_content = arrow_control_value_or_null(module_member(config, "displayMode"));
    for (auto& [trigger, value] : menu::option_trigger_rows({arrow_control_options(config, "displayType")})) {
        if (!content.current && json_value_eq_model(value, current_content)) content.current = content.options.size();
        content.options.push_back({std::move(trigger), std::move(value)});
    }
    // Shows the current choice on the button, or "Display" when no option matches the config.
    const std::string content_label = content.current ? content.options[*content.current].label : "Display";
    ItemAction parts;
    parts.form = ItemActionForm::LabelPartsList;
    // The action carries the path of the whole arrow, while the list value names its labelParts
    // member.
    parts.text = path;
    section.items.push_back(make_toolbar_item("arrow.displayType", content_label + " ▾", std::move(content), parts));

    const Json* colour = module_member(config, "lineColor");
    auto [colours, colour_at] = colour_swatch_options(context.swatch_colors, colour != nullptr ? *colour : Json());
    section.items.push_back(make_toolbar_item("arrow.lineColor", "Colour ▾",
                                              ListValue{colour_at, member_path("lineColor"), std::move(colours)}));

    ItemAction line_style;
    line_style.form = ItemActionForm::LineWidthAndStyle;
    line_style.text = path;
    section.items.push_back(
        stroke_style_list_item("arrow.strokeStyle", config, text_member_or(config, "strokeStyleValue"), line_style));

    // Starts without a value and gains one only when the document holds an arrow that can be
    // reversed. Otherwise the button is still listed but has nothing to write.
    ToolbarItem reverse = make_toolbar_item("arrow.reverseDirection", "Reverse", EmptyValue{});
    if (context.document != nullptr)
        if (auto reversed = reversed_arrow(get_path_value(*context.document, path), level))
            reverse.value = FixedValue{path, std::move(*reversed)};
    section.items.push_back(std::move(reverse));
    return section;
}

}  // namespace kg::addin::toolbar
