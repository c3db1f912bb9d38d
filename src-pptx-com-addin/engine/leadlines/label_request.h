// The free-label placement request as the chart details fill it, and the
// small geometry the leadlines need of it. Coordinates are canvas pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

// LabelPoint and LabelBox are the free-label placement's own records.

// One label handed to the free-label placement.
struct LabelRequest {
    std::optional<LabelBox> anchor_box;          // the part of the chart the label belongs to
    std::optional<std::size_t> obstacle;         // index of the label's own obstacle
    std::optional<std::size_t> category;         // category index
    std::optional<double> marker_radius;         // line labels: the point marker's radius
    std::uint8_t kind = 2;                       // request kind; the details write 2
    LabelPoint anchor;                           // where the label wants to sit (its centre)
    double width = 0;                            // label size
    double height = 0;
    double side_offset = 0;      // the box centre beside the anchor: +-half the text width beside a bar
                                 // end, a column total's shift inwards at the plot's end, else 0
    double baseline_offset = 0;  // (label top + half height) - anchor y of vertical totals, else 0
    std::uint8_t final_flag = 0; // 1 for total labels, 0 for data labels

    friend bool operator==(const LabelRequest&, const LabelRequest&) = default;
};

// The point of the box nearest to `point`: each coordinate clamped into the
// box's range. None for a box whose minimum lies beyond its maximum.
std::optional<LabelPoint> clamp_into_box(LabelPoint point, const LabelBox& box);

// True when the point lies in the box or on its border.
bool box_contains(const LabelBox& box, LabelPoint point);

}  // namespace kg::chart
