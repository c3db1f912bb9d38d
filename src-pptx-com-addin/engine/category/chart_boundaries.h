// Category boundaries and bar value spans of a laid-out cartesian chart, read
// through its context.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "src-pptx-com-addin/engine/category/category_boundaries.h"

namespace kg::chart {

struct ChartContext;

// The positions between neighbouring categories along the category axis from
// pixel a to pixel b: the middle of the gap between their bands. The chart
// build places the category axis' tick marks there.
std::vector<double> category_boundaries_px(const ChartContext& context, double a, double b);

// Where series `series`' bar in `category` starts and ends along the value
// axis; none when the bar map has no bar for it.
std::optional<BarValueSpan> bar_value_span(const BarRectMap& bars, const ChartContext& context,
                                           std::uint64_t series, std::uint64_t category);

}  // namespace kg::chart
