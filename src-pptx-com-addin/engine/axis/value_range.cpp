#include "engine/axis/value_range.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/axis/axis_options.h"
#include "engine/json/json_read.h"
#include "engine/model/chart_model.h"
#include "engine/model/scatter_domain.h"
#include "engine/model/waterfall_columns.h"

namespace kg::engine {
namespace {

struct Range {
    double min = NAN;
    double max = NAN;
    void take(double v) {
        min = std::fmin(min, v);
        max = std::fmax(max, v);
    }
};

bool flag_at(const std::vector<bool>& flags, std::size_t i) { return i < flags.size() && flags[i]; }

// Positive and negative sums of series s added into pos/neg, for the
// categories both the series and the model have.
void add_to_stacks(const std::vector<double>& values, std::vector<double>& pos,
                   std::vector<double>& neg) {
    const std::size_t n = std::min(values.size(), pos.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (values[k] >= 0) pos[k] += values[k];
        else neg[k] += values[k];
    }
}

// The waterfall's reach: every delta column from its start total to both
// ends of its segments, totals by their extents or their end total.
Range waterfall_range(const ChartModel& model) {
    Range r{0, 0};
    for (const WaterfallColumn& c : compute_waterfall_columns(model)) {
        if (!c.is_total || c.opens_run) {
            r.take(c.start_total);
            r.take(c.start_total + c.negative_extent);
            r.take(c.start_total + c.positive_extent);
        } else if (c.show_segments) {
            r.take(c.negative_extent);
            r.take(c.positive_extent);
        } else if (c.end_total < 0) {
            r.min = std::fmin(r.min, c.end_total);
        } else if (c.end_total >= 0) {
            r.max = std::fmax(r.max, c.end_total);
        }
    }
    return r;
}

// Range of a line-block axis over its samples: from 0 at least, the top from
// the samples alone on line charts, a top that is not finite becoming 0.
Range sample_range(const std::vector<double>& samples, bool top_from_samples_only) {
    Range r;
    r.min = 0;
    r.max = top_from_samples_only ? NAN : 0;
    for (double v : samples) r.take(v);
    if (!std::isfinite(r.max)) r.max = 0;
    return r;
}

}  // namespace

std::vector<double> value_extent_samples(const ChartModel& model, bool secondary) {
    const std::size_t n = model.category_count();
    const std::size_t count = model.series_count();
    const LineSeriesBlock* block = model.line_series ? &*model.line_series : nullptr;
    auto is_secondary = [&](std::size_t s) { return block && flag_at(block->secondary_line, s); };
    bool any_secondary = false;
    for (std::size_t s = 0; s < count; ++s) any_secondary = any_secondary || is_secondary(s);

    const bool clustered = model.stacking_mode == StackingMode::Clustered;
    std::vector<double> samples;
    std::vector<double> pos(n, 0.0);
    std::vector<double> neg(n, 0.0);
    for (std::size_t s = 0; s < count; ++s) {
        bool selected = secondary ? is_secondary(s) : (!is_secondary(s) || !any_secondary);
        if (!selected) continue;
        if (block && flag_at(block->is_line, s)) {
            if (s < block->line_values.size()) {
                for (const auto& v : block->line_values[s]) {
                    if (v) samples.push_back(*v);
                }
            }
        } else if (clustered) {
            samples.insert(samples.end(), model.series_values[s].begin(),
                           model.series_values[s].end());
        } else {
            add_to_stacks(model.series_values[s], pos, neg);
        }
    }
    if (!clustered) {
        samples.insert(samples.end(), pos.begin(), pos.end());
        samples.insert(samples.end(), neg.begin(), neg.end());
    }
    return samples;
}

StackTotals category_stack_totals(const ChartModel& model) {
    const std::size_t n = model.category_count();
    StackTotals t;
    t.positive.assign(n, 0.0);
    t.negative.assign(n, 0.0);
    for (const auto& values : model.series_values) add_to_stacks(values, t.positive, t.negative);

    Range r;
    if (model.scatter_series) {
        auto [low, high] = scatter_axis_domain(model, false);
        r = {std::fmin(low, 0.0), high};
    } else if (!model.line_series) {
        switch (model.stacking_mode) {
            case StackingMode::Clustered:
                r = {0, 0};
                for (const auto& values : model.series_values) {
                    for (double v : values) r.take(v);
                }
                break;
            case StackingMode::HundredPercent:
                r = {0, 100};
                break;
            case StackingMode::Waterfall:
                r = waterfall_range(model);
                break;
            default:
                r = {0, 0};
                for (double v : t.negative) r.min = std::fmin(r.min, v);
                for (double v : t.positive) r.max = std::fmax(r.max, v);
                break;
        }
    } else {
        r = sample_range(value_extent_samples(model, false), model.line_or_area);
    }
    t.min = r.min;
    t.max = r.max;
    return t;
}

std::pair<double, double> value_data_range(const ChartModel& model) {
    StackTotals t = category_stack_totals(model);
    return {t.min, t.max};
}

std::optional<std::pair<double, double>> secondary_data_range(const ChartModel& model) {
    if (!secondary_axis_options(model)) return std::nullopt;
    if (!model.line_series) return std::pair{0.0, 0.0};
    Range r = sample_range(value_extent_samples(model, true), model.line_or_area);
    return std::pair{r.min, r.max};
}

CustomBounds axis_custom_bounds(const Json& labels, double data_min, double data_max) {
    CustomBounds b;
    if (auto v = json_number(json_member(labels, "customMin"))) {
        b.min = *v;
        b.min_set = std::isfinite(*v) && data_min >= *v;
    }
    if (auto v = json_number(json_member(labels, "customMax"))) {
        b.max = *v;
        b.max_set = std::isfinite(*v) && *v >= data_max;
    }
    bool crossed = (b.min_set && b.max_set && b.min >= b.max) ||
                   (b.min_set && !b.max_set && b.min >= data_max) ||
                   (!b.min_set && b.max_set && data_min >= b.max);
    if (crossed) b.min_set = b.max_set = false;
    return b;
}

CustomBounds primary_custom_bounds(const ChartModel& model) {
    if (model.stacking_mode == StackingMode::HundredPercent) return {};
    Range r;
    if (model.scatter_series) {
        auto [low, high] = scatter_axis_domain(model, false);
        r = {low, high};
    } else {
        if (!model.line_series && model.stacking_mode == StackingMode::Clustered) {
            for (const auto& values : model.series_values) {
                for (double v : values) r.take(v);
            }
        } else if (model.line_series) {
            for (double v : value_extent_samples(model, false)) r.take(v);
        }
        if (!std::isfinite(r.min) || !std::isfinite(r.max)) {
            StackTotals t = category_stack_totals(model);
            r = {t.min, t.max};
        }
    }
    return axis_custom_bounds(axis_labels(primary_axis_options(model)), r.min, r.max);
}

std::optional<ScaleLinkRange> linked_value_range(const ChartModel& model) {
    auto link = read_scale_link_range(model.document);
    if (!link) return std::nullopt;
    double data_min = 0;
    double data_max = 100;
    if (model.stacking_mode != StackingMode::HundredPercent) {
        std::tie(data_min, data_max) = value_data_range(model);
    }
    if (data_min >= link->min && link->max >= data_max) return link;
    return std::nullopt;
}

}  // namespace kg::engine
