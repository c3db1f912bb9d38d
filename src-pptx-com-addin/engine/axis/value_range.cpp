/*
 * Derives the data range of an axis from its samples and tests the user's bounds and the shared
 * scale against it. Both tests compare with >=, so a range end that is NaN makes them fail and the
 * bound or link is not used. The stack totals are computed separately, straight from the model's
 * series.
 */
#include "src-pptx-com-addin/engine/axis/value_range.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// NaN means nothing taken yet: fmin and fmax return the other operand, so the first number
// replaces it and NaN samples leave no trace.
struct Range {
    double min = NAN;
    double max = NAN;
    void take(double v) {
        min = std::fmin(min, v);
        max = std::fmax(max, v);
    }
};

// The bottom starts at 0 and can only go down. Samples -5 and -2 give -5..0, or -5..-2 when the
// top comes from the values; with no samples that top stays NaN unless finite_top_or_zero makes it
// 0.
Range sample_range(const AxisSamples& samples) {
    Range r;
    r.min = 0;
    r.max = samples.top_from_values ? NAN : 0;
    for (double v : samples.values) r.take(v);
    if (samples.finite_top_or_zero && !std::isfinite(r.max)) r.max = 0;
    return r;
}

}  // namespace

StackTotals category_stack_totals(const ChartModel& model) {
    const std::size_t n = model.category_count();
    StackTotals t;
    t.positive.assign(n, 0.0);
    t.negative.assign(n, 0.0);
    for (const auto& values : model.series_values) {
        const std::size_t m = std::min(values.size(), n);
        // A series shorter than the category list adds nothing to the remaining categories.
        for (std::size_t k = 0; k < m; ++k) {
            if (values[k] >= 0) t.positive[k] += values[k];
            else t.negative[k] += values[k];
        }
    }
    return t;
}

std::pair<double, double> value_data_range(const AxisSamples& samples) {
    const Range r = sample_range(samples);
    return {r.min, r.max};
}

std::optional<std::pair<double, double>> secondary_data_range(const ChartModel& model) {
    if (!model.axes.secondary) return std::nullopt;
    return value_data_range(secondary_axis_samples(model));
}

// The value read is stored even when it is rejected, so check min_set or max_set before using it.
CustomBounds axis_custom_bounds(const AxisLabelOptions& labels, double data_min, double data_max) {
    CustomBounds b;
    if (auto v = labels.custom_min) {
        b.min = *v;
        b.min_set = std::isfinite(*v) && data_min >= *v;
    }
    if (auto v = labels.custom_max) {
        b.max = *v;
        b.max_set = std::isfinite(*v) && *v >= data_max;
    }
    // A bound that cuts off nothing can still leave no range: with all data at 5, a custom minimum
    // of 5 passes the first test and is dropped here.
    bool crossed = (b.min_set && b.max_set && b.min >= b.max) ||
                   (b.min_set && !b.max_set && b.min >= data_max) ||
                   (!b.min_set && b.max_set && data_min >= b.max);
    if (crossed) b.min_set = b.max_set = false;
    return b;
}

CustomBounds primary_custom_bounds(const ChartModel& model, const AxisSamples& samples) {
    if (samples.bounds == BoundsCheck::None) return {};
    Range r;
    // The values' own ends allow more than the range that includes 0: for values 20..80 a custom
    // minimum of 10 passes against 20 but fails against 0.
    if (samples.bounds != BoundsCheck::Range) {
        for (double v : samples.values) r.take(v);
    }
    const bool fall_back = samples.bounds == BoundsCheck::Range ||
                           (samples.bounds == BoundsCheck::FiniteValues &&
                            (!std::isfinite(r.min) || !std::isfinite(r.max)));
    if (fall_back) r = sample_range(samples);
    return axis_custom_bounds(model.axes.primary_axis().labels, r.min, r.max);
}

std::optional<ScaleLinkRange> linked_value_range(const ChartModel& model, const AxisSamples& samples) {
    const std::optional<ScaleLinkRange>& link = model.scale_link;
    if (!link) return std::nullopt;
    // This range includes 0 at the bottom, so a link of 10..100 is refused even for values 20..80.
    const auto [data_min, data_max] = value_data_range(samples);
    if (data_min >= link->min && link->max >= data_max) return link;
    return std::nullopt;
}

}  // namespace kg::chart
