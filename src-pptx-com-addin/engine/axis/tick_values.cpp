#include "src-pptx-com-addin/engine/axis/tick_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

double tick_decimal(double value, double step) {
    if (!std::isfinite(value) || !(step > 0) || !std::isfinite(step)) return value;
    const double tolerance = step * 1e-9;
    // 10^d is exact up to 10^22; value x 10^d rounds to a whole number
    // exactly while it stays below 2^53.
    double scale = 1;
    for (int decimals = 0; decimals <= 22; ++decimals, scale *= 10) {
        const double scaled = value * scale;
        if (!(std::fabs(scaled) < 9007199254740992.0)) break;
        const double rounded = std::round(scaled) / scale;
        if (std::fabs(rounded - value) <= tolerance) return rounded == 0 ? 0.0 : rounded;
    }
    // Past those decimals (values of 2^53 and more, or far below 1e-22):
    // the fewest significant digits within the tolerance; a decimal text
    // read back is the nearest double, so 2.3999999999999997e100 gives
    // 2.4e100. The loop above has shown 0 is not within it.
    for (int digits = 1; digits <= 17; ++digits) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
        const double rounded = std::strtod(text, nullptr);
        if (std::isfinite(rounded) && std::fabs(rounded - value) <= tolerance) return rounded;
    }
    return value;
}

}  // namespace kg::chart
