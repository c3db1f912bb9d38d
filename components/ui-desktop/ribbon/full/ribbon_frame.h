// The top of the spreadsheet editor's window: the 38-point title bar (its
// whole band drags the window, a double click maximises or restores it;
// AutoSave, Home, Save, Undo with its history, Redo, More commands, the
// document's title centred) and below it the full ribbon: a row of tabs
// (File, the six fixed tabs, the contextual ones) over a rounded card
// holding the selected tab's body. A click on the selected tab collapses
// the card or brings it back; in data-sheet mode the card shows the
// compact ribbon and the tab row is gone.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The six tabs every workbook shows, in their order.
std::span<const std::string_view> fixed_ribbon_tabs();
// The contextual tabs that apply now, in their order: "Table Design" while
// the active cell lies in a table, "Chart Design" while a chart of the
// active sheet is selected. None without an open sheet.
std::vector<std::string> contextual_tabs(const SpreadsheetUi& ui);

// The ribbon panel's height this frame: 126 (the tab row, or a data
// sheet's title row, over the card), 34 while collapsed.
double ribbon_panel_height(const SpreadsheetUi& ui);
// The data sheet's title row, where the tab headers stand in the editor:
// the program's logo at 20 x 20 and the chart's title (the host's caption,
// else "Chart data").
void data_sheet_title_row(SpreadsheetUi& ui, toolkit::Ui& row);

// The two panels, each once a frame before the grid: the title bar first
// (only while the window shows one), then the ribbon.
void title_bar(SpreadsheetUi& ui, toolkit::Context& ctx);
void ribbon_tabs(SpreadsheetUi& ui, toolkit::Context& ctx);
// The region of the window's keyboard (F6 and a Tab walk of its own) that
// the current tab's controls make: its tab headers stand outside it.
toolkit::Id ribbon_focus_region();

// The row of tab headers (the File button, then each tab) and the File
// button alone; `collapsed_at_start` is the collapsed flag as the frame
// began (a click collapses or expands from it).
void ribbon_tab_header_row(SpreadsheetUi& ui, toolkit::Ui& row, bool collapsed_at_start);
void file_tab_button(SpreadsheetUi& ui, toolkit::Ui& row);

// The width of the card's inside that the selected tab's body had this
// frame (its groups fold to fit it); none before the card was laid out.
std::optional<double> ribbon_body_room(toolkit::Context& ctx);

// The vertical rule between two groups of a tab body: a slot 13 x 72.
void ribbon_group_separator(toolkit::Ui& ui);

// The key-tip badge centred on a control's bottom edge, for the one command
// it runs, or (a drop-down button) for the commands its menu reaches.
void command_key_tip(SpreadsheetUi& ui, toolkit::Ui& at, toolkit::Rect control, const std::string& id);
void commands_key_tip(SpreadsheetUi& ui, toolkit::Ui& at, toolkit::Rect control, std::span<const std::string> ids);

// The quick-access menus: the undo history (the newest 20 entries, newest
// first; the k-th undoes k steps) and More commands.
void undo_history_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void more_commands_menu(SpreadsheetUi& ui, toolkit::Ui& menu);

}  // namespace kg::sheet::ui
