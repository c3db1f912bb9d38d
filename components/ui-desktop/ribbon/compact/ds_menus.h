// The compact ribbon's drop-down bodies: underline styles, border presets,
// fill and font colours, accounting formats, the Insert, Delete, Format,
// AutoSum, Fill, Clear and Find lists, the conditional-formatting and Sort &
// Filter menus (the Home tab's bodies), and a folded group's pop-up.
#pragma once

#include <cstddef>
#include <span>

#include "components/model/workbook/style.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"

namespace kg::sheet::ui {

// The body of the menu that item `item`'s button or arrow opens.
void data_sheet_menu_body(SpreadsheetUi& ui, toolkit::Ui& menu, int item);

void data_sheet_underline_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void data_sheet_borders_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
// `fill` chooses the fill colour menu (no-colour entry "No Fill") over the
// font colour menu ("Automatic", whose choice is sent as "auto").
void data_sheet_colour_menu(SpreadsheetUi& ui, toolkit::Ui& menu, bool fill);
// What choosing `chosen` in a colour menu does (remember, then run).
void data_sheet_colour_chosen(SpreadsheetUi& ui, bool fill, const std::string& chosen);
void data_sheet_border_chosen(SpreadsheetUi& ui, const std::string& preset);
void data_sheet_accounting_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void data_sheet_items_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::span<const MenuCommandItem> items);
void data_sheet_format_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void data_sheet_autosum_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void data_sheet_fill_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void data_sheet_clear_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void data_sheet_find_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void folded_ribbon_popup(SpreadsheetUi& ui, toolkit::Ui& popup, std::size_t group, const Style& style);

}  // namespace kg::sheet::ui
