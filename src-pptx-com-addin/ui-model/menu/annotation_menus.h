// The context menus of annotations and of the legend as a whole: an axis
// break, a level line, a shaded region, a CAGR, difference or level arrow,
// the legend and a bubble chart's size key. Each reads the menu context and
// returns its rows in display order (empty: no menu); a removal item is
// offered only while its annotation is still in the chart document.
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"
#include "src-pptx-com-addin/ui-model/menu/menu_entries.h"

namespace kg::addin::menu {

// "Remove break" for a break of the primary value axis.
std::vector<MenuEntry> axis_break_context_menu(const MenuBuildContext& context);
// "Remove" for a level line in `annotations.levelLines`.
std::vector<MenuEntry> level_line_context_menu(const MenuBuildContext& context);
// "Shaded region", "Delete shaded region".
std::vector<MenuEntry> shaded_region_context_menu(const MenuBuildContext& context);
// One "Remove" item, its command by the collection holding the arrow (no
// command when none does).
std::vector<MenuEntry> arrow_context_menu(const MenuBuildContext& context);
// The legend's own item, "Show all legend items", the series-label entries
// and the size key's item.
std::vector<MenuEntry> legend_context_menu(const MenuBuildContext& context);
// The key title's and the size key's items (none without a size key).
std::vector<MenuEntry> size_key_context_menu(const MenuBuildContext& context);

}  // namespace kg::addin::menu
