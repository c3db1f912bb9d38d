// How annotation arrow lines are drawn: the dash pattern by `lineStyle` and
// the length of the filled arrow head by the line width.
//
// Dash patterns, in pixels, dash first:
//
//   "dashed"          4, 4
//   "dotted"          1, 3
//   "densely-dashed"  2, 2
//   "dash-dot"        8, 4, 2, 4
//   anything else     none: a solid line ("Dashed" too; names are exact)
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kg::chart::annotations {

std::optional<std::vector<double>> dash_pattern_for_line_style(std::string_view style);

// min(8, max(6, 0.7 x width + 5.5)) px: heads grow with the line from 6 px
// (width 0.71 and below) to 8 px (width 3.57 and above).
double arrow_head_length(double line_width);

}  // namespace kg::chart::annotations
