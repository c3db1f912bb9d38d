// The selection outline of a difference or growth (CAGR) arrow: its line
// glowing, with a connector from each end to the element the end points
// at (a bar, or the label on top of it) and a cap along that element's
// edge, and a dot at each attachment point. Overlay pixels throughout.
#pragma once

#include <optional>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"

namespace kg::addin::overlay {

// Where one end of the line meets its element, and half the element's
// extent along the edge it meets.
struct ArrowAttachment {
    PaintPoint at;
    float half = 0;
};

// The route of the outline: the input polylines, then for each end (start,
// then end) the connector to its attachment and the cap through it; and the
// box of every route point grown by 5 u on each side.
struct ArrowRoute {
    std::vector<PaintPath> figures;
    ArrowAttachment start, end;
    PaintRect bounds;
};

// The line is the polyline with the most points (a later one on a tie);
// each of its two ends attaches on its own to the best box (left, top,
// right, bottom) it lies over, within a tolerance of max(u, 1) / 2: on
// upright columns a box under the end (its x span holds the end) and the
// one with the smallest top, at its top's middle; on horizontal bars a box
// left of the end (its y span holds it) and the one with the largest
// right, at its right's middle. Boxes of no extent along that edge never
// take an end. None when no polyline has two points, there is no box, or
// an end finds none.
std::optional<ArrowRoute> arrow_attachment_route(const std::vector<PaintPath>& polylines,
                                                 const std::vector<PaintRect>& boxes, bool horizontal, float u);

struct ArrowOutline {
    PaintRect bounds;
    std::vector<PaintItem> items;  // the glowing route, then the two dots
};

// The route painted at the unit u (the overlay passes its UI scale): one
// open polyline item glowing (0, 123, 255) at alpha 0.3 spread 2 u, stroked
// (0, 91, 255) at alpha 0.5 and 4 u wide, then a dot of radius 3 u in
// (0, 91, 255) at each attachment.
std::optional<ArrowOutline> arrow_attachment_guide(const std::vector<PaintPath>& polylines,
                                                   const std::vector<PaintRect>& bars, bool horizontal, float u);

}  // namespace kg::addin::overlay
