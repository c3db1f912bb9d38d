// A running handle drag on the overlay controller: each pointer move (the
// handle's new value, the chart as the drag leaves it, the sample the
// add-in appends to the drag's path), the arrow-key steps of a keyboard
// drag, the end (the writes the add-in applies as one edit, left in
// `pending_writes`), the cancel, and the report of the last drag. A press
// starts the drag (`begin_handle_drag`, press_drags.h).
#pragma once

#include <cstdint>
#include <optional>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// The timer that ends a keyboard drag, asked for again at every step: the
// drag ends this long after the last key.
inline constexpr std::uint64_t kKeyboardDragTimerId = 4;
inline constexpr std::uint32_t kKeyboardDragEndMs = 600;

// Where the running drag's handle and axis break stand now and where its
// readout goes (`handle_at`, `break_span`, `pointer_px`).
void note_handle_drag_position(OverlayController& c);

// What one pointer move did: whether the drag took the position (it was
// new) and the handle's value after it.
struct HandleDragMove {
    bool taken = false;
    double value = 0;
};

// The pointer at (x, y) overlay pixels with Alt held or not (a shaded
// region's drag reads the copy modifier at the point, as a chart move's
// press does): the handle follows (a position it refuses leaves it where it was) and, when it
// changed, the preview is the chart with the drag's writes. Nothing
// without a model or a running drag, for a keyboard drag, or at the last
// position given.
HandleDragMove move_handle_drag(OverlayController& c, std::int32_t x, std::int32_t y, bool alt);
// The same, and when the drag took the position a repaint and the sample
// of the drag's path (`drag_sample`, timed by the hooks' clock when the
// move arrived). True when the drag took it.
bool handle_drag_pointer_move(OverlayController& c, std::int32_t x, std::int32_t y, bool alt);
// The add-in appends the event's sample after painting (`painted_ms`),
// while the path holds fewer than `kDragTrailLimit`; nothing without a
// running drag.
void append_drag_sample(OverlayController& c, const DragSample& sample, double painted_ms);

// An arrow-key step of the running keyboard drag (a docked gap, `steps`
// quarter ems toward or away from the plot): the preview follows and the
// end timer is asked for again. False without a keyboard drag.
bool step_keyboard_handle_drag(OverlayController& c, std::int32_t steps);

// Takes the running drag off the controller, first writing `last_drag`
// (its kind, start and current value, path, handle side and column, last
// readout; "cancelled" as its error when `cancelled`). None without one.
std::optional<HandleDragState> take_handle_drag(OverlayController& c, bool cancelled);
// The release (or a keyboard drag's end): the capture goes, a keyboard
// drag's timer is killed, and the drag's writes become `pending_writes`.
// A drag that wrote nothing asks for the toolbar again and a "drag_end"
// sync; a legend press that never moved is replayed as a click on the
// press point with the handles ignored. An axis-break drag whose chart
// now has another value axis or break list than at its press (the
// model's geometry of the break compared with the drag's) is cancelled
// instead, here and at a pointer move: its writes name a place in the old
// list.
void end_handle_drag(OverlayController& c);
// The end of a shaded region's drag: the command that adds, moves or
// deletes the region (against the model's document) becomes
// `pending_command`, and the region's element (none after a delete) the
// selection; a drag that changed nothing asks for the toolbar again and a
// "drag_end" sync. Nothing without a model.
void end_shaded_region_drag(OverlayController& c, const ShadedRegionDrag& region);
// Drops the running drag without writing: a "drag_cancel" sync follows.
void cancel_handle_drag(OverlayController& c);

}  // namespace kg::addin::overlay
