// The outlines of drawn labels and how they meet: an axis label's box, or,
// for a turned text, the turned rectangle its box bounds. Axis label steps
// use them to keep labels of one chart off each other.
#pragma once

#include <array>
#include <utility>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart {

// Four corners in points, in order around the outline.
using LabelOutline = std::array<std::pair<double, double>, 4>;

LabelOutline label_outline(const DrawElement& label);

// How far `moving` must go along the unit direction (dx, dy) to stop
// overlapping `fixed` (touching is clear): 0 when they do not overlap,
// infinity when no move along it clears them.
double clearing_distance(const LabelOutline& moving, const LabelOutline& fixed, double dx, double dy);

// The two share more than an edge.
bool outlines_overlap(const LabelOutline& a, const LabelOutline& b);

// The outline moved by (dx, dy).
LabelOutline moved_outline(LabelOutline outline, double dx, double dy);

}  // namespace kg::chart
