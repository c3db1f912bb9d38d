/*
 * Widens an axis domain to round ends and places ticks on it. Tick values and their count come
 * from the scale as given, while the widened copy serves only to turn values into pixels, so the
 * first and last tick can lie inside the plot.
 */
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"

#include <cmath>

#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"

namespace kg::chart {
namespace {

constexpr int kNiceRounds = 10;
constexpr double kNiceTickCount = 10;

// The round step for about kNiceTickCount intervals over start..end. A step
// below 1 is given as the negated count of steps per unit (-10 for 0.1), so
// that the rounding below divides by a whole number.
double tick_increment(double start, double end) {
    // For 0.13..9.7, raw is 0.957, power -1 and error 9.57, so the factor is 10 and the result -10
    // / 10 = -1.
    const double raw = (end - start) / kNiceTickCount;
    const double power = std::floor(std::log10(raw));
    const double error = raw / std::pow(10.0, power);
    const double factor = error >= 7.0710678118654755   ? 10
                          : error >= 3.1622776601683795 ? 5
                          : error >= 1.4142135623730951 ? 2
                                                        : 1;
    if (power >= 0) return factor * std::pow(10.0, power);
    return -std::pow(10.0, -power) / factor;
}

}  // namespace

AxisScale nice_axis_scale(const AxisScale& scale) {
    AxisScale out = scale;
    double start = scale.min;
    double end = scale.max;
    if (!(start < end) || !std::isfinite(start) || !std::isfinite(end)) return out;
    // NaN equals nothing, so the first round never stops at the comparison below.
    double previous_step = NAN;
    for (int round = 0; round < kNiceRounds; ++round) {
        const double step = tick_increment(start, end);
        if (step == previous_step) break;
        if (step > 0) {
            start = std::floor(start / step) * step;
            end = std::ceil(end / step) * step;
        } else if (step < 0) {
            // The negative step flips the sign, so ceil moves the start down and floor moves the
            // end up: with -1, 0.13 becomes 0 and 9.7 becomes 10.
            start = std::ceil(start * step) / step;
            end = std::floor(end * step) / step;
        } else {
            break;
        }
        previous_step = step;
    }
    out.min = start;
    out.max = end;
    return out;
}

std::vector<TickPixel> numeric_ticks_px(const AxisScale& range, std::uint64_t from, std::uint64_t to,
                                        const ValueScale& pixels) {
    std::vector<TickPixel> ticks;
    // The guard keeps the unsigned difference from wrapping when `from` is past `to`; the result
    // is then empty.
    if (from < to) ticks.reserve(static_cast<std::size_t>(to - from));
    for (std::uint64_t i = from; i < to; ++i) {
        // Computed from the index rather than by repeated adding, so errors do not build up;
        // rounding turns 3 x 0.1 into 0.3.
        const double value = round_to_10_decimals(static_cast<double>(i) * range.step + range.min);
        ticks.push_back({value, pixels.to_pixel(value)});
    }
    return ticks;
}

std::vector<TickPixel> scatter_axis_ticks(const AxisScale& scale, const Rect& plot) {
    const std::uint64_t count = tick_count(scale);
    if (count == 0) return {};
    return numeric_ticks_px(scale, 0, count, ValueScale::on_plot(nice_axis_scale(scale), plot, true));
}

}  // namespace kg::chart
