// Presses that start a handle drag at once instead of selecting: a press
// on a label, a pie label, a text box's body, a level line, an axis break,
// the size key, the legend (unless handles are ignored while a press is
// handed on) and, without Ctrl or Shift, a shaded region. The drag runs on
// the overlay model's handle drags; the controller keeps it in
// `handle_drag` with the chart's elements as its first preview.
#pragma once

#include <cstdint>

#include "src-pptx-com-addin/ui-model/overlay/overlay_controller.h"

namespace kg::addin::overlay {

// Whether a press on the target starts its drag at once (bit 0 Ctrl, bit 8
// Shift of `modifiers`).
bool press_starts_drag(const HandleTarget& target, std::uint32_t modifiers, bool ignore_handles);

// Starts the drag of the target pressed at the pixel point: true when one
// runs now (a repaint asked for; a pointer drag also asks for the mouse).
// Its first preview is the chart as shown, the chart without the break for
// an axis break's drag. A keyboard drag follows no pointer: the arrow keys
// step it. Nothing happens while another drag runs, without a model, or for
// a target whose drag the chart cannot give (no layout, missing document
// values).
bool begin_handle_drag(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y,
                       bool keyboard);
// The same for a press (not a keyboard drag).
bool begin_handle_drag_from_target(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y);

// The first steps of a left press on the engaged chart: a handle target
// under the point that starts its drag at once, else (without Ctrl, Shift,
// ignored handles or a mode) the legend under the point. True when a drag
// began; `press_on_handle` then says the press may still be a plain click
// (the legend, or any press that fell through to the legend).
bool press_handle_drag(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers);

}  // namespace kg::addin::overlay
