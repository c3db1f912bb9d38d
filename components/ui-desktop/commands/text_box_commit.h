// The pending edit of a text box's text, ended on the command road: the
// commands that leave its sheet (files, undo, sheets, windows, objects),
// a dialog and a cell edit write it first.
#pragma once

#include <string>

#include "base/result.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"

namespace kg::sheet::ui {

// Ends the edit (none pending is a success): an unchanged text runs
// nothing; the error (the edit stays) when the edit's sheet is no longer the
// active one or `shape.setText` refused it.
kg::Result<void, std::string> commit_text_box_edit(SpreadsheetUi& ui);
// The same, a failure shown as the "Text Box" message; true on success.
bool commit_text_box_edit_or_say(SpreadsheetUi& ui);
// Drops the edit without writing it.
void cancel_text_box_edit(SpreadsheetUi& ui);
// Whether the pending edit's sheet is the active one (true with none).
bool text_box_sheet_is_active(const SpreadsheetUi& ui);

}  // namespace kg::sheet::ui
