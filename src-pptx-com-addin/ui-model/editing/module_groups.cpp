/*
 * Control descriptions in JSON, or ready option lists, are turned into menu items here. A control
 * goes to the builder registered for its type, or else becomes a single group made from its key
 * order. Both option builders follow one rule: the choice in force is checked and carries no
 * write, and the others carry the path and value to store.
 */
#include "src-pptx-com-addin/ui-model/editing/module_groups.h"

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"

namespace kg::addin {

namespace {

const Json* object_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string string_member(const Json& object, std::string_view key) {
    const Json* v = object_member(object, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

std::vector<ModuleItem> key_order_items(const Json& control) {
    std::vector<ModuleItem> items;
    const Json* config = object_member(control, "config");
    const Json* controls = config ? object_member(*config, "controls") : nullptr;
    const Json* order = controls ? object_member(*controls, "keyOrder") : nullptr;
    // A break anywhere along config.controls.keyOrder ends here with an empty list.
    if (!order || !order->is_array()) return items;
    const std::string type = string_member(control, "type");
    for (const Json& key : *order) {
        if (!key.is_string()) continue;
        const std::string& k = key.get_ref<const std::string&>();
        ModuleItem item;
        item.id = type + "." + k;
        item.label = std::string(toolbar::control_key_label(k));
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<ModuleGroup> module_groups_of_control(const Json& control, const ControlBuilders& builders) {
    const Json* type = object_member(control, "type");
    if (type && type->is_string()) {
        const auto it = builders.find(type->get_ref<const std::string&>());
        // The builder's groups are returned unchanged; the generic group below serves an
        // unregistered type and a type that is missing or not a string.
        if (it != builders.end()) return it->second(control);
    }
    return {ModuleGroup{string_member(control, "label"), key_order_items(control)}};
}

std::vector<ModuleItem> option_items_from_specs(std::vector<OptionSpec> options, std::optional<std::size_t> current,
                                                std::string_view path, std::string_view action_id,
                                                const ItemAction& action) {
    std::vector<ModuleItem> items;
    items.reserve(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        ModuleItem item;
        // The key is copied, while the label and value are moved out of the list, which this
        // function owns because it takes it by value.
        item.id = std::string(action_id) + "." + options[i].key;
        item.label = std::move(options[i].label);
        item.action_id = std::string(action_id);
        item.action = action;
        // An empty current equals no index, so nothing is checked and every item gets a write; an
        // index past the end acts the same.
        item.checked = current == i;
        if (!item.checked) item.value = ItemWrite{std::string(path), std::move(options[i].value)};
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<ModuleItem> option_items_from_json(const std::vector<Json>& options, const Json& config,
                                               std::string_view path, std::string_view action_id,
                                               const ItemAction& action) {
    const Json* current = object_member(config, "currentValue");
    std::vector<ModuleItem> items;
    items.reserve(options.size());
    for (const Json& option : options) {
        const Json* value = object_member(option, "value");
        ModuleItem item;
        // A missing value counts as null on both sides, so an option without "value" is checked
        // when there is no "currentValue". Number kinds must match: an option 1 is not checked
        // against a current 1.0 and keeps its write.
        item.checked = json_value_eq_model(value ? *value : Json(), current ? *current : Json());
        if (!item.checked) item.value = ItemWrite{std::string(path), value ? *value : Json()};
        // Only a text value extends the id; for other kinds it ends at the dot.
        item.id = std::string(action_id) + "." + (value && value->is_string() ? value->get<std::string>() : std::string());
        const Json* tooltip = object_member(option, "tooltip");
        item.label = tooltip && tooltip->is_string() ? tooltip->get<std::string>() : std::string("Axis");
        item.action_id = std::string(action_id);
        item.action = action;
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace kg::addin
