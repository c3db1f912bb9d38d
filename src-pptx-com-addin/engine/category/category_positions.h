// Where each category sits along the category axis, as a fraction of the axis
// from its start:
//
//   chart                                 position of category i (n categories)
//   Mekko, bar-Mekko (with columns)       middle of column i
//   line, area, edge alignment            i / (n - 1); one category at 0.5
//   everything else                       (i + 0.5) / n
//
// Edge alignment is the default of line and area charts; the category axis'
// `categoryAlignment` "center" switches it off.
#pragma once

#include <cstddef>
#include <vector>

namespace kg::chart {

struct ChartModel;

// True when the category axis' `categoryAlignment` is the text "center".
bool category_alignment_center(const ChartModel& model);

// One position in [0, 1] per category.
std::vector<double> category_positions(const ChartModel& model);

// The category indices sorted by position (stable, IEEE totalOrder). Differs
// from category order only on sorted bar-Mekko charts.
std::vector<std::size_t> category_order_along_axis(const ChartModel& model);

}  // namespace kg::chart
