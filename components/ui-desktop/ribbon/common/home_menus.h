// The Home tab's drop-down bodies (Insert, Delete, Format, Clear, Fill,
// Paste, Sort & Filter, Find & Select) as command lists, and the
// conditional-formatting menu with its six submenus. The compact ribbon of
// the data sheet shows the same bodies where it has the same drop-downs.
#pragma once

#include <span>
#include <vector>

#include "components/ui-desktop/ribbon/common/ribbon_services.h"

namespace kg::sheet::ui {

void insert_cells_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void delete_cells_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void format_cells_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void clear_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void fill_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void paste_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void sort_filter_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void find_select_menu(SpreadsheetUi& ui, toolkit::Ui& menu);

// Highlight Cells Rules, Top/Bottom Rules, Data Bars, Color Scales, Icon
// Sets and Clear Rules as submenus, then "Manage Rules…"; the full ribbon's
// menu has "New Rule…" (a formula rule in the quick dialog) before Clear Rules.
void conditional_formatting_menu(SpreadsheetUi& ui, toolkit::Ui& menu, bool with_new_rule = false);

}  // namespace kg::sheet::ui
