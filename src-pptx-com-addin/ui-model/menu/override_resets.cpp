/*
 * Lists the edit commands that clear explicit label visibility, leaving the overrides passed in
 * untouched.
 */
#include "src-pptx-com-addin/ui-model/menu/override_resets.h"

#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::addin::menu {

std::vector<EditCommand> label_visibility_reset_commands(const Json* overrides) {
    std::vector<EditCommand> out;
    if (!overrides || !overrides->is_object()) return out;
    // An entry "3" with `visible` false yields a null for "directLabels.overrides.3.visible";
    // entries without a set flag need no command.
    for (const auto& [key, value] : overrides->items())
        if (value.is_object() && value.contains("visible") && !value["visible"].is_null())
            out.push_back(make_set_property_command("directLabels.overrides." + key + ".visible", nullptr));
    return out;
}

}  // namespace kg::addin::menu
