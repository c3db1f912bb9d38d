// A chart moved (or copied) by the pointer, on the overlay controller: a
// left press on a chart arms it (`arm_chart_press`, `overlay_pointer_press`);
// once the pointer travels past the drag threshold the press becomes a
// handle drag or a move of the pressed chart with the other selected charts
// (`running_move`); each pointer move and modifier change snaps the moved
// box again and follows the copy keys; the release writes the move (or the
// copy) through the slide host as one undo entry and leaves a report in
// `last_move_result`. Escape or a lost capture cancels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// A pointer move while a press on a chart is armed or a move runs (x, y
// overlay pixels). True when a move or a handle drag took it (one running
// now, or started now); false while the pointer stays within the drag
// threshold of the press, or the press cannot become a move.
bool drag_pressed_chart(OverlayController& c, std::int32_t x, std::int32_t y);

// One step of the running move: the pointer (overlay pixels) and the
// modifier word (bit 0 Ctrl, bit 8 Shift, bit 16 Alt). `pointer_moved`
// false for a modifier change at the last pointer place: the copy mode then
// stays under the default key rules and the step is not counted.
void move_chart(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers, bool pointer_moved);

// Ends a running move without writing: {cancelled: true, moves} in
// `last_move_result`. A press that never moved is only dropped.
void cancel_chart_move(OverlayController& c);

// The release after the last `move_chart`: the charts moved (or copied) by
// the offset through the slide host, the report in `last_move_result`, and
// the chart to select next in `pending_select` (or `shape_select_request`
// with `pending_event` after a copy). Nothing but the press dropped when no
// move runs.
void finish_chart_move(OverlayController& c);

// The pressed chart's key, then the keys of the charts moved along.
std::vector<std::string> moved_chart_keys(const ChartMove& move);

}  // namespace kg::addin::overlay
