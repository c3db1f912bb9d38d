/*
 * Builds two sections that each hold one drop-down item, whose label repeats the current choice
 * followed by an arrow. The date format list is assembled from the module's options and the
 * document, while the stack order list is fixed.
 */
#include "src-pptx-com-addin/ui-model/toolbar/date_stack_controls.h"

#include <string>

#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"

namespace kg::addin::toolbar {

ItemSection date_format_control(const Json& module, const Json& document) {
    const Json& config = module_config(module);
    const std::string identity = text_member_or(config, "identity");
    constexpr std::string_view kPrefix = "axisLabel-";
    const std::string side = identity.size() >= 10 && identity.starts_with(kPrefix) ? identity.substr(kPrefix.size()) : "bottom";
    const std::string path = "axes." + side + ".labels.dateFormat";
    const Json* present = get_path_value(document, path);
    // Serves as the starting point for each option, so settings already stored in the axis' format
    // can be carried into the new choice; without a stored object it starts empty.
    const Json base = present && present->is_object() ? *present : Json::object();
    const std::string current = text_member_or(config, "currentFormat");

    ListValue list{std::nullopt, path, {}};
    if (const Json* offered = module_member(config, "dateFormatOptions"); offered && offered->is_array())
        for (const Json& element : *offered)
            if (auto option = date_format_options(element, base)) {
                // The index counts accepted options, not offered ones, and is read before the push
                // so that it names the slot about to be filled. The first match is kept.
                if (!list.current && text_member_or(element, "value") == current) list.current = list.options.size();
                list.options.push_back(std::move(*option));
            }
    ToolbarItem item;
    item.id = "dateFormat.dateFormat";
    // This has to run before the list is moved into the item. When no option matches, the label
    // shows the current format text itself.
    item.label = (list.current ? list.options[*list.current].label : current) + " ▾";
    item.value = std::move(list);
    return ItemSection{module_section_label(module, "Date Format"), {std::move(item)}};
}

ItemSection stack_order_control(const Json& module) {
    const Json* reversed_member = module_member(module_config(module), "reverseStackOrder");
    // A missing or non-boolean member counts as sheet order.
    const bool reversed = reversed_member && reversed_member->is_boolean() && reversed_member->get<bool>();
    ToolbarItem item;
    item.id = "stackOrder.order";
    item.label = std::string(reversed ? "Reversed sheet order" : "Sheet order") + " ▾";
    // The index and the options must stay in step: entry 0 writes false and entry 1 writes true.
    item.value = ListValue{reversed ? 1u : 0u, "bar.reverseStackOrder",
                           {{"Sheet order", false}, {"Reversed sheet order", true}}};
    item.action.form = ItemActionForm::StackOrder;
    return ItemSection{module_section_label(module, "Segment Order"), {std::move(item)}};
}

}  // namespace kg::addin::toolbar
