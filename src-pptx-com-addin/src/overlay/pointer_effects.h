// The effect step: after a pointer or key step of the overlay, the output
// signals the step left in the controller (`OverlayState::controller`) are
// carried out and reset, in the controller's order: the mouse capture, the
// cursor, the timers it set or killed (in order), the sync with the host's
// selection a press asked for (posted as +5), and the running handle drag's
// newest path sample (kept with the drag, at most 512 of them).
#pragma once

#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

void apply_pointer_effects(OverlayState& state);

}  // namespace kg::addin
