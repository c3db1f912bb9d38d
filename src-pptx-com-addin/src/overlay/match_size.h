// "Match size" for several selected charts: every chart takes the width,
// the height or both of the first one the follower holds (its left and
// top kept), refitted in one undo entry. The result is kept as the
// overlay's last resize.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

enum class MatchSizeMode : std::uint8_t { width = 0, height = 1, both = 2 };

// {"match": "Width" | "Height" | "Both", "reference": the first chart's
// ref, "changed": the charts whose frame changes, then "results" (the
// refit's charts) or "error" {"code", "message"} when any changed};
// nothing with fewer than two charts. The overlay is synced with the
// reason "match_size".
std::optional<Json> match_size(OverlayState& state, MatchSizeMode mode);

// A right press on a chart held with others: the kit popup "Match size"
// ("Same width", "Same height", "Same size") at the press point (screen
// pixels), owned by the host's main window and drawn at the view's scale;
// the row picked runs match_size. Nothing while no chart is shown. Called
// with the overlay state free: the popup runs its own loop.
void run_match_size_popup(platform::window::Point at);

}  // namespace kg::addin
