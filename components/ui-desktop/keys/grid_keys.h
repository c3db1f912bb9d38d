// The grid's keyboard: while no editor owns the keys, every press goes
// first to the key map, then to the navigation and editing keys below it
// (arrows, Tab, Enter, Space, Delete, Backspace, Home, End, the page keys,
// F2, F9),
// then, with Ctrl held, to the grid's Ctrl chords. Typed text starts an
// edit of the active cell; Ctrl+C, Ctrl+X and Ctrl+V (and the keyboard's
// own copy, cut and paste keys) copy, cut and paste.
#pragma once

#include <string_view>

#include "components/ui-desktop/editing/editor_ids.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

// Handles the frame's keys and text for the grid (after its pointer input).
void handle_grid_keys(SpreadsheetUi& ui, toolkit::Context& ctx);

// Whether the active cell is a check box (its number format is "checkbox");
// Space toggles it.
bool active_cell_is_checkbox(const SpreadsheetUi& ui);
// Follows a link's target: a place in the workbook is gone to (and
// brought into view); an outside address asks first (the "openLink"
// dialog, which opens it through the host's link opener); a refused one
// says why in the "Hyperlink" message.
void open_hyperlink(SpreadsheetUi& ui, std::string_view target);
// Deletes the selected drawing object (a chart, picture or shape of the
// active sheet) and clears the object selection; false when none is
// selected or it is not on the sheet.
bool delete_selected_object(SpreadsheetUi& ui);

// The rows one page key moves: the cell area's height in default rows, at least 1.
std::int64_t page_rows(const GridLayout& layout, float default_row_height);

}  // namespace kg::sheet::ui
