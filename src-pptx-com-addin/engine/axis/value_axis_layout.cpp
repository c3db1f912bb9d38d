/*
 * Works out the ends, step and breaks of the primary value axis in two stages. The first settles a
 * step from the shared scale, the custom interval or the nice candidates, and hands it to the
 * second, which reads samples, link and bounds from the model again, so a link still overrides the
 * step passed in. There the step is capped before the ends are rounded to it, and breaks come last
 * because they are filtered against the finished ends.
 */
#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/model/axis_samples.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// NaN fails the comparison and counts as absent, but infinity passes, so a finite step still needs
// usable_step.
std::optional<double> positive_number(std::optional<double> v) {
    if (v && *v > 0) return v;
    return std::nullopt;
}

bool usable_step(double x) { return x > 0 && std::isfinite(x); }

// True when the model has no present value at all (line series always count
// as missing in the bar table).
bool no_value_present(const ChartModel& model) {
    for (const auto& row : model.series_missing) {
        for (bool missing : row) {
            if (!missing) return false;
        }
    }
    return true;
}

// The limit counts entries read, not entries kept: the 101st is ignored even when earlier ones
// were rejected. A break may touch the ends of the axis but must have a positive length.
std::vector<AxisBreak> axis_breaks_in_range(const AxisOptions& axis, double min, double max) {
    std::vector<AxisBreak> out;
    const std::vector<AxisBreakEntry>& breaks = axis.breaks;
    const std::size_t n = std::min(breaks.size(), kMaxAxisBreaks);
    for (std::size_t i = 0; i < n; ++i) {
        auto b = parse_axis_break(breaks[i]);
        if (b && min <= b->start && b->start < b->end && b->end <= max) out.push_back(*b);
    }
    return out;
}

}  // namespace

AxisScale layout_value_axis(const ChartModel& model) {
    const AxisSamples axis_samples = primary_axis_samples(model);
    auto [lo, hi] = value_data_range(axis_samples);
    CustomBounds b = primary_custom_bounds(model, axis_samples);
    // These ends only steer the choice of a nice step below; the ends of the axis itself are
    // worked out in layout_value_axis_with_breaks.
    if (b.min_set) lo = b.min;
    if (b.max_set) hi = b.max;

    const AxisLabelOptions& labels = model.axes.primary_axis().labels;
    double font_size = labels.font_size.value_or(12);
    double axis_length = model.horizontal ? model.canvas_width : model.canvas_height;

    double step;
    if (auto link = linked_value_range(model, axis_samples)) {
        step = link->interval;
    } else if (auto custom = positive_number(labels.custom_tick_interval)) {
        step = *custom;
    } else {
        // Labels share four fifths of the canvas length. With 400 px and font size 12, 320 / 19.2
        // gives room for 16 labels, hence a target of 4 intervals.
        double room = std::floor(axis_length * 0.8 / (font_size * 1.3333 * 1.2));
        std::uint64_t max_ticks = room > 0 ? saturating_cast<std::uint64_t>(room) : 0;
        int target = target_interval_count(max_ticks);
        std::vector<double> cands = nice_tick_steps(lo, hi, std::max<std::uint64_t>(max_ticks, 1));
        // Stays 10 when there is no candidate.
        step = 10;
        double best = INFINITY;
        double span = std::fabs(hi - lo);
        for (double c : cands) {
            double d = std::fabs(std::floor(span / c) - target);
            // Candidates ascend, so <= lets the larger step win a tie: for a target of 2 over a
            // span of 55, steps 20 and 25 both give 2 intervals and 25 is kept.
            if (d <= best) {
                best = d;
                step = c;
            }
        }
    }
    return layout_value_axis_with_breaks(model, true, step);
}

AxisScale layout_value_axis_with_breaks(const ChartModel& model, bool step_given, double x) {
    const AxisSamples axis_samples = primary_axis_samples(model);
    const auto [data_min, data_max] = value_data_range(axis_samples);
    const AxisOptions& axis = model.axes.primary_axis();

    auto link = linked_value_range(model, axis_samples);
    if (link) {
        x = link->interval;
    } else if (!step_given || !usable_step(x)) {
        x = positive_number(axis.labels.preferred_tick_interval).value_or(1);
        if (!usable_step(x)) x = 1;
    }
    CustomBounds b = primary_custom_bounds(model, axis_samples);

    double min;
    double max;
    if (link) {
        min = link->min;
        max = link->max;
        x = cap_tick_step(x, max - min);
    } else if (model.stacking_mode == StackingMode::HundredPercent) {
        min = 0;
        max = 100;
        x = cap_tick_step(x, 100);
    } else {
        // Line, area and scatter charts may end below 0; other charts reach at least 0, and fmax
        // also turns a NaN maximum into 0.
        double top = model.line_or_area || model.scatter_series ? data_max
                                                                : std::fmax(data_max, 0.0);
        // Unrounded ends, needed because the cap must come before rounding: rounding first would
        // leave the ends on multiples of a step no longer in use. A step of 0.01 over 0..100
        // becomes 0.2 here.
        double low_end = b.min_set ? b.min : std::fmin(data_min, 0.0);
        double high_end = b.max_set ? b.max : top;
        x = cap_tick_step(x, high_end - low_end);
        // The lower end is rounded as a mirrored upper end: a data minimum of -37 with step 10
        // goes 37, 40, -40.
        min = b.min_set ? snap_down_to_step(b.min, x)
                        : -step_multiple_above(std::fmax(-data_min, 0.0), x) + 0.0;  // no -0
        max = b.max_set ? snap_up_to_step(b.max, x) : step_multiple_above(top, x);
        // Gives an empty chart a visible range. Line series count as missing, so a line chart of
        // zeros gets 0..10 too, while a bar chart of zeros keeps min equal to max.
        if (min == 0 && max == 0 && no_value_present(model) && !model.scatter_series) max = 10;
        // A line whose values are all one negative multiple of the step has
        // its top (the values' own) on its bottom: the axis reaches 0 then,
        // as a line of one positive value starts from 0, with the step
        // widened for that span as for any other.
        if (min == max && max < 0) {
            // The earlier cap saw a span of about 0 and left the step alone, so it is capped again
            // for the span up to 0, and the bottom is rounded anew to the possibly wider step.
            // Values all at -20 with step 5 give -20..0.
            x = cap_tick_step(x, -min);
            min = -step_multiple_above(-data_min, x);
            max = 0;
        }
    }

    // The segment edges (every value, sorted) matter only to breaks in range.
    std::vector<AxisBreak> breaks;
    if (std::vector<AxisBreak> in_range = axis_breaks_in_range(axis, min, max); !in_range.empty()) {
        // Without segment edges the axis gets no breaks, even when some lie in range.
        if (auto anchors = segment_edge_values(model)) {
            breaks = fit_breaks_between_ticks(in_range, *anchors);
            breaks = sort_and_merge_breaks(std::move(breaks));
        }
    }

    AxisScale scale;
    scale.breaks = std::move(breaks);
    scale.min = min;
    scale.max = max;
    scale.step = x;
    return scale;
}

}  // namespace kg::chart
