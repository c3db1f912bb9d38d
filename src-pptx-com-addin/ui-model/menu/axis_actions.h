// Context-menu actions on axes: one axis label or the gridline through its
// value shown or hidden, and on an axis line its visibility, title (a
// default text filled in), tick marks and all its labels.
#pragma once

#include <optional>
#include <string_view>

#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

// A right-click on an axis label.
std::optional<EditCommand> axis_label_actions(const MenuContext& context, std::string_view command_id);
// A right-click on an axis line or its area.
std::optional<EditCommand> axis_actions(const MenuContext& context, std::string_view command_id);

}  // namespace kg::addin::menu
