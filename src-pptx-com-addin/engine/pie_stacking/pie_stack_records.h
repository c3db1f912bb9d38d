// The records of the quick stacking of a pie's outside labels: a label's
// seed (its slice, angles, explode offset and size) and where the stacking
// puts it. The pie layout and the layout's room for pie labels share them.
//
// Angles are radians measured clockwise from 12 o'clock, canvas y growing
// downwards; lengths are canvas pixels.
#pragma once

#include <cstdint>

#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

// One outside label before stacking.
struct PieLabelSeed {
    double dx = 0, dy = 0;  // the slice's explode offset
    double width = 0, height = 0;
    std::uint32_t slice = 0;
    double start = 0, end = 0;
    double angle = 0;  // the label angle
};

struct PiePoint {
    double x = 0, y = 0;
    friend bool operator==(const PiePoint&, const PiePoint&) = default;
};

// An outside label after the quick quadrant stacking.
struct StackedPieLabel {
    std::uint32_t slice = 0;
    PiePoint text_point;        // near edge x, middle y
    double elbow_length = 20;   // the leader's horizontal run
    PiePoint anchor, elbow, leader_end;
    Rect label_box;
    Rect extent;  // bounding box of anchor, elbow, leader end and label box
    bool right = true;
};

}  // namespace kg::chart
