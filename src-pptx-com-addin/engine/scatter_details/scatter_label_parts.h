// The small rules of a scatter point label: its override, its text, its
// candidate distances and the text colour that reads on a filled marker.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/model/scatter_point_options.h"

namespace kg::chart {

// The label text of a point: its name, then the number parts named in
// `scatter.labelContent` (default ["name"]: none) in the fixed order x, y,
// size, finite values only, through the data labels' number format:
//   name and parts   "A (1, 3)"
//   name only        "A"
//   parts only       "1, 3"
std::string scatter_label_text(const ScatterPointOptions& options, const Json& number_format,
                               const ScatterPoint& point);

// The distances the placement tries for a label of box W x H on a marker of
// label radius r2: 0, 24, 32, 40, 50, 62, 78, 96, 112, 128, 148 and D, D + 10,
// D + 20, D + 36 with D = ceil(max(W, H) / 2 + r2 + 8), sorted, equal
// neighbours merged.
std::vector<double> scatter_label_distances(double width, double height, double r2);

}  // namespace kg::chart
