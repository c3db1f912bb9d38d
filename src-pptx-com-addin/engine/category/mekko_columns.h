// The column spans of Mekko and bar-Mekko charts along the category axis.
//
//   chart       column width of category i        display order
//   "mekko"     sum of |values at i| / total      category order
//   "barMekko"  max(width row[i], 0) / W          by `barMekko.sort`
//
// W is the sum of the width row's positive entries. Columns are fractions of
// the axis, touch each other in display order and are indexed by category.
#pragma once

#include <optional>
#include <vector>

namespace kg::chart {

struct ChartModel;

// A column's span along the category axis: 0 <= start <= end <= 1.
struct MekkoColumn {
    double start = 0;
    double end = 0;
    friend bool operator==(const MekkoColumn&, const MekkoColumn&) = default;
};

// One column per category; none for charts that are neither Mekko nor
// bar-Mekko, for no categories, and when the widths sum to 0 or less.
std::optional<std::vector<MekkoColumn>> mekko_column_widths(const ChartModel& model);

}  // namespace kg::chart
