// Geometric look-ups over a laid-out cartesian chart: where neighbouring
// categories meet along the category axis, and where one series' bar starts
// and ends along the value axis.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

// One category's band along the category axis, in pixels. `width` is the
// band's width, not its end.
struct CategoryBand {
    double start = 0;
    double width = 0;
};

// Bars keyed by (category index, series index), in ascending key order.
using BarRectMap = std::map<std::pair<std::uint64_t, std::uint64_t>, Rect>;

// The middle of the gap between each pair of neighbouring bands:
// (start[i] + width[i] + start[i+1]) / 2. One fewer than the bands; none for
// fewer than two.
std::vector<double> band_gap_midpoints(std::span<const CategoryBand> bands);

// A bar along the value axis: the middle across it, the end away from the axis
// and the end at the axis.
struct BarValueSpan {
    double centre = 0;
    double value_end = 0;
    double base = 0;

    friend bool operator==(const BarValueSpan&, const BarValueSpan&) = default;
};

// The span of series `series` in category `category`; none when the map has
// no bar for it. `value` is that series' value there: below 0 is negative; 0
// and NaN count as positive. `horizontal` is true for bar charts whose value
// axis runs along x.
std::optional<BarValueSpan> bar_value_span(const BarRectMap& bars, bool horizontal, std::uint64_t series,
                                           std::uint64_t category, double value);

}  // namespace kg::chart
