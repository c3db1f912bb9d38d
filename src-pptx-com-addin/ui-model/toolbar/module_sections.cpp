#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"

#include "src-pptx-com-addin/ui-model/menu/element_toolbar.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"
#include "src-pptx-com-addin/ui-model/menu/menu_state.h"
#include "src-pptx-com-addin/ui-model/menu/selection_targets.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/overlay_helpers.h"

namespace kg::addin::toolbar {
namespace {

const Json* reply_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

ToolbarAction kit_action(const ItemValue& value) {
    if (const auto* list = std::get_if<ListValue>(&value)) return ChoiceAction{list->options, list->current};
    if (const auto* fixed = std::get_if<FixedValue>(&value)) return CommandAction{fixed->value};
    if (std::holds_alternative<TextValue>(value)) return TextEntryAction{};
    return std::monostate{};
}

}  // namespace

ItemSection generic_module_section(const Json& module) {
    ItemSection section;
    const Json* label = reply_member(module, "label");
    if (label != nullptr && label->is_string()) section.label = label->get<std::string>();
    const Json* type = reply_member(module, "type");
    const std::string type_text = type != nullptr && type->is_string() ? type->get<std::string>() : std::string();
    const Json* config = reply_member(module, "config");
    const Json* controls = config != nullptr ? reply_member(*config, "controls") : nullptr;
    const Json* order = controls != nullptr ? reply_member(*controls, "keyOrder") : nullptr;
    if (order == nullptr || !order->is_array()) return section;
    for (const Json& key : *order) {
        if (!key.is_string()) continue;
        ToolbarItem item;
        item.id = type_text + "." + key.get<std::string>();
        item.label = std::string(control_key_label(key.get_ref<const std::string&>()));
        section.items.push_back(std::move(item));
    }
    return section;
}

std::vector<ItemSection> module_sections(const Json& reply, const ToolbarContext& context) {
    std::vector<ItemSection> sections;
    const Json* modules = reply_member(reply, "modules");
    if (modules == nullptr || !modules->is_array()) return sections;
    for (const Json& module : *modules) {
        const Json* type = reply_member(module, "type");
        const std::string_view name =
            type != nullptr && type->is_string() ? std::string_view(type->get_ref<const std::string&>()) : std::string_view();
        if (name == "axisLine")
            sections.push_back(axis_line_control(module));
        else if (name == "gridline")
            sections.push_back(gridline_control(module, context));
        else
            sections.push_back(generic_module_section(module));
    }
    return sections;
}

std::vector<ToolbarControlGroup> kit_groups_of_sections(const std::vector<ItemSection>& sections) {
    std::vector<ToolbarControlGroup> groups;
    for (const ItemSection& section : sections) {
        ToolbarControlGroup group{section.label, {}};
        for (const ToolbarItem& item : section.items)
            group.controls.push_back(ToolbarControl{item.id, item.label, item.group, kit_action(item.value), item.active});
        groups.push_back(std::move(group));
    }
    return groups;
}

ElementToolbar element_module_toolbar(const Json& document, const chart::ChartDrawing& drawing,
                                      const std::string& element) {
    const menu::HitElement hit = menu::hit_element_for_id(document, drawing, element);
    const std::vector<Json> targets = menu::selection_targets(document, drawing, element, {element});
    const menu::ChartMenuState state = menu::build_menu_state(document, drawing);
    const menu::MenuBuildContext context{document, hit, targets, state};
    ElementToolbar out;
    out.reply = menu::toolbar_for_selection(context, false).value_or(Json(nullptr));
    ToolbarContext toolbar_context;
    toolbar_context.document = &document;
    toolbar_context.swatch_colors = swatch_palette_colors();
    out.groups = kit_groups_of_sections(module_sections(out.reply, toolbar_context));
    return out;
}

}  // namespace kg::addin::toolbar
