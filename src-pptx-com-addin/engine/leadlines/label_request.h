// The free-label placement request as the chart details fill it, and the
// small geometry the leadlines need of it. Coordinates are canvas pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kg::engine {

struct LabelPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const LabelPoint&, const LabelPoint&) = default;
};

// An axis-aligned box from (x0, y0) to (x1, y1); ordered when x0 <= x1 and
// y0 <= y1.
struct LabelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    friend bool operator==(const LabelBox&, const LabelBox&) = default;
};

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
    double side_offset = 0;      // +-half the text width beside a bar end, else 0
    double baseline_offset = 0;  // (label top + half height) - anchor y of vertical totals, else 0
    std::uint8_t final_flag = 0; // 1 for total labels, 0 for data labels

    friend bool operator==(const LabelRequest&, const LabelRequest&) = default;
};

// The point of the box nearest to `point`: each coordinate clamped into the
// box's range. None for a box whose minimum lies beyond its maximum.
std::optional<LabelPoint> clamp_into_box(LabelPoint point, const LabelBox& box);

// True when the point lies in the box or on its border.
bool box_contains(const LabelBox& box, LabelPoint point);

}  // namespace kg::engine
