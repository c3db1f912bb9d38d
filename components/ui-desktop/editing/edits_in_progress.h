// Every edit that holds text in progress, written when the user leaves it
// by another way than Escape: the cell edit, a text box's text, a header or
// footer on the pages, a sheet tab's new name. The window's close, the
// File view, the commands that read the workbook whole or leave it, and
// the save keys pressed inside an editor call it. The table of the editors
// and their ways out is in the window's README.
#pragma once

#include <optional>
#include <string>

#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {

// Whether any of those edits is open.
bool edit_in_progress(const SpreadsheetUi& ui);
// The cell edit first (a refusal keeps it open with its message: false),
// then the text box (a refusal: the "Text Box" message, false), the header
// or footer and the tab's name. True when nothing is left open.
bool commit_edits_in_progress(SpreadsheetUi& ui);
// Ctrl+Shift+S ("file.saveAs"), Ctrl+S ("file.save") or Ctrl+P
// ("file.print", the Print page) pressed this frame, taken out of the
// frame's events (an editor would swallow it).
std::optional<std::string> take_file_chord(toolkit::Context& ctx);

}  // namespace kg::sheet::ui
