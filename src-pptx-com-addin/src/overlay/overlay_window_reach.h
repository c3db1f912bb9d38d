// How far the overlay window reaches around the shown chart: the chart's
// frame with the frame grips' hit zones, the orientation knob's whole ring
// and the axis eye. The window spans that much even where it paints
// nothing, so that a press on any of them reaches the overlay although no
// pointer move told the controller where the pointer is; its hit test
// still lets a press on the empty margin through to the slide.
#pragma once

#include <optional>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

// Frame grips take presses this far (pixels × DPI scale) beyond the frame.
inline constexpr double kFrameGripReach = 16;

// In screen pixels; none without a shown chart. The controller is placed
// for the shown chart first.
std::optional<platform::window::Rect> overlay_window_reach(OverlayState& state);

}  // namespace kg::addin
