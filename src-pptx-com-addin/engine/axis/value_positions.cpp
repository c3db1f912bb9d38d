/*
 * Turns values into pixels along the value axis by way of a fraction of its length, and builds the
 * far end of a label on that position.
 */
#include "src-pptx-com-addin/engine/axis/value_positions.h"

#include <cmath>

#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

double value_position(const ValuePositionInput& input, double v) {
    const AxisScale& scale = *input.scale;
    const double s = input.start_px;
    const double d = input.end_px - s;
    double f;
    // The offset is measured over a positive length; the sign of d comes back in the
    // multiplication below, so an axis running backwards works too.
    if (input.horizontal && (d < 0 || d > 0) && !scale.breaks.empty()) {
        f = scale.value_to_offset(v, std::fabs(d)) / std::fabs(d);
    } else {
        f = (v - scale.min) / (scale.max - scale.min);
    }
    // A degenerate scale divides by zero: such values sit at the axis start.
    if (!std::isfinite(f)) f = 0;
    // On an axis from 300 to 100 px with scale 0..50, the value 20 gives d = -200, f = 0.4 and p =
    // 220.
    double p = d * f;
    p = s + p;
    if (!std::isfinite(p)) return std::isfinite(s) ? s : 0;
    return p;
}

double value_label_end(const ValuePositionInput& input, const LabelExtentSource& extents,
                       double base, double v, std::size_t category, bool per_value,
                       std::size_t series) {
    const bool negative_side = v < 0 && !input.waterfall;
    const int side = negative_side ? 1 : 0;
    double p = base + value_position(input, v);
    // Extents of single values are signed, so only their magnitude may move the end.
    double x = per_value ? std::fabs(extents.value_label_extent(category, series, side))
                         : extents.total_label_extent(category, side);
    if (!std::isfinite(x)) x = 0;
    return negative_side ? p - x : p + x;
}

bool applies_when_horizontal(const ChartContext& context) { return context.model.horizontal; }

}  // namespace kg::chart
