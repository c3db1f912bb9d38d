// What OK does: the dialog's values reshaped into its command's arguments,
// the command run through the command road, and the dialog closed, kept
// open with the error shown, or followed by another dialog.
#pragma once

#include "base/json.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/input.h"

namespace kg::sheet::ui {

// The arguments OK sends: a copy of `values` reshaped by kind.
Json dialog_command_arguments(const DialogState& state);
// Paste Special's letter keys (F formulas, V values, T formats, C comments,
// E transpose), taken out of the frame's input so no other widget gets them.
void paste_special_letter_keys(SpreadsheetUi& ui, DialogState& state, toolkit::InputState& input);
// The apply step; clears `keep_open` when the dialog is done.
void apply_dialog_step(SpreadsheetUi& ui, DialogState& state, bool& keep_open);

}  // namespace kg::sheet::ui
