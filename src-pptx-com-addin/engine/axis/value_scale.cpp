/*
 * Converts axis values to canvas pixels and back. The factories copy the range, step and breaks
 * and record where the axis lies; the layout they set selects the arithmetic in to_pixel and
 * invert, which must change together.
 */
#include "src-pptx-com-addin/engine/axis/value_scale.h"

#include <cmath>

namespace kg::chart {

ValueScale ValueScale::on_plot(const AxisScale& axis, const Rect& plot, bool horizontal) {
    ValueScale s;
    static_cast<AxisScale&>(s) = axis;
    s.layout = Layout::Plot;
    s.horizontal = horizontal;
    // Canvas y grows downwards, so a vertical axis starts at the plot's bottom: y 20 and height
    // 200 give 220, and an offset of 50 lands at 170.
    s.start = horizontal ? plot.x : plot.y + plot.height;
    s.length = horizontal ? plot.width : plot.height;
    return s;
}

ValueScale ValueScale::between(const AxisScale& axis, double min_px, double max_px) {
    const double span = max_px - min_px;
    ValueScale s;
    static_cast<AxisScale&>(s) = axis;
    s.layout = Layout::Plot;
    // The sign becomes the direction: from 300 to 100 gives false and length 200, so to_pixel
    // subtracts.
    s.horizontal = !std::signbit(span);
    s.start = min_px;
    s.length = std::fabs(span);
    return s;
}

ValueScale ValueScale::on_span(const AxisScale& axis, double start_px, double end_px, bool horizontal) {
    ValueScale s;
    static_cast<AxisScale&>(s) = axis;
    s.layout = Layout::Span;
    s.horizontal = horizontal;
    s.start = start_px;
    s.end = end_px;
    return s;
}

double ValueScale::span_fraction(double v) const {
    const double d = end - start;
    if (horizontal && d != 0 && !breaks.empty()) {
        const double span = std::fabs(d);
        // The offset is taken over a positive length; to_pixel restores the direction through its
        // signed span.
        return value_to_offset(v, span) / span;
    }
    if (!(min < max)) return 0;
    return (v - min) / (max - min);
}

double ValueScale::to_pixel(double v) const {
    if (layout == Layout::Span) return start + (end - start) * span_fraction(v);
    if (horizontal) return start + value_to_offset(v, length);
    return start - value_to_offset(v, length);
}

double ValueScale::invert(double px) const {
    if (layout == Layout::Span) {
        const double d = end - start;
        if (d == 0 || !(min < max)) return min;
        const double f = (px - start) / d;
        if (horizontal && !breaks.empty()) {
            const double span = std::fabs(d);
            return offset_to_value(f * span, span);
        }
        return min + f * (max - min);
    }
    return offset_to_value(horizontal ? px - start : start - px, length);
}

std::vector<TickPixel> ValueScale::tick_pixels(std::uint64_t first, std::uint64_t count) const {
    std::vector<TickPixel> out;
    // `count` is an end index: (1, 5) covers ticks 1 to 4.
    for (std::uint64_t i = first; i < count; ++i) {
        const double v = static_cast<double>(i) * step + min;
        if (value_in_break(*this, v)) continue;
        out.push_back({v, to_pixel(v)});
    }
    return out;
}

std::vector<TickPixel> ValueScale::ticks() const { return tick_pixels(0, tick_count(*this)); }

}  // namespace kg::chart
