// A value axis as a mapping between values and canvas pixels, both ways: the
// range, tick step and breaks of the axis (`AxisScale`) laid over a stretch
// of the canvas. Linear, secondary, broken and 100 % axes are all one
// ValueScale; only the range and the breaks differ.
//
// Two ways of laying the axis over the canvas, each with its own arithmetic
// (the results stay bit-identical to what the layout has always computed):
//
//   on_plot   the settled plot frame. Horizontal charts: plot.x + offset over
//             the plot width; vertical charts: plot bottom - offset over the
//             plot height (values grow upwards). Offsets follow the breaks.
//   between   two canvas pixels, the range's start at the first and its end
//             at the second, in either direction: the on_plot arithmetic
//             with the axis length |second - first| (shaded regions).
//   on_span   a provisional pixel span start..end (d = end - start) while the
//             paddings are still being worked out: start + d x f, f the
//             value's share of the range; horizontal charts with breaks
//             follow the breaks, everything else is a straight proportion,
//             and a degenerate range puts every value at the start.
//
// invert(to_pixel(v)) == v within rounding, for values inside the range and
// outside it (outside values extrapolate the nearest visible segment). A
// pixel inside a break's gap inverts to the nearer end of the gap's values.
#pragma once

#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

// The AxisScale part is the range, tick step and breaks; the rest says where
// the axis lies on the canvas.
struct ValueScale : AxisScale {
    enum class Layout : std::uint8_t { Plot, Span };

    Layout layout = Layout::Plot;
    bool horizontal = false;
    double start = 0;   // pixel of offset 0: plot x, plot bottom, or the span start
    double length = 0;  // on_plot: the plot width or height
    double end = 0;     // on_span: the span end

    static ValueScale on_plot(const AxisScale& axis, const Rect& plot, bool horizontal);
    static ValueScale on_span(const AxisScale& axis, double start_px, double end_px, bool horizontal);
    // Layout Plot; `horizontal` here says that pixels grow with the values.
    static ValueScale between(const AxisScale& axis, double min_px, double max_px);

    // The canvas pixel of a value; nothing is clamped.
    double to_pixel(double v) const;
    // The value at a canvas pixel.
    double invert(double px) const;
    // on_span: the value's share of the span (0 at its start, 1 at its end).
    double span_fraction(double v) const;

    // Ticks first .. count - 1 (value min + i x step), skipping those in
    // breaks, with their pixels.
    std::vector<TickPixel> tick_pixels(std::uint64_t first, std::uint64_t count) const;
    // Every tick of the axis (tick_count of the scale).
    std::vector<TickPixel> ticks() const;
};

}  // namespace kg::chart
