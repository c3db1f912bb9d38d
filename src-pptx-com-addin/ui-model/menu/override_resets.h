// Writes that clear per-element overrides: the per-label visibility of direct
// series labels (a docked text's spacing is reset by the overlay's
// `reset_spacing_writes` and `reset_all_spacing_writes`).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin::menu {

// A set-property command writing null at "directLabels.overrides.<key>.visible"
// for each member (in key order) whose `visible` is present and not null.
std::vector<EditCommand> label_visibility_reset_commands(const Json* overrides);

}  // namespace kg::addin::menu
