// A press inside a native chart's box that hits none of its parts: PowerPoint
// selects nothing, and a drag from there draws no selection rectangle. The
// overlay's mouse hook asks for the selection to follow such a press
// (`request_gap_selection`): the request waits in a per-thread slot and the
// overlay posts itself kOverlayGapPress, whose handler (`select_at_gap_press`)
// makes the selection the user meant: the chart whose part is under the
// point, another shape under it, or the shapes inside the dragged rectangle.
// A left press asks at its release, a right press at once. UI thread only.
#pragma once

#include <optional>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"

namespace kg::addin {

// The slot's request, in slide points.
struct GapPressRequest {
    // A point, or the rectangle a left drag of more than 3 pixels spanned.
    enum class Kind { point, rectangle };
    Kind kind = Kind::point;
    double x = 0, y = 0;        // where it was pressed
    double to_x = 0, to_y = 0;  // where it was released (the press point for a point)
    // The chart map places the press between the chart's parts. Without
    // part boxes (nothing of the chart lies outside its frame) it cannot
    // tell: the press asks anyway, and PowerPoint's answer decides (the
    // request stands only when PowerPoint selected nothing for it).
    bool between_parts = false;
};

// Fills the slot (a later request replaces an earlier one).
void put_gap_press_request(const GapPressRequest& request);
// The press at `press` and its release at `release` (screen pixels), of
// the press's window: mapped with the chart map's mapping and stored as a
// point request, or a rectangle one when the pointer moved more than 3
// pixels either way; then kOverlayGapPress is posted. Nothing when the
// window is not the slide pane's, the press lies off the pane or no chart
// map is built.
void request_gap_selection(platform::window::Point press, platform::window::Point release, platform::window::Hwnd window);
// The left press's half, from the mouse hook: a press on the slide pane
// whose topmost shape under the point is a native chart is noted; its
// release asks for the gap selection. A press elsewhere forgets a noted one.
void note_gap_press(platform::window::Hwnd hwnd, platform::window::Point p);
void note_gap_release(platform::window::Point p);
// The right press's, from the mouse hook: a press between the parts of a
// chart (`point_in_chart_gap`) asks for the gap selection at once, the
// release point being the press point; true when it did.
bool right_press_in_gap(platform::window::Hwnd hwnd, platform::window::Point p);
// The message's handler: takes the request (nothing without one) and
// selects what the press meant, unless the press was not known to fall
// between the parts and PowerPoint selected a shape or text for it (its
// hit stands). Object-model failures are logged at WARN and end the walk.
void select_at_gap_press(IDispatch* application);

// Whether the point lies in one of the boxes, edges included.
bool point_in_any_rect(const std::vector<RectPt>& boxes, double x, double y);

}  // namespace kg::addin
