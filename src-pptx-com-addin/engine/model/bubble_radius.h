// The radius of a scatter point's circle. Scatter charts draw every point
// with the marker radius R; bubble charts (sizes that vary) scale the area
// with the size:
//
//   sizes do not vary            R
//   size 0 or not finite         2.5
//   otherwise                    max(1.5, sqrt(|size| / largest |size|) x R x 1.5)
#pragma once

#include "src-pptx-com-addin/engine/model/scatter_data.h"

namespace kg::chart {

double bubble_radius(const ScatterData& data, double size);

}  // namespace kg::chart
