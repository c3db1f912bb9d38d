// The quick first layout of a pie's outside labels: each label goes beside
// its slice at the height where the label ray crosses a circle 15 px outside
// the pie, is pushed up or down just enough to clear the previous label of
// its quarter, and is joined to its slice by an elbow leader
// anchor -> (elbow x, y) -> (leader end, y).
//
//   quarter        label angle      order        next label goes   side
//   top right      [0, pi/2)        descending   up                right
//   bottom right   [pi/2, pi)       ascending    down              right
//   bottom left    [pi, 3 pi/2)     descending   down              left
//   top left       anything else    ascending    up                left
//
// Every quarter starts at 3 or 9 o'clock and works towards 12 or 6 o'clock.
// A label that would be pushed by more than half its height jumps to the
// previous label's far edge with a longer run instead (at most twice in a
// row). Pure: no document, no measuring.
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/pie_stacking/pie_stack_records.h"

namespace kg::chart {

// The horizontal room of the labels; with `apply` set a label whose extent
// crosses it shortens its run (to 5 px at the least).
struct PieSideLimit {
    bool apply = false;
    double left = 0;
    double right = 0;
};

std::vector<StackedPieLabel> stack_pie_labels(const std::vector<PieLabelSeed>& seeds, double cx, double cy,
                                              double radius, const PieSideLimit& limit);

}  // namespace kg::chart
