// The rectangle of every bar, bar segment, waterfall segment and waterfall
// total bar of a cartesian chart, keyed by (category, series).
//
//   stacking mode       strip along the category axis      value span
//   1 clustered         band / k per visible bar series     0 .. v
//   3 waterfall         the whole bar band                  running levels, >= 1 px
//   0, 2, others        bar band, Mekko column or area band stacked levels
//                                                            (2: shares of 100)
//
// Positive values stack up from the positive level, negative values down from
// the negative level. Rectangles are in canvas pixels, y growing downwards.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/category/category_boundaries.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"

namespace kg::chart {

struct ChartContext;
struct ChartModel;

// The series key of a waterfall total bar: it sorts after every segment of
// its column.
inline constexpr std::uint64_t TOTAL_BAR_SERIES = std::numeric_limits<std::uint64_t>::max();

BarRectMap layout_bar_rects(const ChartContext& context, const AxisScale& scale, const Rect& plot);

// The fill colour of the segment of series s in category c: the point
// override, then `legend.colors[s]`, then the default ("#333333" on Mekko,
// bar-Mekko, clustered and waterfall charts, else palette entry s mod 8).
// "spreadsheet" reads `seriesDataColors[s + 1][c + 1]` (a text, possibly
// empty), "#4a90e2" when that cell is no text. Any other text is returned
// as it stands.
std::string series_fill_color(const ChartModel& model, std::size_t category, std::size_t series);
// The default of that rule: the colour of series s without an override or a
// legend colour.
std::string series_default_fill_color(const ChartModel& model, std::size_t series);

}  // namespace kg::chart
