// The range of values a value axis must show and the per-category stack sums:
// samples of the values drawn against one axis, positive and negative stack
// totals, the primary and secondary data ranges, and the user's customMin /
// customMax checked against the data (a custom bound never cuts off data).
// Minima and maxima skip NaN.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"
#include "src-pptx-com-addin/engine/model/axis_samples.h"
#include "src-pptx-com-addin/engine/model/scale_link_range.h"

namespace kg::chart {

struct ChartModel;

// The per-category stack sums of every series, computed once per layout
// from the model and read by the total labels, the arrows and their space
// requests (the value axis itself keeps only its range, step and breaks).
struct StackTotals {
    std::vector<double> positive;  // per category: sum of the values >= 0
    std::vector<double> negative;  // per category: sum of the values < 0

    // The sums of a category; 0 past the last category.
    double positive_at(std::size_t category) const {
        return category < positive.size() ? positive[category] : 0.0;
    }
    double negative_at(std::size_t category) const {
        return category < negative.size() ? negative[category] : 0.0;
    }
};

struct CustomBounds {
    bool min_set = false;
    double min = 0;  // the customMin read; meaningful when min_set
    bool max_set = false;
    double max = 0;  // the customMax read; meaningful when max_set

    friend bool operator==(const CustomBounds&, const CustomBounds&) = default;
};

// The per-category stack totals of every series (values past the last
// category are not added).
StackTotals category_stack_totals(const ChartModel& model);

// (min, max) over an axis' samples: from 0 at the bottom, the top from 0 too
// unless the samples say the top comes from the values alone; as the axis
// toolbar shows it.
std::pair<double, double> value_data_range(const AxisSamples& samples);

// The secondary axis' data range; none without a secondary value axis.
std::optional<std::pair<double, double>> secondary_data_range(const ChartModel& model);

// The range stored by a shared value scale when the chart's data range
// (0..100 for 100 % charts, else the stack totals' range) lies inside it;
// none otherwise.
std::optional<ScaleLinkRange> linked_value_range(const ChartModel& model, const AxisSamples& samples);

// customMin / customMax of an axis' `labels`, each taken when it is a finite
// number that does not cut off data, both dropped when they cross (or the one
// set crosses the other end of the data).
CustomBounds axis_custom_bounds(const AxisLabelOptions& labels, double data_min, double data_max);

// The custom bounds of the primary value axis, checked against the data the
// bars and points reach (as the samples say); never set on 100 % charts.
CustomBounds primary_custom_bounds(const ChartModel& model, const AxisSamples& samples);

}  // namespace kg::chart
