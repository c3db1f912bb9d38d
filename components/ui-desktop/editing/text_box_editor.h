// The text of a text box edited in place: a several-line field over the
// shape (inside its edge by 4 points, clipped to the cells), started by a
// double click on the shape; Escape cancels, a press outside the field
// commits it as `shape.setText` (a refusal shows the "Text Box" message
// and keeps the edit), and a shape that goes away takes its edit with it.
#pragma once

#include <cstdint>

#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// Starts editing a text box of the active sheet: a pending cell edit is
// committed first (a refused one keeps the cell editing) and another text
// box's edit ends; on a protected sheet the message box says so. True
// when the edit started.
bool begin_text_box_edit(SpreadsheetUi& ui, std::uint32_t shape_id);

// The field over the shape, for one frame (the grid's region); waits while
// another sheet is shown.
void text_box_editor(SpreadsheetUi& ui, toolkit::Ui& region);
// Escape and the press that commits, for one frame.
void text_box_editor_keys(SpreadsheetUi& ui, toolkit::Context& ctx);

}  // namespace kg::sheet::ui
