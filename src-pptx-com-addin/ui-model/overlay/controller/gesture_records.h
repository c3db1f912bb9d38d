// The records a chart move keeps on the overlay controller while it runs,
// and what the slide host gives the move: the snap targets of the slide
// (its size, its grid and the boxes of the shapes the moved charts may line
// up with). A chart selection the add-in
// should make after the gesture is a `PendingSelect`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"
#include "src-pptx-com-addin/ui-model/overlay/view/snap_guides.h"

namespace kg::addin::overlay {

// What a moved or resized box may snap to: the slide's size and grid
// (`settings`, its threshold left 0: the gesture sets it from the view)
// and the other shapes' boxes in slide points, in the slide's order.
struct GestureSnapTargets {
    SnapSettings settings;
    std::vector<chart::Rect> others;
};

// A running move of the pressed chart (and the other selected charts moved
// along with it). Slide points, but `last_px` (overlay pixels).
struct ChartMove {
    GestureSnapTargets snap_targets;
    std::string chart_key;
    std::vector<SelectedChart> moved;  // the companions, with their boxes at the press
    std::int32_t last_px[2] = {0, 0};
    chart::Rect start_box;  // the pressed chart's frame at the press
    OverlayPoint press_pt, offset_pt, raw_offset;
    std::vector<SnapGuide> snap_lines;
    std::uint32_t moves = 0;
    bool copy = false, shift = false, snap_off = false;
};

// A chart the add-in selects in PowerPoint after a gesture, and why (the
// reason of the sync that follows).
struct PendingSelect {
    std::string chart_key;
    std::string reason;
    friend bool operator==(const PendingSelect&, const PendingSelect&) = default;
};

}  // namespace kg::addin::overlay
