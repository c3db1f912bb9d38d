// The range of values a value axis must show and the per-category stack sums:
// samples of the values drawn against one axis, positive and negative stack
// totals, the primary and secondary data ranges, and the user's customMin /
// customMax checked against the data (a custom bound never cuts off data).
// Minima and maxima skip NaN.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "base/json.h"
#include "engine/model/scale_link_range.h"

namespace kg::engine {

struct ChartModel;

struct StackTotals {
    std::vector<double> positive;  // per category: sum of the values >= 0
    std::vector<double> negative;  // per category: sum of the values < 0
    double min = 0;                // lower end of the data range
    double max = 0;                // upper end of the data range
};

struct CustomBounds {
    bool min_set = false;
    double min = 0;  // the customMin read; meaningful when min_set
    bool max_set = false;
    double max = 0;  // the customMax read; meaningful when max_set

    friend bool operator==(const CustomBounds&, const CustomBounds&) = default;
};

// The values that decide the extent of one value axis of a chart with a line
// block: line values as they are, clustered bar values as they are, stacked
// bar values as per-category positive and negative sums (appended last).
// secondary = false takes the series not bound to the secondary axis (all of
// them when none is).
std::vector<double> value_extent_samples(const ChartModel& model, bool secondary);

// Stack totals of every category and the data range of the primary axis:
//   scatter        the scatter points' vertical domain (every circle fits),
//                  widened down to 0
//   clustered      0 and every value
//   100 %          0..100
//   waterfall      every column's reach
//   stacked        0 and the stack totals
//   combo, line    0 and value_extent_samples (line charts: the top is not
//                  widened to 0)
StackTotals category_stack_totals(const ChartModel& model);

// (min, max) of category_stack_totals, as the axis toolbar shows it.
std::pair<double, double> value_data_range(const ChartModel& model);

// The secondary axis' data range; none without a secondary value axis.
std::optional<std::pair<double, double>> secondary_data_range(const ChartModel& model);

// The range stored by a shared value scale when the chart's data range
// (0..100 for 100 % charts, else the stack totals' range) lies inside it;
// none otherwise.
std::optional<ScaleLinkRange> linked_value_range(const ChartModel& model);

// customMin / customMax of an axis' `labels`, each taken when it is a finite
// number that does not cut off data, both dropped when they cross (or the one
// set crosses the other end of the data).
CustomBounds axis_custom_bounds(const Json& labels, double data_min, double data_max);

// The custom bounds of the primary value axis, checked against the data the
// bars and points reach; never set on 100 % charts.
CustomBounds primary_custom_bounds(const ChartModel& model);

}  // namespace kg::engine
