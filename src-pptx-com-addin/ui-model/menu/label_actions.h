// Context-menu actions on labels and series: a bar's or label's data label
// and total label toggled, arrows drawn from a hit bar or total label, a
// waterfall's labels, a line or area series' data labels, point markers,
// legend entry and level arrow, and one point's marker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

// A bar, data label or total label of a bar-type chart.
std::optional<EditCommand> total_label_actions(const MenuContext& context, std::string_view command_id);
// The data and total labels of a waterfall.
std::optional<EditCommand> waterfall_label_toggle_command(const MenuContext& context, std::string_view command_id);
// A whole line, area or combo series (its line, area or legend entry).
std::optional<EditCommand> series_data_label_actions(const MenuContext& context, std::string_view command_id);
// One point's marker of a line or area series toggled.
std::optional<EditCommand> point_marker_actions(const Json& document, const ChartMenuState& facts, std::uint32_t series,
                                                std::uint32_t column);
// A right-click on a total label: its arrows (CAGR, difference, level)
// from the previous column to this one; totals shown or hidden.
std::optional<EditCommand> total_label_element_actions(const MenuContext& context, std::string_view command_id);

// The gridlines of one axis side switched on or off, their per-gridline
// overrides discarded; none when the axis has no gridline settings.
std::optional<EditCommand> gridlines_visibility_command(const Json& document, std::string_view side, bool visible);
// "showSizeKey" / "hideSizeKey": the size key toggled, or made whole.
std::optional<EditCommand> size_key_legend_actions(const Json& document, std::string_view command_id);
// The title, subtitle or footnote (`key`) toggled; one shown with no
// text gets the placeholder first. None when it is missing.
std::optional<EditCommand> title_visibility_command(const Json& document, std::string_view key,
                                                    std::string_view placeholder);
// A new level line across the middle of the value range, on the arrow
// charts and scatter charts; none without a value range.
std::optional<EditCommand> level_line_actions(const Json& document, const ChartMenuState& facts);

}  // namespace kg::addin::menu
