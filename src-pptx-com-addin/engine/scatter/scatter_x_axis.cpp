#include "src-pptx-com-addin/engine/scatter/scatter_x_axis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/scatter_domain.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

// Points to pixels for the step choice's label font.
constexpr double kStepFontScale = 1.3333;
constexpr double kDefaultFontPoints = 12;
// Room between neighbouring labels, as a factor of the widest label.
constexpr double kLabelSpacing = 1.2;
// Widening by at least 1.25 each round, this many rounds take any step the
// tick cap allows to a single interval.
constexpr int kMaxWidenings = 100;

const AxisLabelOptions& bottom_labels(const ChartContext& context) {
    return context.model.axes.sides[Side::Bottom].labels;
}

OptionalInterval scatter_positive_interval(std::optional<double> v) {
    if (v && *v > 0) return {true, *v};
    return {};
}

// The interval the step choice is offered: the document's customTickInterval
// in the first pass, the previous pass's step afterwards.
OptionalInterval pass_interval(const ChartContext& context, const PlotEdgeState& previous) {
    if (previous.scatter_scale) return {true, previous.scatter_scale->step};
    return scatter_positive_interval(bottom_labels(context).custom_tick_interval);
}

CustomBounds x_custom_bounds(const ChartContext& context) {
    const auto [low, high] = scatter_axis_range(context, true);
    return axis_custom_bounds(bottom_labels(context), low, high);
}

}  // namespace

double scatter_x_tick_step(const text::TextMetrics& metrics, double low, double high, const EdgeBand& left,
                           const EdgeBand& right, bool has_interval, double interval) {
    const ChartContext& context = *metrics.context;
    const AxisLabelOptions& labels = bottom_labels(context);
    const double px = labels.font_size.value_or(kDefaultFontPoints) * kStepFontScale;
    const std::string family = labels.family();
    const Json& format = labels.number_format;

    double widest = 0;
    for (double v : {low, (low + high) / 2, high})
        widest = std::max(widest, std::fmin(metrics.measure_width(format_number(v, format), px, family),
                                            value_label_max_width(context.model)));
    const double label_extent = (widest > 0 ? widest : px) * kLabelSpacing;

    const double plot_width = context.model.canvas_width - padding_entry(left, "leftChartPadding").start -
                              padding_entry(right, "rightChartPadding").start;
    const OptionalInterval preferred = scatter_positive_interval(labels.preferred_tick_interval);
    const OptionalInterval custom{has_interval, interval};
    const CustomBounds bounds = x_custom_bounds(context);
    const ChartTypeFlags& flags = context.model.type_flags;

    const double step =
        bounds.min_set || bounds.max_set
            ? choose_tick_step(low, high, plot_width, label_extent, bounds.min_set, bounds.max_set, preferred, custom,
                               flags.scatter_like, flags.hundred_percent_scaled)
            : choose_tick_step_from_data(low, high, plot_width, label_extent, preferred, custom, flags.scatter_like,
                                         flags.hundred_percent_scaled);
    // A preferred or carried interval far below the range would ask for
    // millions of ticks on a wide canvas; keep the axis within the tick cap.
    return cap_tick_step(step, std::fabs(high - low));
}

AxisScale scatter_x_scale_for_step(const ChartContext& context, double step) {
    const auto [low, high] = scatter_axis_range(context, true);
    const CustomBounds bounds = axis_custom_bounds(bottom_labels(context), low, high);
    if (!(step > 0)) step = 1;
    AxisScale scale;
    scale.step = step;
    // + 0.0: an end that rounds to -0 (data just below 0) is written "0".
    scale.min = bounds.min_set ? snap_down_to_step(bounds.min, step)
                               : step_multiple_below(std::fmin(low, 0.0), step) + 0.0;
    scale.max = bounds.max_set ? snap_up_to_step(bounds.max, step) : step_multiple_above(high, step) + 0.0;
    return scale;
}

double next_nice_step(double step) {
    if (!(step > 0) || !std::isfinite(step)) return step;
    const int power = static_cast<int>(std::floor(std::log10(step)));
    const double multiple = step / nice_step(1, power);
    for (double m : kNiceMultipliers)
        if (m > multiple * (1 + 1e-9)) return nice_step(m, power);
    return step * 2;  // log10 rounded the magnitude down
}

AxisScale scatter_x_axis_scale(const text::TextMetrics& metrics, const PlotEdgeState& previous,
                               const ScatterLabelsFit& fits) {
    const ChartContext& context = *metrics.context;
    const OptionalInterval interval = pass_interval(context, previous);
    const auto [data_low, data_high] = scatter_axis_range(context, true);
    const CustomBounds bounds = axis_custom_bounds(bottom_labels(context), data_low, data_high);
    const double low = bounds.min_set ? bounds.min : std::fmin(data_low, 0.0);
    const double high = bounds.max_set ? bounds.max : data_high;

    const auto scale_for = [&](double step) {
        AxisScale scale = scatter_x_scale_for_step(context, step);
        if (previous.scatter_scale) {
            // Custom bounds stay where the previous pass put them.
            if (bounds.min_set) scale.min = snap_down_to_step(previous.scatter_scale->min, scale.step);
            if (bounds.max_set) scale.max = snap_up_to_step(previous.scatter_scale->max, scale.step);
        }
        return scale;
    };
    AxisScale scale = scale_for(
        scatter_x_tick_step(metrics, low, high, previous.bands.left, previous.bands.right, interval.given, interval.value));
    for (int round = 0; fits && round < kMaxWidenings && !fits(scale); ++round) {
        const double wider = next_nice_step(scale.step);
        if (!std::isfinite(wider) || !(wider > scale.step)) break;
        scale = scale_for(wider);
    }
    return scale;
}

AxisScale restep_scatter_x_scale(const text::TextMetrics& metrics, const PlotEdgeState& previous,
                                 const EdgeBand& left, const EdgeBand& right, const AxisScale& scale,
                                 const ScatterLabelsFit& fits) {
    const OptionalInterval interval = pass_interval(*metrics.context, previous);
    AxisScale out = scale;
    out.step = scatter_x_tick_step(metrics, scale.min, scale.max, left, right, interval.given, interval.value);
    // A step past the domain would leave its start the one tick, a lone
    // label that tells no scale; at the widest the domain is one interval,
    // both ends labelled.
    const double span = scale.max - scale.min;
    if (span > 0 && std::isfinite(span) && out.step > span) out.step = span;
    if (!fits || fits(out)) return out;
    // The scale's own step keeps the ticks on the multiples its domain was
    // laid on.
    if (scale.step > out.step) {
        if (fits(scale)) return scale;
        out.step = scale.step;
    }
    // Wider steps that divide the domain, so that both ends keep their
    // labels (the room claimed past the plot is theirs); at the widest, the
    // domain in one interval.
    const auto divides = [span](double step) {
        const double n = span / step;
        return std::fabs(n - std::round(n)) <= 1e-6 * std::fmax(1.0, n);
    };
    AxisScale wider = out;
    for (int round = 0; round < kMaxWidenings; ++round) {
        const double next = next_nice_step(wider.step);
        if (!std::isfinite(next) || !(next > wider.step) || !(next < span)) break;
        wider.step = next;
        if (divides(next) && fits(wider)) return wider;
    }
    if (span > 0 && std::isfinite(span)) out.step = span;
    return out;
}

}  // namespace kg::chart
