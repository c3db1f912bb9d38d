// Opening the control channel at start-up: a fresh secret, the listener on
// 127.0.0.1, the secret's owner-only file beside the preference files (its
// path in the log), and the window's request handler. A failure is logged
// and the program runs without the channel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/sdl/sdl_window.h"

namespace kg::data {

// The secret file's path when the channel runs (the program removes it at
// exit). The window is the one whose frames serve the requests: a
// screenshot waits for a frame of it that painted nothing new.
std::optional<std::string> start_control_channel(sheet::ui::SpreadsheetUi& ui, toolkit::SdlWindow& window,
                                                 std::uint16_t port, const std::optional<std::string>& folder);

}  // namespace kg::data
