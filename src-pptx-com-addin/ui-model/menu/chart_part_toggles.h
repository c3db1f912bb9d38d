// The general chart menu's rows: titles, axes, legend, data, total and
// series labels, gridlines and the size key shown or hidden (a show and a
// hide row of one element both toggle, or take the state the menu facts
// propose), and new parts inserted: an axis break, a shaded region, a
// level line, an arrow. None means the row has no action.
#pragma once

#include <optional>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

std::optional<EditCommand> toggle_chart_part(const MenuContext& context, std::string_view command_id);

// "addAxisBreak": a break in the middle of the primary value axis, between
// the two ticks around the middle (a tenth of their distance in from each),
// else a tenth of the range wide; none without that axis or its range.
// When the layout would not draw that break (its middle is where a segment
// ends) the segment ends count as ticks too.
std::optional<EditCommand> axis_break_action(const Json& document, const ChartMenuState& facts);

}  // namespace kg::addin::menu
