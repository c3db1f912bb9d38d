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
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/pie/pie_leader_repair.h"
#include "src-pptx-com-addin/engine/pie/pie_records.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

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

}  // namespace kg::chart
