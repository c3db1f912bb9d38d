// The engine's UI requests carried out: the dialogs, messages, links and
// cell edits its commands asked the window for.
#pragma once

#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

void process_pending_ui_requests(SpreadsheetUi& ui);

}  // namespace kg::sheet::ui
