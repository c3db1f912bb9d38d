/*
 * Turns a point's size into a circle radius; a quarter of the largest size gives 0.75 x marker
 * radius.
 */
#include "src-pptx-com-addin/engine/model/bubble_radius.h"

#include <cmath>

namespace kg::chart {

double bubble_radius(const ScatterData& data, double size) {
    if (!data.sizes_vary) return data.marker_radius;
    if (size == 0 || !std::isfinite(size)) return 2.5;
    return std::fmax(1.5, std::sqrt(std::fabs(size) / data.largest_size) * data.marker_radius * 1.5);
}

}  // namespace kg::chart
