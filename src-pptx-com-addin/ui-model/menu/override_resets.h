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

// The positions in [from, to) whose side text equals `side`.
std::vector<std::size_t> docked_parts_on_side(const std::vector<std::string>& part_sides, std::string_view side,
                                              std::size_t from, std::size_t to);
// A set-property command writing null at "directLabels.overrides.<key>.visible"
// for each member (in key order) whose `visible` is present and not null.
std::vector<EditCommand> label_visibility_reset_commands(const Json* overrides);

}  // namespace kg::addin::menu
