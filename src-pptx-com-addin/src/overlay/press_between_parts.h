// A press inside a native chart's box that hits none of its parts: PowerPoint
// selects nothing, and a drag from there draws no selection rectangle. The
// overlay stores such a press and posts itself a message; its handler runs
// `press_between_parts`, which makes the selection the user meant: the chart
// whose part is under the point, another shape under it, or the shapes
// inside the dragged rectangle. UI thread only (the press is per-thread).
#pragma once

#include <optional>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"

namespace kg::addin {

// Slide points; a drag when the pointer moved more than 3 pixels either way.
struct PendingPress {
    bool drag = false;
    double x = 0, y = 0;        // where it was pressed
    double to_x = 0, to_y = 0;  // where it was released
};

void store_pending_press(const PendingPress& press);
// The overlay's half, from its mouse hook: a left press on the slide pane
// whose topmost shape under the point is a native chart is noted; its
// release stores the pending press (mapped with the chart map's mapping)
// and posts the overlay kOverlayGapPress. A press elsewhere forgets a noted one.
void note_gap_press(platform::window::Hwnd hwnd, platform::window::Point p);
void note_gap_release(platform::window::Point p);
// The message's handler: when PowerPoint selected no shape and no text for
// the press (it hit none of the chart's parts), press_between_parts;
// otherwise the pending press is dropped, PowerPoint's own selection standing.
void run_gap_press(IDispatch* application);
// Takes the pending press and selects what it meant; nothing without one.
// Object-model failures are logged at WARN and end the handling.
void press_between_parts(IDispatch* application);

// Whether the point lies in one of the boxes, edges included.
bool point_in_any_rect(const std::vector<RectPt>& boxes, double x, double y);

}  // namespace kg::addin
