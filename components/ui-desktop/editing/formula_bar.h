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
// The F4 cycle of the reference at the cursor: A1 -> $A$1 -> A$1 -> $A1 -> A1.
bool toggle_reference_at_cursor(CellEditState& edit);

}  // namespace kg::sheet::ui
