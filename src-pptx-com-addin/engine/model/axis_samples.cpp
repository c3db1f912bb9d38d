/*
 * Gathers the numbers a chart's value axes have to cover, and the values at which its drawn pieces
 * end. The primary axis takes its source in a fixed order: scatter range first, then the line
 * block, then the stacking mode. The flags set beside the values tell the range calculation how to
 * treat them. Stacked bars pass through add_series_to_stacks, which keeps positive and negative
 * sums apart per category, while waterfalls are read from compute_waterfall_columns.
 */
#include "src-pptx-com-addin/engine/model/axis_samples.h"

#include <algorithm>

#include "base/numbers.h"

#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/model/scatter_domain.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"

namespace kg::chart {
namespace {

// Every value of every series, series after series.
std::vector<double> all_series_values(const std::vector<std::vector<double>>& series_values) {
    std::vector<double> out;
    for (const auto& values : series_values) out.insert(out.end(), values.begin(), values.end());
    return out;
}

// A flag list may be shorter than the series list; a missing entry counts as false.
bool sample_flag_at(const std::vector<bool>& flags, std::size_t i) { return i < flags.size() && flags[i]; }

// Positive and negative sums of one series added into pos/neg, for the
// categories both the series and the model have.
void add_series_to_stacks(const std::vector<double>& values, std::vector<double>& pos,
                          std::vector<double>& neg) {
    // The size of pos also bounds the writes to neg, so callers must pass two vectors of equal
    // size.
    const std::size_t n = std::min(values.size(), pos.size());
    for (std::size_t k = 0; k < n; ++k) {
        // Values 3, -2 and 4 in one category end as pos 7 and neg -2. A NaN goes to neg, since it
        // fails every comparison.
        if (values[k] >= 0) pos[k] += values[k];
        else neg[k] += values[k];
    }
}

// The waterfall's reach: every delta column from its start total to both
// ends of its segments, totals by their extents or their end total.
std::vector<double> waterfall_reach(const ChartModel& model) {
    std::vector<double> out;
    for (const WaterfallColumn& c : compute_waterfall_columns(model)) {
        // A total that opens a run is measured like a delta, from its start total: start 10 with
        // extents -3 and 5 gives 10, 7 and 15. The extents of other totals are pushed without an
        // offset.
        if (!c.is_total || c.opens_run) {
            out.push_back(c.start_total);
            out.push_back(c.start_total + c.negative_extent);
            out.push_back(c.start_total + c.positive_extent);
        } else if (c.show_segments) {
            out.push_back(c.negative_extent);
            out.push_back(c.positive_extent);
        } else {
            out.push_back(c.end_total);
        }
    }
    return out;
}

// Waterfall anchors: where each column's bar and its segments end.
void waterfall_edges(const ChartModel& model, std::vector<double>& out) {
    for (const WaterfallColumn& c : compute_waterfall_columns(model)) {
        if (c.is_total && !c.opens_run) {
            out.push_back(c.end_total);
            continue;
        }
        // Running sums start at 0 for a total that opens a run, otherwise at the column's start
        // total. A delta starting at 10 with segments 4, -3 and 2 gives 10, 14, 7 and 16.
        double base = c.is_total ? 0 : c.start_total;
        out.push_back(c.is_total ? c.end_total : c.start_total);
        double pos = base;
        double neg = base;
        for (const WaterfallSegment& s : c.segments) {
            if (s.value >= 0) out.push_back(pos += s.value);
            else out.push_back(neg += s.value);
        }
    }
}

}  // namespace

std::vector<double> value_extent_samples(const ChartModel& model, bool secondary) {
    const std::size_t n = model.category_count();
    const std::size_t count = model.series_count();
    const LineSeriesBlock* block = model.line_series ? &*model.line_series : nullptr;
    auto is_secondary = [&](std::size_t s) { return block && sample_flag_at(block->secondary_line, s); };
    bool any_secondary = false;
    for (std::size_t s = 0; s < count; ++s) any_secondary = any_secondary || is_secondary(s);

    const bool clustered = model.stacking_mode == StackingMode::Clustered;
    std::vector<double> samples;
    std::vector<double> pos(n, 0.0);
    std::vector<double> neg(n, 0.0);
    for (std::size_t s = 0; s < count; ++s) {
        bool selected = secondary ? is_secondary(s) : (!is_secondary(s) || !any_secondary);
        if (!selected) continue;
        if (block && sample_flag_at(block->is_line, s)) {
            if (s < block->line_values.size()) {
                for (const auto& v : block->line_values[s]) {
                    // An empty entry is a gap in the line and adds nothing, rather than counting
                    // as 0.
                    if (v) samples.push_back(*v);
                }
            }
        } else if (clustered) {
            samples.insert(samples.end(), model.series_values[s].begin(),
                           model.series_values[s].end());
        } else {
            add_series_to_stacks(model.series_values[s], pos, neg);
        }
    }
    // The sums are appended even when no bar series was selected, so a chart that is not clustered
    // contributes zeros here as soon as it has categories.
    if (!clustered) {
        samples.insert(samples.end(), pos.begin(), pos.end());
        samples.insert(samples.end(), neg.begin(), neg.end());
    }
    return samples;
}

AxisSamples primary_axis_samples(const ChartModel& model) {
    AxisSamples s;
    if (model.scatter_series) {
        auto [low, high] = scatter_axis_range(model, false);
        s.values = {low, high};
        s.top_from_values = true;
        s.bounds = BoundsCheck::Values;
        return s;
    }
    // Tested before the stacking mode, so clustered bars combined with lines take this path and
    // not the Clustered case below.
    if (model.line_series) {
        s.values = value_extent_samples(model, false);
        s.top_from_values = model.line_or_area;
        s.finite_top_or_zero = true;
        s.bounds = BoundsCheck::FiniteValues;
        return s;
    }
    switch (model.stacking_mode) {
        case StackingMode::Clustered:
            s.values = all_series_values(model.series_values);
            s.bounds = BoundsCheck::FiniteValues;
            break;
        case StackingMode::HundredPercent:
            s.values = {0, 100};
            s.bounds = BoundsCheck::None;
            break;
        case StackingMode::Waterfall:
            // Waterfall and stacked charts leave bounds at its default, Range.
            s.values = waterfall_reach(model);
            break;
        case StackingMode::Stacked: {
            const std::size_t n = model.category_count();
            std::vector<double> pos(n, 0.0);
            std::vector<double> neg(n, 0.0);
            for (const auto& values : model.series_values) add_series_to_stacks(values, pos, neg);
            s.values = std::move(neg);
            s.values.insert(s.values.end(), pos.begin(), pos.end());
            break;
        }
    }
    return s;
}

AxisSamples secondary_axis_samples(const ChartModel& model) {
    AxisSamples s;
    // Set before the early return, so an axis without any samples carries the flag too.
    s.finite_top_or_zero = true;
    if (!model.line_series) return s;
    s.values = value_extent_samples(model, true);
    s.top_from_values = model.line_or_area;
    return s;
}

std::optional<std::vector<double>> segment_edge_values(const ChartModel& model) {
    if (model.stacking_mode == StackingMode::HundredPercent || model.is_mekko) return std::nullopt;
    // Zero counts as an edge on every chart that gets this far, even one without categories.
    std::vector<double> out{0.0};
    if (model.stacking_mode == StackingMode::Waterfall) {
        waterfall_edges(model, out);
    } else {
        const LineSeriesBlock* block = model.line_series ? &*model.line_series : nullptr;
        // Decides whether a category's values pile up or stand alone: 3, 4 and -2 give the edges
        // 3, 7 and -2 when accumulating, else 3, 4 and -2. With a line block, bar and line values
        // add into the same two sums.
        const bool accumulate =
            (model.stacking_mode == StackingMode::Stacked && !model.line_or_area) ||
            ((model.stacking_mode == StackingMode::Clustered || model.line_or_area) && block);
        const std::size_t n = model.category_count();
        for (std::size_t k = 0; k < n; ++k) {
            double pos = 0;
            double neg = 0;
            for (std::size_t s = 0; s < model.series_count(); ++s) {
                double v;
                if (block && s < block->is_line.size() && block->is_line[s]) {
                    // A gap, or a row shorter than the category count, is skipped and leaves the
                    // running sums as they were.
                    if (s >= block->line_values.size() || k >= block->line_values[s].size() ||
                        !block->line_values[s][k]) {
                        continue;
                    }
                    v = *block->line_values[s][k];
                } else {
                    if (k >= model.series_values[s].size()) continue;
                    v = model.series_values[s][k];
                }
                if (!accumulate) out.push_back(v);
                else if (v >= 0) out.push_back(pos += v);
                else out.push_back(neg += v);
            }
        }
    }
    // Sorting has to come first, because std::unique drops only equal neighbours.
    std::sort(out.begin(), out.end(), TotalOrderLess{});
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace kg::chart
