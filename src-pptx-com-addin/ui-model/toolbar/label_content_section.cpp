/*
 * Turns a data label module into a toolbar section. The generic section is built first, then its
 * "text.displayType" item is given a list of label-part presets read from the module's own
 * options. Other items pass through unchanged, and a module with another identity yields no
 * section.
 */
#include "src-pptx-com-addin/ui-model/toolbar/label_content_section.h"

#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"

namespace kg::addin::toolbar {

std::optional<ItemSection> data_label_content_section(const Json& module) {
    const Json* config = module_member(module, "config");
    const Json* identity = config != nullptr ? module_member(*config, "identity") : nullptr;
    if (identity == nullptr || *identity != "dataLabel") return std::nullopt;
    ItemSection section = generic_module_section(module);
    const Json* controls = module_member(*config, "controls");
    const Json* display = controls != nullptr ? module_member(*controls, "displayType") : nullptr;
    const Json* listed = display != nullptr ? module_member(*display, "options") : nullptr;
    const Json* current_value = module_member(*config, "displayType");
    for (ToolbarItem& item : section.items) {
        if (item.id != "text.displayType" || listed == nullptr || !listed->is_array()) continue;
        ListValue list;
        list.path = "annotations.dataLabels.labelParts";
        std::string caption = "Show";
        for (const Json& option : *listed) {
            auto converted = label_parts_option(option);
            // Options that do not convert are skipped, so list.current counts converted entries:
            // with the first option dropped, a match on the second gives index 0.
            if (!converted) continue;
            const Json* value = module_member(option, "value");
            if (!list.current && current_value != nullptr && value != nullptr && *value == *current_value) {
                list.current = list.options.size();
                caption = converted->label;
            }
            list.options.push_back(std::move(*converted));
        }
        item.label = caption + " ▾";
        // With no usable option the item keeps the value the generic section gave it, though its
        // label becomes "Show ▾".
        if (!list.options.empty()) item.value = std::move(list);
    }
    return section;
}

}  // namespace kg::addin::toolbar
