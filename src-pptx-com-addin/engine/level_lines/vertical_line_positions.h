// Where a vertical line of an annotation may stand along the category axis:
// the start end, the slots of each category, the gaps between categories and
// the far end. Level arrows pick their spine here, level-line labels their
// slot and level-line anchors their position.
//
//   chart                       list (n categories)
//   Mekko, bar-Mekko            start, mid 0, edge 0|1, mid 1, ..., mid n-1, far
//   vertical line and area      start, p0, (p0+p1)/2, p1, ..., p(n-1), far
//   horizontal bars (any type)  start, mid 0, gap 0|1, mid 1, ..., mid n-1, far
//   vertical bars               start, v slot middles of bar 0, gap 0|1, ..., far
//
// v is the number of visible series (at least 1) on clustered or single
// charts, else 1, so a vertical chart has 2n + 1 positions or 1 + n (v + 1).
//
// The ends sit in the middle of the room the edge bands keep for level arrows
// (and, where a level-line label may stand there, level lines) beyond the
// plot; without that room they sit 0.15 of a column or category spacing
// outside the first and last one. W is the canvas width for vertical charts,
// the canvas height for horizontal ones; far-end parts are measured from the
// far canvas edge inward.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/edge_band.h"

namespace kg::chart {

struct ChartContext;

// Pixels along the category axis, start end first, far end last.
using VerticalLinePositions = std::vector<double>;

// Series not hidden by `seriesVisibility.overrides`, at least 1.
std::size_t visible_series_slots(const ChartContext& context);

// Mekko and bar-Mekko charts: the column bands over (from, to), ordered by
// start. None for other charts; an empty list when there are no columns.
std::optional<VerticalLinePositions> mekko_line_positions(const ChartContext& context, double from, double to,
                                                          const EdgeBand& start_band, const EdgeBand& end_band);

// Vertical line and area charts with at least one category; none otherwise.
std::optional<VerticalLinePositions> line_chart_line_positions(const ChartContext& context, double from, double to,
                                                               const EdgeBand& start_band,
                                                               const EdgeBand& end_band);

// Bar variants: one start pixel per category's bar (or bar group) and the
// common bar width. `from` and `to` are unused but keep the one signature of
// all variants. Empty when there are no bars.
VerticalLinePositions horizontal_bar_line_positions(const ChartContext& context, double from, double to,
                                                    const EdgeBand& start_band, const EdgeBand& end_band,
                                                    std::span<const double> bar_starts, double bar_width);
VerticalLinePositions vertical_bar_line_positions(const ChartContext& context, double from, double to,
                                                  const EdgeBand& start_band, const EdgeBand& end_band,
                                                  std::span<const double> bar_starts, double bar_width);

// The variants tried in order: Mekko, line, then the bar variant of the
// chart's orientation with the given bars.
VerticalLinePositions vertical_line_positions(const ChartContext& context, double from, double to,
                                              const EdgeBand& start_band, const EdgeBand& end_band,
                                              std::span<const double> bar_starts, double bar_width);

}  // namespace kg::chart
