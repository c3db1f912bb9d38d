// Moves a point onto the border of a box: where a scatter point label's
// leader line meets the label, and where a data label's leader line starts.
//
//   outside the box        clamped into it (x into [left, right], y into [top, bottom])
//   inside or on border    moved to the nearest edge; ties go left, right,
//                          top, bottom in that order
//
// Unlike the leader lines' clamp_into_box, which leaves an inside point
// where it is, this always ends on the border.
#pragma once

namespace kg::chart {

struct SnappedPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const SnappedPoint&, const SnappedPoint&) = default;
};

// The box must have left <= right and top <= bottom; for a box given the other
// way round the clamp takes the bounds as given (std::fmin/fmax, never UB)
// and the result lies on one of its four lines.
SnappedPoint snap_to_box_border(double left, double top, double right, double bottom, double x, double y);

}  // namespace kg::chart
