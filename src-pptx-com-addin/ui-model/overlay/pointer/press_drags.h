// Presses that start a handle drag at once instead of selecting: a press
// on a label, a pie label, a text box's body, a level line, an axis break,
// the size key, the legend (unless handles are ignored while a press is
// handed on) and, without Ctrl or Shift, a shaded region. The drag runs on
// the overlay model's handle drags; the controller keeps it in
// `handle_drag` with the chart's elements as its first preview. Also the
// overlay window's press on a handle, held until the pointer leaves the
// drag threshold, and a docked gap's double press.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/shaded_region_drag.h"

namespace kg::addin::overlay {

// Whether a press on the target starts its drag at once (bit 0 Ctrl, bit 8
// Shift of `modifiers`).
bool press_starts_drag(const HandleTarget& target, std::uint32_t modifiers, bool ignore_handles);

// Whether the target is one of the selected axis break's own: its band or
// an edge, shown while the break is selected (`selected_axis_break_layout`).
// A press there keeps the break selected: the chart's elements under it are
// those of the chart laid out without the break, where no break lies.
bool on_selected_axis_break(const OverlayController& c, const HandleTarget& target);

// Whether the overlay window's press on the target also selects the element
// under the point, as any press on the chart does: an element dragged whole
// (an object target) is also an element, so a click on it selects it,
// except on the selected break's band, which keeps the break. A value
// handle's press never selects.
bool press_selects_element(const OverlayController& c, const HandleTarget& target);

// Starts the drag of the target pressed at the pixel point: true when one
// runs now (a repaint asked for; a pointer drag also asks for the mouse).
// Its first preview is the chart as shown, the chart without the break for
// an axis break's drag. A keyboard drag follows no pointer: the arrow keys
// step it. Nothing happens while another drag runs, without a model, for
// a target whose drag the chart cannot give (no layout, missing document
// values), for a chart without a frame element, or when the frame grown
// for the readout (`handle_drag_clip`) leaves nothing of the overlay's box.
// The area a drag's readout stays inside (window pixels): the drag's area
// (slide points) through the view, widened outwards to whole pixels, grown
// by ceil(86 × DPI scale) on every side so a readout may stand beside the
// chart, and cut to the overlay's pixel box. None when the area or the cut
// is empty.
std::optional<PaintRect> handle_drag_clip(const OverlayView& view, const chart::Rect& area_pt, const PixelHitBox& box);

bool begin_handle_drag(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y,
                       bool keyboard);
// The same for a press (not a keyboard drag). A press on a docked gap's
// handle is first held against the last such press
// (`press_spacing_double`): a double press starts no drag.
bool begin_handle_drag_from_target(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y);

// The double-press test of a press on a docked gap's handle: the gap
// becomes the pressed one (`pressed_spacing`, which the arrow keys step)
// and the spacing hint is due. A second press on the same element and side
// within the double-click time of the last one (`last_spacing_press`, by
// the hooks' clock) is a double press: the writes that put the gap back to
// automatic become `pending_writes` (kind "docked_spacing_reset", NaN start
// and end), or a repaint is asked for when it is automatic already, and the
// earlier press is forgotten (a third quick press drags again). True for a
// double press; false for any other press or target.
bool press_spacing_double(OverlayController& c, const HandleTarget& target);

// The target the overlay window's press at the pixel point takes: the
// handle target under it (`handle_target_at`, the shown targets in their
// hit order), else, without Ctrl or Shift (bit 0 and bit 8 of `modifiers`),
// ignored handles or a mode, the legend under it
// (`legend_drag_target_at`): an unselected legend is dragged from any of
// its parts.
std::optional<HandleTarget> pressed_handle_target(const OverlayController& c, std::int32_t x, std::int32_t y,
                                                  std::uint32_t modifiers);

// The overlay window's press on a handle target at the pixel point: the
// gap double-press test, then the press is held (`handle_press`) until the
// pointer leaves the drag threshold. False while a drag runs or without a
// model.
bool press_handle_target(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y);

// What a pointer move did to the held handle press: nothing is held (or
// the drag it meant could not begin on the chart as it is now: the press
// is dropped), the pointer is still inside the threshold box (or the press
// was a double press), the drag began at the press point with this move,
// or it was running already. The caller moves a begun or running drag.
enum class HandlePressStep : std::uint8_t { None, Held, Began, Running };
HandlePressStep step_handle_press(OverlayController& c, std::int32_t x, std::int32_t y);

// The release or a cancel of the held press: it is taken off the
// controller (none when there was none). A cancel also drops a double
// press's reset writes.
std::optional<HandlePress> take_handle_press(OverlayController& c);
void cancel_handle_press(OverlayController& c);

// The part of the selected shaded region (the first of `selected_ids`)
// under a point in chart pixels: an edge's band first, else its body, with
// the region's id; none when that id names no region of the chart or the
// point misses it.
std::optional<std::pair<std::string, RegionPart>> selected_region_part_at(const OverlayModel& model,
                                                                          const std::vector<std::string>& selected_ids,
                                                                          OverlayPoint at);

// The first steps of a left press on the engaged chart: a handle target
// under the point that starts its drag at once, else (without Ctrl, Shift,
// ignored handles or a mode) the legend under the point. True when a drag
// began; `press_on_handle` then says the press may still be a plain click
// (the legend, or any press that fell through to the legend).
bool press_handle_drag(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers);

}  // namespace kg::addin::overlay
