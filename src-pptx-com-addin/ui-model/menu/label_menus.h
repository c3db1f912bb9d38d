// The context menus of a chart's labels and area series: a data label (or
// the box behind one), a point of a line, an axis tick label and an area
// series (also a stacked-area chart's legend swatch). Each reads the menu
// context and returns its rows in display order (empty: no menu).
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"
#include "src-pptx-com-addin/ui-model/menu/menu_entries.h"

namespace kg::addin::menu {

// "Hide label" / "Show label" (or the plural forms for several selected
// labels), then the Marker section on line, area and combo charts.
std::vector<MenuEntry> data_label_context_menu(const MenuBuildContext& context);
// "Labels", "Hide data label" / "Add data label", then the Marker section.
std::vector<MenuEntry> line_point_context_menu(const MenuBuildContext& context);
// The "Gridline" section at the tick and the "Actions" section of the label.
std::vector<MenuEntry> axis_label_context_menu(const MenuBuildContext& context);
// Points, data labels, the legend item and the series-label entries of an
// area series; never empty.
std::vector<MenuEntry> area_context_menu(const MenuBuildContext& context);

}  // namespace kg::addin::menu
