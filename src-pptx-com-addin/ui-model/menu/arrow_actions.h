// New arrow annotations from the context menus: the two elements (anchors)
// a new arrow joins by default, the whole object of a new level arrow, and
// the commands that add a CAGR, difference or level arrow from a hit
// element, the selected bars and the chart's type and size.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

// The chart types that carry arrows and level lines.
bool arrow_chart_type(const Json& document);
// {"columnIndex", "seriesIndex", "type"}.
Json element_selector_json(std::uint32_t column, Json series, std::string_view kind);
// The series an anchor takes for a selected bar that carries none.
Json series_index_or_default(const MenuContext& context, const std::optional<Json>& series);

// Two anchors (JSON objects) for a hit column and series, or the first
// two columns without a hit.
std::array<Json, 2> category_anchor_pair(const ChartMenuState& facts, bool has_hit, std::uint32_t column,
                                         const Json& series);
std::array<Json, 2> anchor_pair_for_hit(const MenuContext& context, bool has_hit, std::uint32_t column,
                                        const Json& series);
// The columns of the default pair (0 and 1 where one is missing).
std::array<std::uint32_t, 2> element_index_selector(const MenuContext& context, bool has_hit, std::uint32_t column);

// The whole object of a new level arrow.
Json level_arrow_object(const MenuContext& context, bool has_hit, std::uint32_t column, Json series,
                        bool use_selection);

// "showCAGRArrow", "showDifferenceArrow" or "showLevelArrow" as the command
// that creates the new arrow under a fresh id; none on charts without arrows.
std::optional<EditCommand> arrow_actions(const MenuContext& context, std::string_view label,
                                         std::optional<ElementSelector> selector);

}  // namespace kg::addin::menu
