// Chart moves and frame resizes on the overlay window: a left press on the
// selected chart's body that travels past the drag threshold moves the
// chart, a press on one of its eight frame grips resizes it. Each pointer
// move snaps the box to the slide and the other charts and paints its
// outline and guides; the release writes the new frame (the chart laid out
// again at its new size) as one undo entry. A lost capture cancels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/present.h"

namespace kg::addin {

// A left press at the screen point. On a frame grip of the shown, selected
// chart it starts a resize and takes the press (true); on the chart's body
// it is only noted (false: the press still selects), so that a later
// travel can become a move.
bool chart_gesture_press(OverlayState& state, platform::window::Point screen);
// A left press on a grip of the inner plot box (shown while the plot area
// is selected or under the pointer): starts a resize of the plot box, the
// frame following it, and takes the press. Asked before the handles.
bool chart_gesture_plot_press(OverlayState& state, platform::window::Point screen);
// A pointer move without a gesture: the plot area stays hovered while the
// pointer goes on from its empty area onto one of its grips.
void note_chart_gesture_pointer(const OverlayState& state, platform::window::Point screen);
// A pointer move with the button held: true when a move or resize took it.
// `pointer_moved` false: only a modifier key changed (a move's copy mode,
// taken from the keys at pointer moves, stays; the step is not counted).
// A move held with Ctrl at a pointer move ends as a copy of the chart.
bool chart_gesture_move(OverlayState& state, platform::window::Point screen, bool pointer_moved = true);
// The release: a running move or resize writes the chart's new frame as one
// undo entry (outside the state cell). True when one was running.
bool finish_chart_gesture(platform::window::Point screen);
void cancel_chart_gesture();
// Timer 5: a resize preview's relayout the budget postponed runs now (the
// timer is killed first); a late call without a resize does nothing.
void run_delayed_model_step(OverlayState& state);
// The running resize's preview relayouts ({layouts, last_layout_ms,
// max_layout_ms, pending}); null when no resize runs.
Json chart_gesture_relayouts_json();
// The resize cursor over a frame or plot grip of the selected chart.
std::optional<std::uint32_t> chart_gesture_cursor(const OverlayState& state, platform::window::Point screen);
// The moved or resized frame (dashed) and the snap guides; the plot box's
// tint and grips.
void add_chart_gesture_paint(const OverlayState& state, OverlayPaint& out);
// A finished gesture's report ({kind: "chart_move" or "corner_resize",
// from_pt, to_pt, moves, result, error?}) is kept in the controller's
// `last_move_result` or `last_resize_result`.
// The running move or resize as the overlay controller records one (the
// paint list reads it): the chart, whether it moves, and a resize's grip and
// whether it drags the plot box (with the box as the pointer asks for it).
struct RunningChartGesture {
    std::string chart_ref;
    bool moving = false;
    std::uint8_t grip = 0;
    bool tracks_plot = false;
    chart::Rect plot_to;
    chart::Rect to;  // the frame box now
};
std::optional<RunningChartGesture> running_chart_gesture();
// The running move ({moves, shift, alt, scene_others, grid, guides,
// raw_offset_pt, offset_pt, preview_px}) or resize ({corner, moves, keys,
// guides, raw_pt, preview_pt, preview_px, others}) of the shown chart for
// the snapshot; null when none of that kind runs.
Json running_chart_gesture_json(const OverlayState& state, bool resize);
// Forgets the running gesture (the overlay is going away).
void reset_chart_gesture();

}  // namespace kg::addin
