// Where a value lies along the value axis while the chart paddings are still
// being worked out: the layout space requests use these to ask for room for
// arrow labels and total labels that would stick out of the plot.
//
// The axis runs from start_px to end_px (d = end - start):
//   horizontal charts: 0 .. plot width, offsets from the plot's left edge;
//   vertical charts:   plot bottom .. plot top in canvas y (d is negative).
// P(v) = start + d x f, f the value's fraction of the axis. Horizontal charts
// with breaks follow the breaks; everything else is a straight proportion.
//
// Positions are always finite: a degenerate scale (min == max, as in a bar
// chart whose values are all 0) puts every value at the axis start, as
// AxisScale::value_to_offset does, instead of handing NaN or infinity to the
// space claims.
#pragma once

#include <cstddef>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"

namespace kg::chart {

struct ChartContext;

// What the value positions read of a layout space request's input.
struct ValuePositionInput {
    const AxisScale* scale = nullptr;  // the primary value scale; must be set
    bool horizontal = false;
    bool waterfall = false;  // stacking mode waterfall: every label on the positive side
    double start_px = 0;     // value_axis_start_px
    double end_px = 0;       // value_axis_end_px
};

// P(v) for the input.
double value_position(const ValuePositionInput& input, double v);

// The value-to-pixel function handed to the arrow label geometry: one
// reference to the input, nothing owned, nothing allocated.
class ValuePixelOnAxis {
public:
    explicit ValuePixelOnAxis(const ValuePositionInput& input) : input_(&input) {}
    double operator()(double v) const { return value_position(*input_, v); }

private:
    const ValuePositionInput* input_;
};

inline ValuePixelOnAxis value_pixel_on_axis(const ValuePositionInput& input) {
    return ValuePixelOnAxis(input);
}

// The room a label takes along the value axis, as the layout space requests
// measure it. side: 0 positive, 1 negative.
class LabelExtentSource {
public:
    virtual ~LabelExtentSource() = default;
    // Room of a category's total label; never negative.
    virtual double total_label_extent(std::size_t category, int side) const = 0;
    // Room of one value's label; signed (negative for side 0), only its
    // magnitude is used.
    virtual double value_label_extent(std::size_t category, std::size_t series,
                                      int side) const = 0;
};

// The far end of a value's total label along the value axis: base + P(v)
// moved by the label's extent towards its side. Values below 0 put the label
// on the negative side, except in waterfall charts. `series` is read only
// when per_value is set. The caller passes the left padding as base.
double value_label_end(const ValuePositionInput& input, const LabelExtentSource& extents,
                       double base, double v, std::size_t category, bool per_value,
                       std::size_t series);

// The applies predicate of the "horizontal category labels" space request:
// true for horizontal charts only.
bool applies_when_horizontal(const ChartContext& context);

}  // namespace kg::chart
