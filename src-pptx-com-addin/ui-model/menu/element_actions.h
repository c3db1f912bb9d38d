// The edit command each context-menu row carries out: first by the row's
// label (direct series labels, total labels), then by the menu kind and
// the row's command id. None means the add-in has no action for the row.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

std::optional<EditCommand> element_actions_b(const MenuContext& context, std::string_view label);
std::optional<EditCommand> element_actions(const MenuContext& context, std::uint8_t kind, std::string_view command_id);
// "showDataLabel" / "hideDataLabel" on one hit data label.
std::optional<EditCommand> single_data_label_command(const MenuContext& context, std::string_view command_id);

// "directLabels.visible" = show and "legend.visible" = !show, one step.
EditCommand direct_labels_toggle_command(bool show);
// Direct labels on: `directLabels.visible` is true (and the chart offers them).
bool direct_labels_on(const Json& document);

}  // namespace kg::addin::menu
