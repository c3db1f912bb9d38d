// The context menus of the chart's own parts: bars and legend swatches of
// bar charts, pie slices and the donut's centre text, the chart background,
// axes and gridlines, line series and scatter points. Each reads the menu
// context and returns its rows in display order (empty: no menu).
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"
#include "src-pptx-com-addin/ui-model/menu/menu_entries.h"

namespace kg::addin::menu {

// `series`: the menu of a legend swatch (the whole series).
std::vector<MenuEntry> bar_context_menu(const MenuBuildContext& context, bool series);
std::vector<MenuEntry> pie_context_menu(const MenuBuildContext& context);
std::vector<MenuEntry> pie_center_label_context_menu(const MenuBuildContext& context);
std::vector<MenuEntry> general_context_menu(const MenuBuildContext& context);
std::vector<MenuEntry> axes_context_menu(const MenuBuildContext& context);
std::vector<MenuEntry> gridline_context_menu(const MenuBuildContext& context);
std::vector<MenuEntry> line_context_menu(const MenuBuildContext& context);
std::vector<MenuEntry> scatter_context_menu(const MenuBuildContext& context);

}  // namespace kg::addin::menu
