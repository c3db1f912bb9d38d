// A chart resized by a grip of its frame or of its inner plot box, on the
// overlay controller (`corner_resize`): the press on a grip starts it with
// the live previews of the resized charts (`blueprint`); each pointer move
// snaps the new box (the frame following the plot box for a plot grip) and
// lays the previews out again within a time budget (timer 5 runs a
// postponed relayout); the release settles a plot resize, refits the
// charts through the slide host as one undo entry and leaves a report in
// `last_resize_result`. Escape or a lost capture cancels.
#pragma once

#include <cstdint>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// The relayout timer of a resize preview.
inline constexpr std::uint64_t kResizeRelayoutTimerId = 5;

// A press at (x, y) overlay pixels: the grip under it starts a resize.
// True when one started.
bool start_corner_resize(OverlayController& c, std::int32_t x, std::int32_t y);
// The same with the grip already found (a press that ended the hover first).
bool start_corner_resize_at_grip(OverlayController& c, const ResizeGrip& grip, std::int32_t x, std::int32_t y);

// A pointer move of the running resize (the modifier word: bit 0 Ctrl, bit 8
// Shift, bit 16 Alt). The caller counts the move in `moves`.
void move_corner_resize(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers);
// A plot-grip resize: the frame taken again from the pressed chart's
// preview once it is laid out for the frame now. True when the frame changed.
bool track_plot_during_resize(OverlayController& c);
// The previews laid out again for the sizes the charts have now; unless
// forced within the relayout budget (a postponed relayout asks for timer 5).
void refresh_blueprint(OverlayController& c, bool force);
// Timer 5: the postponed relayout runs now.
void run_resize_relayout(OverlayController& c);

// Ends the running resize without writing: {cancelled, corner, moves}.
void cancel_corner_resize(OverlayController& c);
// The release: settles a plot resize, refits the charts through the slide
// host, the report in `last_resize_result` and the chart to select again
// in `pending_select`.
void finish_corner_resize(OverlayController& c);

}  // namespace kg::addin::overlay
