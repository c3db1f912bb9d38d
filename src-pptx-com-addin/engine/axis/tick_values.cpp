#include "src-pptx-com-addin/engine/axis/tick_values.h"

#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/format/number_format.h"

namespace kg::chart {

std::uint64_t tick_count(const AxisScale& scale) {
    if (!(scale.step > 0) || !(scale.min < scale.max)) return 0;
    double intervals = std::floor((scale.max - scale.min) / scale.step + 1e-9);
    if (!(intervals <= kMaxTickIntervals)) return 0;
    return saturating_cast<std::uint64_t>(intervals) + 1;
}

double cap_tick_step(double step, double span) {
    if (!(step > 0) || !(span > 0) || !std::isfinite(span)) return step;
    // Both ends may still round outward by up to one step each.
    constexpr double room = kMaxTickIntervals - 2;
    double intervals = span / step;
    if (intervals <= room) return step;
    // The smallest factor of the 1-2-5 series that brings the count in.
    double needed = intervals / room;
    double factor = std::pow(10.0, std::floor(std::log10(needed)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * m >= needed) {
            factor *= m;
            break;
        }
    }
    double widened = factor * step;
    if (std::isfinite(widened) && span / widened <= room) return widened;
    return span / room;
}

bool value_in_break(const AxisScale& scale, double v) {
    for (const AxisBreak& b : scale.breaks) {
        if (b.start < v && v < b.end) return true;
        if (std::fabs(v - b.start) <= 1e-9 || std::fabs(v - b.end) <= 1e-9) return true;
    }
    return false;
}

std::string gridline_value_key(double value) { return value == 0 ? "0" : plain_number_text(value); }

}  // namespace kg::chart
