// The gridlines of the details builder, in its five axis cases:
//
//   case                         positions                        line
//   value axes, vertical charts  the ticks of each label set      across the plot width
//   category centres             band centres (value = index)     down the plot height
//   Mekko columns                column centres (value = % mid)   down the plot height
//   bar-Mekko percentages        0, step, ... 100 % of the height across the plot width
//   bottom value axis            the value ticks, none in breaks  down the plot height
//
// The style of each line (visibility, colour, width, dashes, per-value
// overrides) is build_gridlines'; ids count every position of the case.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/category/category_boundaries.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/gridlines/value_axis_label_sets.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"

namespace kg::chart {

struct ChartModel;
struct DetailsBuild;

// Gridlines across the plot width at the ticks' pixels (y), from x over
// `width` pixels: build_gridlines turned on its side (`step` as there).
std::vector<DrawElement> horizontal_gridlines(const GridlineOptions& options, std::span<const TickPixel> ticks,
                                              Side side, double x, double width, double step = 0);

// The percentage ticks of a bar-Mekko axis: (i x step, offset + i x step /
// 100 x length) for i = 0 .. floor(100.00000001 / step). None for a step that
// is not above 0, and none when it would give more than kMaxTickIntervals
// ticks (a hostile step must not hang the build).
std::vector<TickPixel> percent_tick_pixels(double step, double offset, double length);

// (category index, band start + width / 2) per band.
std::vector<TickPixel> band_centres(std::span<const CategoryBand> bands);

// The value ticks of a horizontal chart's bottom axis (gridlines and labels).
std::vector<TickPixel> bottom_value_ticks(const DetailsBuild& build);

// The five cases; each appends its lines to the build's elements.
void add_value_axis_gridlines(DetailsBuild& build, const ValueAxisLabelSet& set);
void add_category_gridlines(DetailsBuild& build);
void add_mekko_column_gridlines(DetailsBuild& build);
void add_percent_gridlines(DetailsBuild& build);
void add_bottom_value_gridlines(DetailsBuild& build, std::span<const TickPixel> ticks);

// Mekko or bar-Mekko: the Mekko flag or Mekko widths.
bool is_mekko_chart(const ChartModel& model);

}  // namespace kg::chart
