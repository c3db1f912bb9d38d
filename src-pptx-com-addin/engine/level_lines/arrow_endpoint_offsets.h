// Difference arrows whose ends meet at one place are spread apart: their ends
// move sideways along the category axis and their connectors into lanes 25 px
// apart, so that they do not lie on top of each other.
//
//   place of an end     the column ("3"); in clustered charts column and
//                       series ("3:1")
//   order in a place    by the key of each arrow's other end ("col:series",
//                       compared as text: "12:0" before "3:0"), then by id
//   n arrows, width w   step = 0.8 w / (n - 1) when w > 0 and that is below
//                       8, else 8; member i sits at (i - (n - 1) / 2) steps
//                       and 25 px per step in its lane
//
// An arrow with a `horizontalYOffset` other than 0 keeps its own lane.
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"

namespace kg::chart {

struct ArrowEndpointOffsets {
    double start_dx = 0;  // shift of the start along the category axis, px
    double end_dx = 0;    // shift of the end
    double lane_dy = 0;   // shift of the connector across the arrow

    friend bool operator==(const ArrowEndpointOffsets&, const ArrowEndpointOffsets&) = default;
};

// One element per entry, in the entries' order. `group_width` is one
// category's bar group in px; `clustered` tells whether the ends stand on
// series.
std::vector<ArrowEndpointOffsets> shared_endpoint_offsets(const std::vector<ArrowEntry>& entries,
                                                          double group_width, bool clustered);

}  // namespace kg::chart
