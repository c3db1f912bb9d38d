// The window's three message surfaces, shown each frame: the notice bar
// along the top (its action opens its dialog), the modal message box (it
// takes the frame's keys; OK, Enter or Escape close it) and the toast
// (2.5 s above the bottom edge on the tooltip layer); and, while a save
// waits for the book's calculation, the modal box that says so.
#pragma once

#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {

void show_notice_bar(SpreadsheetUi& ui, toolkit::Context& ctx);
void show_message_box(SpreadsheetUi& ui, toolkit::Context& ctx);
void show_output_wait(SpreadsheetUi& ui, toolkit::Context& ctx);
void show_toast(SpreadsheetUi& ui, toolkit::Context& ctx);

}  // namespace kg::sheet::ui
