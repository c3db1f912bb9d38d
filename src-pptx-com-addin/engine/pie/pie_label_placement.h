// The final place of every outside label of a pie and its leader line:
//
//   1. each label's text is fitted to the room beside the pie and handed to
//      the free-label placement on a circular side lane around the pie;
//   2. the labels of each side line up in one column, in the vertical order
//      of their slices, 2 px apart, inside the label area;
//   3. labels above and below the pie move sideways towards it so that their
//      leader can run straight out of the slice;
//   4. labels sticking out of the label area are refitted narrower;
//   5. leaders of two or three points join slice and label, around the disc
//      and the exploded slices;
//   6. crossing leaders of one side get a common elbow;
//   7. each leader gets a short radial first stub where that adds no crossing.
//
// Labels with a stored offset (dragged by the user) stay there, clamped
// into the label area, and take part in neither columns nor crossing repair.
#pragma once

#include <vector>

#include "base/result.h"
#include "engine/geometry/rect.h"
#include "engine/pie/pie_records.h"
#include "engine/text/text_metrics.h"

namespace kg::engine {

struct PieLabelPlacementInput {
    const std::vector<PieLabelSeed>* seeds = nullptr;
    const PiePartMap* parts = nullptr;
    const std::vector<StackedPieLabel>* stacked = nullptr;
    PieGeometry geometry;
    Rect area;  // where the labels go
    PieLabelFonts fonts;
    double offset_width = 1, offset_height = 1;  // references of the stored offsets
};

// One placed label per stacked label, in the same order. A stacked label
// without a seed or parts is an internal error of the caller.
Result<std::vector<PlacedPieLabel>> place_pie_labels(const text::TextMetrics& metrics,
                                                     const PieLabelPlacementInput& input);

// Two polylines cross when a segment of one properly crosses a segment of
// the other (touching ends and collinear overlaps do not count).
bool pie_leaders_cross(const std::vector<PiePoint>& a, const std::vector<PiePoint>& b);

// Step 6 for one side (+1 right, -1 left): runs of consecutive labels (by box
// top) whose three-point leaders cross take a common elbow, moved outwards
// 4 px at a time (at most 10 times) until no two of them cross, as long as
// every box stays within [left - 0.5, right + 0.5] of the area.
void repair_pie_leader_crossings(std::vector<PlacedPieLabel>& labels, double side, double area_left,
                                 double area_right);

// Step 7: a radial first stub of 8 px (else 4 px) on each leader that does
// not start radially from its slice centre, unless the stub adds a crossing.
// `centres` holds each label's (exploded) slice centre.
void add_pie_leader_stubs(std::vector<PlacedPieLabel>& labels, const std::vector<PiePoint>& centres);

}  // namespace kg::engine
