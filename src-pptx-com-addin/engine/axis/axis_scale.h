// The value axis record: range, tick step and axis breaks, with the mapping of a value to a pixel offset along the axis.
//
// A break cuts the values start..end out of the axis and puts a gap of
// gap_pixels in their place. With breaks the axis is a row of visible
// segments whose pixel lengths share what the gaps leave of the axis:
//
//   min ....... b1.start  [gap]  b1.end ....... b2.start  [gap]  b2.end ... max
//   |<- seg 0 ------->|          |<- seg 1 ---------->|          |<- seg 2 ->|
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/model/axis_options.h"

namespace kg::chart {

struct AxisBreak {
    double start = 0;
    double end = 0;
    double gap_pixels = 4;  // pixels that replace the span start..end

    friend bool operator==(const AxisBreak&, const AxisBreak&) = default;
};

struct AxisScale {
    std::vector<AxisBreak> breaks;  // sorted by start, not overlapping
    double min = 0;                 // value at the start of the axis
    double max = 0;                 // value at the end of the axis
    double step = 0;                // tick step

    // Offset in pixels from the axis start of the value v on an axis `length`
    // pixels long. 0 for every value when min >= max (a degenerate scale).
    // Values inside a break or beyond the ends are extrapolated from the
    // nearest visible segment; nothing is clamped. Allocates nothing.
    double value_to_offset(double v, double length) const;
    // The inverse: the value at an offset along an axis `length` pixels long.
    // min for every offset when min >= max or the length is 0. An offset
    // inside a break's gap gives the nearer end of the break; offsets beyond
    // the ends extrapolate the first or last visible segment.
    double offset_to_value(double offset, double length) const;
};

// One element of an axis' `breaks` array: needs numeric `domainStart` and
// `domainEnd`; `gapPixels` defaults to 4.
std::optional<AxisBreak> parse_axis_break(const AxisBreakEntry& element);

// Keeps each break within the space between the two anchors around its
// middle. A break already inside that space stays; one that reaches over an
// anchor is narrowed to leave 5 % of the space on each side and kept when
// something is left; others are dropped. Anchors are sorted ascending; the
// order of the breaks is kept.
std::vector<AxisBreak> fit_breaks_between_ticks(std::span<const AxisBreak> breaks,
                                                 std::span<const double> anchors);

// Sorts breaks by start (stable) and merges overlapping or touching ones: the
// merged break takes the larger end and the larger gap.
std::vector<AxisBreak> sort_and_merge_breaks(std::vector<AxisBreak> breaks);

}  // namespace kg::chart
