// Value axes of sheet charts: the automatic range and major step, the tick
// values, and the text of every number a chart shows (tick labels, data
// labels, bin labels).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/numfmt/number_format.h"

namespace kg::sheet::chart {

struct AxisRange {
    double min = 0, max = 1, step = 0.2;
    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

struct ChartNumberFormat {
    NumberFormatPtr format;
    bool is_general = true;
};

// The range of data from a to b (either order; a value that is not finite
// counts as 0), padded by 5 % on a side away from zero, on a step of 1, 2
// or 5 times a power of ten giving at most max_intervals intervals (1 to 8;
// at least 2 for a range across zero): a short axis takes a larger step.
AxisRange auto_axis_range(double a, double b, bool include_zero, int max_intervals = 8);
// The axis of a 100 % stacked chart from min to max (each -1, 0 or 1): the
// least step of 10, 20, 25, 50 or 100 % giving at most max_intervals
// intervals (1 to 10; at least 2 for an axis across zero).
AxisRange percent_axis_range(double min, double max, int max_intervals = 10);
// min, min + step, ... max (at most 51 ticks), each snapped to a multiple of
// the step; one tick (min) for an unusable range.
std::vector<double> axis_ticks(const AxisRange& range);
// General for an empty code or "general" in any case; else the code compiled.
ChartNumberFormat chart_number_format(std::string_view code);
// The text of a value: General with decimals set by the step, or the code's
// own text cut to 40 characters.
std::string chart_value_text(const ChartNumberFormat& format, double x, std::optional<double> step = std::nullopt);
// (value - min) / (max - min) clamped to [-0.5, 1.5]; 0 when the value is
// not finite or the span is not a positive finite number.
double axis_fraction(double value, const AxisRange& range);

}  // namespace kg::sheet::chart
