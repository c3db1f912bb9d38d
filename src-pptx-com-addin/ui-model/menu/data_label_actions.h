// Data labels of several selected elements shown or hidden at once, and
// the per-element visibility overrides that the label and point-marker
// actions write: one "visible" member of an override entry set or cleared,
// entries left empty removed.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

// Selected data labels (two or more) shown ("showDataLabel") or hidden.
std::optional<EditCommand> data_label_actions(const MenuContext& context, std::string_view command_id);
// Selected line points' data labels shown ("showDataLabel") or hidden.
std::optional<EditCommand> point_data_label_actions(const MenuContext& context, std::string_view command_id);

// Whether the chart-wide flag shows the data labels of the series (one
// flag, or one per series with the first standing for series past the end).
bool series_data_labels_visible(const Json& document, std::uint64_t series);

// map[k1][k2].visible false when hidden, removed when shown; emptied
// entries removed.
void set_override_hidden(Json& map, const std::string& k1, const std::string& k2, bool shown);
// map[k1][k2].visible = wanted, or removed when both wanted and the default
// show it; emptied entries removed. A value that is not an object is left.
void set_override_visibility(Json& value, const std::string& k1, const std::string& k2, bool wanted,
                             bool default_shown);

std::size_t count_selected_data_labels(const std::vector<Json>& selection);
std::size_t count_selected_line_points(const std::vector<Json>& selection);

}  // namespace kg::addin::menu
