// Opening a workbook file from the command line, a drop, the recent list or
// the open dialog: a password-protected one asks for its password, other
// failures show in the message box; an opened one closes the File view,
// goes first in the recent list and shows what its reading warned about in
// the notice bar.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

void open_workbook_path(SpreadsheetUi& ui, const std::string& path);
void note_opened_workbook(SpreadsheetUi& ui, const std::optional<std::string>& path, const Json& result);
void show_open_warnings(SpreadsheetUi& ui, const Json& result);

}  // namespace kg::sheet::ui
