// The largest data grid a chart takes. A document's `seriesData` may hold at
// most kMaxChartCategories categories, kMaxChartSeries series (rows; points
// of a scatter chart) and kMaxChartDataCells value cells in all; `kg-engine check`
// reports a larger grid and the chart model refuses it, so that no document
// can make the layout run for many seconds or hold hundreds of megabytes.
// The layout's time grows with the cells: 1,000 categories of 3 series take
// about 50 ms, 10,000 about 0.6 s (`bench/engine-layout`, layout/categories),
// so the largest grid lays out in about a second.
#pragma once

#include <cstddef>

#include "base/json.h"
#include "base/result.h"

namespace kg::chart {

inline constexpr std::size_t kMaxChartCategories = 10'000;
inline constexpr std::size_t kMaxChartSeries = 1'000;
inline constexpr std::size_t kMaxChartDataCells = 40'000;

// A "data_too_large" error naming the first bound the document's
// `seriesData` goes beyond; categories are the header row's cells after the
// first, series the rows after the header, value cells the cells of those
// rows after their first (the series name).
// Anything that is no data grid passes (the readers treat it as no data).
Result<void> check_chart_data_size(const Json& document);

}  // namespace kg::chart
