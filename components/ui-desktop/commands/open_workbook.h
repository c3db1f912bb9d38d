// Opening a workbook file from the command line, a drop, the recent list or
// the open dialog: a password-protected one asks for its password, other
// failures show in the message box; an opened one closes the File view,
// goes first in the recent list and shows what its reading warned about in
// the notice bar.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

// A large package shows its first screen at once (SpreadsheetUi::
// first_screen_opens): the rest of what the open does waits for the whole
// read, in finish_pending_opens.
void open_workbook_path(SpreadsheetUi& ui, const std::string& path);
// file.open of `args` (a path) with the window's first screen asked for
// when it may: a reply with `reading: true` is an open whose answer comes
// in the engine's finished_opens.
UiCommandResult run_open_command(SpreadsheetUi& ui, Json args);
// The document number of a `reading: true` reply; none for any other.
std::optional<std::uint64_t> first_screen_document(const SpreadsheetUi& ui, const UiCommandResult& result);
// The engine's answer to an open that showed its first screen, as
// run_ui_command_result gives a command's; none before it has ended.
std::optional<UiCommandResult> take_finished_open(SpreadsheetUi& ui, std::uint64_t doc_id);
// The window's own opens whose whole read has ended, finished as a whole
// open is; answers no open waits for are dropped.
void finish_pending_opens(SpreadsheetUi& ui);
void note_opened_workbook(SpreadsheetUi& ui, const std::optional<std::string>& path, const Json& result);
void show_open_warnings(SpreadsheetUi& ui, const Json& result);

}  // namespace kg::sheet::ui
