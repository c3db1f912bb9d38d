// Writes that clear per-element overrides: the spacing a docked text keeps
// to its neighbours (one side, or every spacing object that is set) and the
// per-label visibility of direct series labels.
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
// (P.spacing, null) for each docked text whose spacing holds a finite
// "edge" or "inner" of 0 or more.
std::vector<DocumentWrite> spacing_object_reset_writes(const Json& document);
// The positions in [from, to) whose side text equals `side`.
std::vector<std::size_t> docked_parts_on_side(const std::vector<std::string>& part_sides, std::string_view side,
                                              std::size_t from, std::size_t to);
// A set-property command writing null at "directLabels.overrides.<key>.visible"
// for each member (in key order) whose `visible` is present and not null.
std::vector<EditCommand> label_visibility_reset_commands(const Json* overrides);

}  // namespace kg::addin::menu
