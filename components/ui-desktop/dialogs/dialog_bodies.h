// The dialogs with a body of their own, each drawn by the host into the
// window's content area with the frame's `apply` and `keep_open` flags.
#pragma once

#include <string>
#include <string_view>

#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

void format_cells_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
void find_replace_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);
void go_to_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
void name_manager_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);
void rules_manager_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui);
void insert_function_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
// The Insert Function filter: an empty search matches every entry, else the
// shown name or the description, ASCII-lowered, must contain it.
bool function_matches_search(const SpreadsheetUi& ui, std::string_view search, const Json& entry);
// A rules-manager row: "{n}. {type}  applies to {ranges}".
std::string rule_row_text(std::size_t index, const Json& rule);

void sort_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);

}  // namespace kg::sheet::ui
