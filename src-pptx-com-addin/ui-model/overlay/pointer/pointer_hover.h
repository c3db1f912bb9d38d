// The pointer resting over the slide while no button is held: the hover
// state of the knobs and grips, another chart's outline, the hovered element
// of the overlay's chart with its hover times, the frame area flags and the
// handle target under the pointer. Nothing is drawn here: every change asks
// for a repaint (the frame flags also for a result), and the paint list
// reads the fields.
#pragma once

#include <cstdint>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// A pointer move to (x, y) overlay pixels, from the host's `window`.
// Nothing changes while a handle drag runs or a press on the bare slide is
// armed.
void overlay_pointer_hover(OverlayController& c, std::int32_t x, std::int32_t y, std::uintptr_t window);

}  // namespace kg::addin::overlay
