// How the window system knows the program's window: the icon a chart's data
// sheet shows (the logo's picture built into the program) and the record
// of the id and icon a window was opened with, which the window reports to
// its control channel.
#pragma once

#include <memory>

#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/image/image.h"
#include "toolkit/sdl/sdl_window.h"

namespace kg::data {

// The logo's 64 x 64 picture; none when it does not decode (the window then
// keeps the system's icon).
std::shared_ptr<const toolkit::Image> data_sheet_icon();

// The application id SDL gave the window and the icon it was opened with.
sheet::ui::SpreadsheetUi::WindowIdentity window_identity(const toolkit::SdlWindow& window);

}  // namespace kg::data
