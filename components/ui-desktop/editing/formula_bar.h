// The formula bar (the name box and the formula field under the ribbon) and
// the in-cell editor over the active cell: two places of one pending cell
// edit. The editing place handles the keys (Enter, Tab and their Shift
// forms commit and move; Escape closes the function list, drops the
// AutoComplete suggestion or cancels; Alt+Enter breaks the line; Ctrl+Enter
// fills the selection; Ctrl+Shift+Enter enters an array formula; F4 cycles
// the reference at the cursor through its "$" forms; in a typed edit the
// arrows point at cells while the formula invites a reference), colours the
// formula's references, lists matching function names and shows the
// signature of the function around the cursor; the other place mirrors it.
#pragma once

#include <cstdint>

#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

// The bar's panel: 30 points high (72 expanded).
void show_formula_bar(SpreadsheetUi& ui, toolkit::Context& ctx);
// The in-cell editor over the edited cell while an edit is pending on the
// shown sheet (the grid's layout of this frame places it).
void show_cell_editor(SpreadsheetUi& ui, toolkit::Ui& region);

// One place of the pending edit: `in_bar` for the formula bar.
void formula_editor(SpreadsheetUi& ui, toolkit::Ui& region, bool in_bar, toolkit::FontRequest font, bool expanded,
                    double width);

// Inserts (or moves, or extends with `extend`) the pointed reference in the
// editor by a step from the cell it last pointed at (the edited cell at first).
void insert_reference_at_cursor(SpreadsheetUi& ui, std::int64_t dr, std::int64_t dc, bool extend);
// Pointing with the pointer while the formula invites a reference (each
// false when it does not, or when no edit is open). A press on a cell
// inserts its reference and starts pointing from it; a drag extends the
// pointed reference from that cell to `target`; a click on a row or column
// header inserts the whole line's reference. A reference to another sheet
// than the edited one carries the shown sheet's name.
bool point_at_cell(SpreadsheetUi& ui, CellRef cell);
bool extend_pointed_reference(SpreadsheetUi& ui, CellRef target);
bool insert_header_reference(SpreadsheetUi& ui, const RangeRef& range);

// The pop-up under the editing place: the function names that begin with
// the typed word ("Æ  " and the name, the selected one with its
// description as hover text, the description again under a separator; a
// click accepts the name), or else the signature of the call around the
// cursor with its current argument in bold and the description.
void function_suggestion_popup(CellEditState& edit, toolkit::Ui& popup);

// The F4 cycle of the reference at the cursor: A1 -> $A$1 -> A$1 -> $A1 -> A1.
bool toggle_reference_at_cursor(CellEditState& edit);

}  // namespace kg::sheet::ui
