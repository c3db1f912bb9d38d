// The last two steps of the pie's outside-label placement, which work on
// placed labels only: crossing leaders of one side get a common elbow, and
// leaders get a short radial first stub where that adds no crossing.
#pragma once

#include <cstddef>
#include <vector>

#include "src-pptx-com-addin/engine/pie/pie_records.h"

namespace kg::chart {

// Two polylines cross when a segment of one properly crosses a segment of
// the other (touching ends and collinear overlaps do not count).
bool pie_leaders_cross(const std::vector<PiePoint>& a, const std::vector<PiePoint>& b);

// A label re-routed to a column: its new three-point leader and left x.
struct ColumnLeader {
    std::vector<PiePoint> leader;
    std::size_t label = 0;
    double left = 0, top = 0, width = 0, height = 0;
};

// The labels of one side whose leaders have an elbow (exactly three points),
// leaving out those at a stored offset, in label order.
std::vector<std::size_t> elbow_leader_labels(const std::vector<PlacedPieLabel>& labels, double side);

// The column's labels re-routed through its x: anchor, (column, middle),
// (end, middle), the end moved outwards to the column where it lies inside
// it, the label `gap` beyond the end.
std::vector<ColumnLeader> column_label_leaders(const std::vector<std::size_t>& column,
                                               const std::vector<PlacedPieLabel>& labels, double side,
                                               double column_x);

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

}  // namespace kg::chart
