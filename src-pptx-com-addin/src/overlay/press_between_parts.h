// A press inside a native chart's box that hits none of its parts: PowerPoint
// selects nothing, and a drag from there draws no selection rectangle. The
// overlay stores such a press and posts itself a message; its handler runs
// `press_between_parts`, which makes the selection the user meant: the chart
// whose part is under the point, another shape under it, or the shapes
// inside the dragged rectangle. UI thread only (the press is per-thread).
#pragma once

#include <optional>
#include <vector>

#include "src-pptx-com-addin/src/com/dispatch_call.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"

namespace kg::addin {

// Slide points; a drag when the pointer moved more than 3 pixels either way.
struct PendingPress {
    bool drag = false;
    double x = 0, y = 0;        // where it was pressed
    double to_x = 0, to_y = 0;  // where it was released
};

void store_pending_press(const PendingPress& press);
// Takes the pending press and selects what it meant; nothing without one.
// Object-model failures are logged at WARN and end the handling.
void press_between_parts(IDispatch* application);

// Whether the point lies in one of the boxes, edges included.
bool point_in_any_rect(const std::vector<RectPt>& boxes, double x, double y);
// Whether the point lies in the shape's box turned by its rotation (inside
// the ellipse for an oval); false for an empty box or an unreadable rotation.
bool point_in_shape(IDispatch* shape, const RectPt& box, double x, double y);

}  // namespace kg::addin
