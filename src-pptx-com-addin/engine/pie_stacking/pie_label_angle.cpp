/*
 * Clamps a slice's stored label angle to [low, high], so 2 in [0, 1.5] gives 1.5, or takes the
 * midpoint.
 */
#include "src-pptx-com-addin/engine/pie_stacking/pie_label_angle.h"

#include <algorithm>
#include <optional>

namespace kg::chart {

double series_label_angle(const PieOptions& pie, std::uint32_t slice_index, double low, double high) {
    if (const std::optional<double> angle = pie.slice(slice_index).series_label_angle)
        return std::min(std::max(*angle, low), high);
    return (low + high) / 2;
}

}  // namespace kg::chart
