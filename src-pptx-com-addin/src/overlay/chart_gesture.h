// Chart moves and frame resizes on the overlay window: a left press on the
// selected chart's body arms the overlay controller's chart press, which a
// travel past the drag threshold turns into the controller's chart move
// (each pointer move, modifier change and the release handed to it); a
// press on one of its eight frame grips (or the plot box's) starts the
// controller's corner resize. Each pointer move snaps the box to the slide
// and the other charts (the paint list shows it); the release writes the
// move or the new frame (the chart laid out again at its new size) through
// the slide host as one undo entry. Escape or a lost capture cancels.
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

// A left press at the screen point. On a frame grip of the shown chart,
// selected alone, it starts a resize and takes the press (true); on the
// chart's body it arms the controller's chart press (false: the press
// still selects), so that a later travel can become a move.
bool chart_gesture_press(OverlayState& state, platform::window::Point screen,
                         const std::optional<overlay::ResizeGrip>& grip);
// A left press on one of the charts PowerPoint holds together (the shown
// chart or another of them, over the overlay or on the slide pane, `window`
// the window it came from): a held chart not shown becomes the chart shown,
// then the controller's press takes it as a press of several charts
// (`overlay_pointer_press`), which a travel past the drag threshold turns
// into one move of them all (a copy of them all with the copy key held);
// no element is selected and no handle taken. Released without travel it
// is a click: the pressed chart is then selected alone, or with Ctrl or
// Shift held it leaves the selection. True when the press was taken (the
// pointer is then captured).
bool chart_gesture_press_several(OverlayState& state, platform::window::Point screen, platform::window::Hwnd window);
// A left press on a grip of the inner plot box (shown while the plot area
// is selected or under the pointer): starts a resize of the plot box, the
// frame following it, and takes the press. Asked before the handles.
bool chart_gesture_plot_press(OverlayState& state, platform::window::Point screen,
                              const std::optional<overlay::ResizeGrip>& grip);
// The grip under the point as the overlay controller finds it (the plot
// box's while the plot area is selected or hovered, else the frame's),
// asked before a press ends the hover; none unless the shown chart is
// selected alone.
std::optional<overlay::ResizeGrip> chart_gesture_grip_at(OverlayState& state, platform::window::Point screen);
// A pointer move with the button held: true when a move or resize took it.
// `pointer_moved` false: only a modifier key changed (a move's copy mode,
// taken from the keys at pointer moves, stays; the step is not counted).
// A move held with Ctrl at a pointer move ends as a copy of the chart.
bool chart_gesture_move(OverlayState& state, platform::window::Point screen, bool pointer_moved = true);
// The release: a running resize ends in the controller's
// `finish_corner_resize` (the chart refitted to its new frame as one undo
// entry), a running move in its `finish_chart_move` (both outside the state
// cell). True when one was running.
bool finish_chart_gesture(platform::window::Point screen);
void cancel_chart_gesture();
// Timer 5: a resize preview's relayout the budget postponed runs now (the
// timer is killed first); a late call without a resize does nothing.
void run_delayed_model_step(OverlayState& state);
// The running resize's preview layouts as its record counts them
// ({layouts, last_layout_ms, max_layout_ms, mean_layout_ms, pending}: the
// start's first layout of every preview, then each relayout); null when
// no resize runs.
Json chart_gesture_relayouts_json(const OverlayState& state);
// The resize cursor over a frame or plot grip of the selected chart.
std::optional<std::uint32_t> chart_gesture_cursor(const OverlayState& state, platform::window::Point screen);
// The finished gestures' reports are the controller's own
// (`last_move_result`, `last_resize_result`); their previews are the paint
// list's.
// The running move ({moves, shift, alt, scene_others, grid, guides,
// raw_offset_pt, offset_pt, preview_px}) or resize ({corner, moves, keys,
// guides, raw_pt, preview_pt, preview_px, others}) of the shown chart for
// the snapshot; null when none of that kind runs.
Json running_chart_gesture_json(const OverlayState& state, bool resize);

}  // namespace kg::addin
