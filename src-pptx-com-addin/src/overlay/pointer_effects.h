// The effect step: after a pointer or key step of the overlay, what the step
// asked of the window (`OverlayState::effects`) is carried out and taken:
// the timers it set or killed, in order, and the sample of a running handle
// drag's path (kept with the drag, at most 512 of them).
#pragma once

#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

void apply_pointer_effects(OverlayState& state);

}  // namespace kg::addin
