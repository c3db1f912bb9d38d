// The once-only hint over the docked spacing handles: "Drag the blue bars to
// adjust spacing" under the first gap handle of the target list, until the
// user has seen it (the pointer took the chart elsewhere, the handle went,
// or a gap handle was pressed). Once seen, a marker file in the add-in's
// home folder keeps it from showing again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"

namespace kg::addin::overlay {

inline constexpr const char* kSpacingHintText = "Drag the blue bars to adjust spacing";

struct SpacingHintState {
    bool once_done = false;                  // seen: never shown again
    std::optional<std::string> hinted_id;    // the gap handle's element the hint was shown for
};

struct SpacingHintStep {
    std::optional<SpacingTarget> shown;  // the handle the pill stands under this frame
    bool mark_seen = false;              // the hint became seen now: write the marker
};

// One painted frame: the first docked-spacing target of `targets` gets the
// hint while it is not seen and no handle drag runs. A frame without a drag
// whose first gap handle belongs to another element than the one hinted
// (or that has none any more) makes the hint seen; a running drag leaves
// the state alone.
SpacingHintStep spacing_hint_step(SpacingHintState& state, const std::vector<HandleTarget>& targets, bool drag_running);

// A press on a gap handle: the hint is seen (true when it was not yet).
bool spacing_hint_pressed(SpacingHintState& state);

}  // namespace kg::addin::overlay
