// The window and the system clipboard: copying and cutting the selection
// (an HTML form for this program, plain text for every other), and pasting
// so that a copy made here pastes with its formats and formulas while text
// from elsewhere is read as typed input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

// `id` is "edit.copy" or "edit.cut".
void copy_selection_to_clipboard(SpreadsheetUi& ui, toolkit::Context& ctx, std::string_view id);
// Whether the window's selected object (a chart, a picture, a shape, a
// slicer) is on the active sheet: a paste then leaves the cells alone.
bool sheet_object_selected(const SpreadsheetUi& ui);
// The Paste button: the engine's own clipboard when the system clipboard
// still holds what was copied here, else the system clipboard's text.
// Nothing while a chart or another object of the sheet is selected: the
// cells under the old selection are not what the user points at.
void paste_internal_or_clipboard(SpreadsheetUi& ui);
// A paste of clipboard text.
void paste_external_clipboard(SpreadsheetUi& ui, const std::string& text);
// The clipboard's text with CR LF as LF; none when empty or unavailable.
std::optional<std::string> read_host_clipboard_text(const SpreadsheetUi& ui);
std::string normalize_line_endings(std::string_view text);

}  // namespace kg::sheet::ui
