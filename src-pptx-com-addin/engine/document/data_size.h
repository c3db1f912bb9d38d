// The largest data grid a chart takes. A document's `seriesData` may hold at
// most kMaxChartCategories categories, kMaxChartSeries series (rows; points
// of a scatter chart) and kMaxChartDataCells value cells in all; `kg-engine check`
// reports a larger grid and the chart model refuses it, so that no document
// can make the build run for many seconds or hold hundreds of megabytes.
// The bounds are what the whole build draws in about a second with every
// label on (totals, data labels, series labels): the largest grids of
// 2,000 value cells take 0.3-1.2 s of CPU by chart type (Release), while
// 10,000 categories of 4 series took 13 s (stacked bar) to over 120 s
// (combo), most of it the free-label placement of crowded labels and the
// drawing's elements.
#pragma once

#include <cstddef>

#include "base/json.h"
#include "base/result.h"

namespace kg::chart {

inline constexpr std::size_t kMaxChartCategories = 1'000;
inline constexpr std::size_t kMaxChartSeries = 1'000;
inline constexpr std::size_t kMaxChartDataCells = 2'000;
// A scatter or bubble chart's rows are points of up to four cells (x, y,
// size, group): its value cells are bounded by its points instead.
inline constexpr std::size_t kMaxChartPointCells = 4 * kMaxChartSeries;

// The most entries of one kind of annotation (level lines, CAGR arrows,
// difference arrows, level arrows, shaded regions) a chart holds: each is laid
// out and drawn with its labels and handles, and 6,000 CAGR arrows took 27 s
// and 1.5 GB before the drawing's element bound stopped them.
inline constexpr std::size_t kMaxChartAnnotationsPerKind = 1'000;

// A "data_too_large" error naming the first bound the document's
// `seriesData` goes beyond; categories are the header row's cells after the
// first, series the rows after the header, value cells the cells of those
// rows after their first (the series name).
// The annotations are checked first, against kMaxChartAnnotationsPerKind
// entries of each kind under `annotations` ("annotations.cagrs holds 1001 CAGR
// arrows; a chart takes at most 1000").
// Anything that is no data grid passes (the readers treat it as no data).
Result<void> check_chart_data_size(const Json& document);

// An "invalid_data" error naming `seriesData` when the document has none or
// holds something else than a data grid (an array whose first row, the
// header, is an array): the chart cannot be drawn, and the field is to
// blame, not the chart type.
Result<void> check_chart_data_form(const Json& document);

}  // namespace kg::chart
