// The full ribbon's Home tab: Paste and the Clipboard column, the Font,
// Alignment and Number groups, the Styles buttons with their menu and
// galleries, the Cells column and the Editing column with Sort & Filter and
// Find & Select. Every control runs its command through the command road,
// shows its key-tip badge and reads the active cell's style for its state.
#pragma once

#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The whole body for this frame, left to right, a separator between groups.
void home_tab_clipboard_styles(SpreadsheetUi& ui, toolkit::Ui& body);

// The Alignment group's Orientation and Merge & Center menus.
void orientation_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void merge_menu(SpreadsheetUi& ui, toolkit::Ui& menu);

}  // namespace kg::sheet::ui
