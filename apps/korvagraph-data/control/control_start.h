// Opening the control channel at start-up: a fresh secret, the listener on
// 127.0.0.1, the secret's owner-only file beside the preference files (its
// path in the log), and the window's request handler. A failure is logged
// and the program runs without the channel.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/context.h"

namespace kg::data {

// The secret file's path when the channel runs (the program removes it at
// exit). `last_frame_painted`: whether the window's last frame painted
// anything new (a screenshot waits for a frame that did not).
std::optional<std::string> start_control_channel(sheet::ui::SpreadsheetUi& ui, const toolkit::Context& ctx,
                                                 std::uint16_t port, const std::optional<std::string>& folder,
                                                 std::function<bool()> last_frame_painted);

}  // namespace kg::data
