// Writes that clear per-element overrides: the spacing a docked text keeps
// to its neighbours on one side (every spacing object is reset by the
// overlay's `reset_all_spacing_writes`) and the per-label visibility of
// direct series labels.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin::menu {

// The document paths of the docked texts, in this order: title, subtitle,
// footnote, legend, the axis titles of left, right, bottom, top.
const std::vector<std::string>& docked_text_paths();

// (P.spacing.<side>, null) for each (text path P, side "edge" or "inner")
// whose value there is a number.
std::vector<DocumentWrite> numeric_spacing_reset_writes(const Json& document,
                                                        const std::vector<std::pair<std::string, std::string>>& pairs);
// The positions in [from, to) whose side text equals `side`.
std::vector<std::size_t> docked_parts_on_side(const std::vector<std::string>& part_sides, std::string_view side,
                                              std::size_t from, std::size_t to);
// A set-property command writing null at "directLabels.overrides.<key>.visible"
// for each member (in key order) whose `visible` is present and not null.
std::vector<EditCommand> label_visibility_reset_commands(const Json* overrides);

}  // namespace kg::addin::menu
