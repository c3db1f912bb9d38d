// The font-name pickers' family list and the font-size box's command.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"

namespace kg::sheet::ui {

// The built-in family names the pickers offer, in their order (17 names).
std::span<const std::string> font_picker_families();

// Runs "home.fontSize" for the box's text: {"size": n}, null when n is not
// finite; nothing when the text does not read as a number.
void font_size_command(SpreadsheetUi& ui, std::string_view text);

}  // namespace kg::sheet::ui
