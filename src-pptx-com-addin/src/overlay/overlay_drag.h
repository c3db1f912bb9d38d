// Handle drags on the overlay window: a left press on a value handle of the
// selected chart (an end of its value axis, a level line) arms a drag; once
// the pointer leaves the drag threshold the drag runs, each move updates the
// value and the preview, and the release commits the drag's writes to the
// chart as one undoable change. A lost capture cancels without writing.
// The overlay's paint list paints the handles and the drag's feedback from
// the state this module hands it (`running_overlay_drag_state`).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/spacing_hint.h"

namespace kg::addin {

// A left press at the screen point: true when it landed on a value handle
// of the shown, selected chart (the press is the drag's, the capture taken).
bool overlay_drag_press(OverlayState& state, platform::window::Point screen);
// A pointer move with the button held: true when a pressed handle took it.
// Past the threshold the press starts the controller's handle drag, which
// takes each move from then on (the window applies its effects).
bool overlay_drag_move(OverlayState& state, platform::window::Point screen);
// The release: a running drag's writes go to the chart as one undo entry
// (outside the state cell: the change sends messages of its own). True when
// a handle press was pending or running.
bool finish_overlay_drag(platform::window::Point screen);
// Drops a pressed or running drag without writing (lost capture, teardown).
void cancel_overlay_drag();
// Whether the controller's handle drag (a shaded region's among them) runs now.
bool overlay_drag_running(const OverlayState& state);

// The cursor over a value handle at the screen point (or of the running
// drag): the handle's resize cursor; none elsewhere.
std::optional<std::uint32_t> overlay_drag_cursor(const OverlayState& state, platform::window::Point screen);

// An arrow key (Shift: the larger step) on the shown chart, through the
// controller: the last pressed gap handle steps by a quarter em (Shift: a
// whole em) as a keyboard drag, a key across the gap is taken and does
// nothing; else selected shaded regions, a pie label or selected direct
// labels move. Their edits are written as one change when +4 arrives.
// None: the key goes on to PowerPoint.
std::optional<bool> overlay_arrow_key_edit(OverlayState& state, std::uint32_t key, bool large_step);

// The gap handle's keyboard drag: the arrow keys step the pressed gap as
// the controller's keyboard drag, which takes no capture and stays open
// between keys; each step asks for timer 4 again (600 ms), and the timer
// ends the drag: its writes go to the chart as one change (the same road
// as a key's edit, +4). True when a keyboard drag was open. A press or
// Escape ends it first.
bool end_keyboard_overlay_drag(OverlayState& state);

// What the last finished drag did (the controller's `last_drag`), for
// tests; none without an overlay.
std::optional<overlay::LastDragReport> last_overlay_drag_for_tests();
// The controller's running handle drag and the model it runs on; null
// pointers while none runs.
struct RunningHandleDrag {
    const overlay::HandleDrag* drag = nullptr;
    std::shared_ptr<const overlay::OverlayModel> model;
};
RunningHandleDrag running_overlay_handle_drag(const OverlayState& state);
// The running handle drag for the snapshot: {kind, column, start, value,
// padding, frames (pointer moves so far), readout, refusal (why the last
// move was refused, painted beside the pointer)}, or a shaded region's
// {kind, region, copy_of, readout}; null when none runs.
Json running_overlay_drag_json(const OverlayState& state);
// Forgets the running drag and the last report (the overlay is going away).
void reset_overlay_drag();
// The once-only spacing hint for the snapshot: {seen, shown_for} (the gap
// handle's element it stands under at the last paint; null when none or
// once seen); and the pill beside a gap handle ({element, side}: the hint
// or a running gap drag's readout), null when none.
Json spacing_hint_json();
Json active_pill_json(const OverlayState& state);
// The marker file whose presence says the docked-spacing hint has been
// seen: pptx/spacing-hint-seen in the add-in's home folder; none without one.
std::optional<std::filesystem::path> spacing_hint_marker_path();
// The hint's state (seen, the gap handle it was shown for), read from the
// marker when first asked; the paint list keeps it. The marker written.
overlay::SpacingHintState& overlay_spacing_hint();
void mark_spacing_hint_seen();
// The gap handle the hint stood under at the last paint (none: not shown).
void note_spacing_hint_painted(std::optional<overlay::SpacingTarget> target);
}  // namespace kg::addin
