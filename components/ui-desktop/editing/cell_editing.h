// Starting, committing and cancelling the edit of a cell (typed into the
// cell or the formula bar): the text an edit starts with, which command a
// committed edit becomes, where the selection goes afterwards, and the edit
// mode the status bar shows. A refused commit (a formula that does not
// read, a validation rule that stops the entry, an engine error) shows its
// message and leaves the edit open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

// Opens an edit of the active cell (the top-left cell of its merge), with
// `seed` as its text when given (Enter mode), else the cell's own text in
// the editor's form (Edit mode). False when nothing was opened.
bool begin_cell_edit(SpreadsheetUi& ui, std::optional<std::string> seed, bool in_formula_bar);
// True when there was no edit or it was written; false when refused (the
// edit stays open). (dr, dc): the move after a successful commit. `array`
// enters an array formula; `fill` fills the text into the selection.
bool commit_cell_edit(SpreadsheetUi& ui, std::int64_t dr, std::int64_t dc, bool array = false, bool fill = false);
// Drops the pending edit without writing.
void cancel_cell_edit(SpreadsheetUi& ui);
// Moves the selection after a commit: within a multi-cell selection the
// active cell steps through it, else the selection moves.
void move_after_enter(SpreadsheetUi& ui, std::int64_t dr, std::int64_t dc);
// Puts the editor's cursor after its last character.
void put_cursor_at_end(SpreadsheetUi& ui);

// The formula bar's text for the active cell while nothing is edited.
std::string formula_bar_text(const SpreadsheetUi& ui);
// The name box's text: a defined name naming exactly the selection, else
// "3R x 2C" while a drag selects, else the active cell ("B7").
std::string name_box_text(const SpreadsheetUi& ui, bool dragging = false);
// The names the name box's drop-down lists, in the workbook's order: the
// workbook's names and those of the active sheet, hidden ones left out.
std::vector<std::string> name_box_names(const SpreadsheetUi& ui);

// The open edit's formula references as the grid outlines them (their
// sheet, cells and colour); none when no edit is open or it names no cell.
std::optional<FormulaReferences> grid_formula_references(const SpreadsheetUi& ui);

}  // namespace kg::sheet::ui
