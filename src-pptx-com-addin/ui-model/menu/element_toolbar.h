// The floating toolbar of a selection: the chart-level "Chart Settings"
// control when only the chart is selected, the toolbar of the hit element
// when the selection is made of elements of one toolbar type, else the
// closed toolbar. Replies are the JSON records of editing/toolbar_reply.h.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"

namespace kg::addin::menu {

enum class ToolbarSelection : std::uint8_t { ClosedOnRequest, ChartLevel, Mixed, Element };

// Legend icons are left out; no element left is the chart level; elements
// that all share one of the toolbar element types are an element
// selection.
ToolbarSelection classify_toolbar_selection(const std::vector<Json>& selection, bool closing);

// None only when a delegated builder has nothing for the element.
std::optional<Json> toolbar_for_selection(const MenuBuildContext& context, bool closing);
// The element toolbar of the context's hit element ("general" false).
std::optional<Json> build_toolbar(const MenuBuildContext& context);

// The "generalChart" control ("Chart Settings"), or nothing for a chart
// type without one.
std::vector<Json> chart_type_switcher(const MenuBuildContext& context);
// The types the chart-type choice switches between (empty for types that
// have no choice).
std::vector<std::string_view> switchable_chart_types(std::string_view chart_type);
Json orientation_toggle_control(const Json& document, std::string_view vertical_tooltip,
                                std::string_view horizontal_tooltip);

// The "axisLine" and "gridline" element controls (empty when the element
// has no axis side).
std::vector<Json> axis_line_toolbar(const MenuBuildContext& context);
std::vector<Json> gridline_toolbar(const MenuBuildContext& context);
// Some selected item is a gridline ("key" "gridLine-...") at the side.
bool gridline_item_at_position(const std::vector<Json>& selection, std::string_view side);

}  // namespace kg::addin::menu
