// The dash patterns of annotation arrow lines by `lineStyle`, in pixels,
// dash first:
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

namespace kg::engine::annotations {

std::optional<std::vector<double>> dash_pattern_for_line_style(std::string_view style);

}  // namespace kg::engine::annotations
