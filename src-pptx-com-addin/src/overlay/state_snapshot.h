// The overlay-state snapshot: one JSON object (keys sorted at every level)
// telling an outside caller what the slide overlay knows and shows now:
// the shown chart and its selected element, the overlay window and the
// chart outline in screen pixels, the selected charts, the running text
// edit, the records of the last delete, key and commit, and the overlay's
// counters. It only reads, apart from one step of the selection follower
// before it. The body of the automation method GetOverlayState.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

// The overlay keys added to `out` from a taken state; `picker`: what the
// module toolbar's colour picker offers (read from the host beforehand,
// empty when no colour choice shows).
void overlay_state_snapshot(const OverlayState& s, Json& out, const std::vector<std::string>& picker);
// The Excel watch's part of the snapshot ("excel_marks"), lent by the COM server.
void set_excel_marks_snapshot(std::function<Json()> snapshot);
// The ribbon's state object ("ribbon": loaded, convert_visible, …), lent by the COM server.
void set_ribbon_snapshot(std::function<Json()> snapshot);

// The whole reply: the slide view's document (refresh_slide_view_state)
// with the overlay's keys, the frame handles in "handles" among them; with
// no overlay (or its state taken) `overlay` holds only `installed` and `off`.
Json overlay_state_reply(IDispatch* application);

}  // namespace kg::addin
