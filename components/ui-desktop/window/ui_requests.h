// The engine's UI requests carried out: the dialogs, messages, links and
// cell edits its commands asked the window for. The frame does it once, after
// its panels and before the dialog host, so a dialog a command of the frame
// asked for shows in that frame; the command road, the editors and the
// control channel leave the requests queued.
#pragma once

#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

void process_pending_ui_requests(SpreadsheetUi& ui);

}  // namespace kg::sheet::ui
