#include "src-pptx-com-addin/ui-model/menu/override_resets.h"

#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::addin::menu {

std::vector<std::size_t> docked_parts_on_side(const std::vector<std::string>& part_sides, std::string_view side,
                                              std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < to && i < part_sides.size(); ++i)
        if (part_sides[i] == side) out.push_back(i);
    return out;
}

std::vector<EditCommand> label_visibility_reset_commands(const Json* overrides) {
    std::vector<EditCommand> out;
    if (!overrides || !overrides->is_object()) return out;
    for (const auto& [key, value] : overrides->items())
        if (value.is_object() && value.contains("visible") && !value["visible"].is_null())
            out.push_back(make_set_property_command("directLabels.overrides." + key + ".visible", nullptr));
    return out;
}

}  // namespace kg::addin::menu
