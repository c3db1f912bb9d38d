#include "src-pptx-com-addin/engine/axis/secondary_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

OptionalInterval positive_interval(std::optional<double> v) {
    if (v && *v > 0) return {true, *v};
    return {};
}

}  // namespace

SecondaryBounds secondary_axis_bounds(const ChartModel& model) {
    SecondaryBounds out;
    const auto [data_min, data_max] = secondary_data_range(model).value_or(std::pair{0.0, 0.0});
    out.data_min = data_min;
    out.data_max = data_max;
    const AxisOptions* options = model.axes.secondary_axis();
    if (!options) return out;
    // Only crossing bounds drop each other here, not the one-sided rules of
    // the primary axis.
    const std::optional<double> cmin = options->labels.custom_min;
    const std::optional<double> cmax = options->labels.custom_max;
    out.min_set = cmin && std::isfinite(*cmin) && data_min >= *cmin;
    out.max_set = cmax && std::isfinite(*cmax) && *cmax >= data_max;
    if (out.min_set && out.max_set && *cmin >= *cmax) out.min_set = out.max_set = false;
    return out;
}

std::optional<AxisScale> compute_secondary_axis_scale(const ChartModel& model,
                                                      std::optional<ScaleOverride> override,
                                                      std::optional<double> settled_step) {
    const AxisOptions* options = model.axes.secondary_axis();
    if (!options) return std::nullopt;
    const AxisLabelOptions& labels = options->labels;
    const auto [data_min, data_max, min_set, max_set] = secondary_axis_bounds(model);
    const std::optional<double> cmin = labels.custom_min;
    const std::optional<double> cmax = labels.custom_max;
    double lo = min_set ? *cmin : data_min;
    double hi = max_set ? *cmax : data_max;

    OptionalInterval preferred = positive_interval(labels.preferred_tick_interval);
    OptionalInterval custom = positive_interval(labels.custom_tick_interval);

    double step;
    if (!override && settled_step) {
        step = *settled_step;
    } else {
        double axis_length = override ? override->axis_length
                                      : model.horizontal ? model.canvas_width : model.canvas_height;
        double label_height = 19.19952;
        if (override) label_height = override->label_height;
        else if (auto size = labels.font_size) label_height = *size * 1.3333 * 1.2;
        const ChartTypeFlags& flags = model.type_flags;
        step = !min_set && !max_set
                   ? choose_tick_step_from_data(data_min, data_max, axis_length, label_height,
                                                preferred, custom, flags.scatter_like,
                                                flags.hundred_percent_scaled)
                   : choose_tick_step(lo, hi, axis_length, label_height, min_set, max_set,
                                      preferred, custom, flags.scatter_like,
                                      flags.hundred_percent_scaled);
    }
    // The secondary axis always reaches 0, also on line charts.
    double top = std::fmax(data_max, 0.0);
    step = cap_tick_step(step, (max_set ? *cmax : top) - (min_set ? *cmin : std::fmin(data_min, 0.0)));

    AxisScale scale;
    scale.min = min_set ? snap_down_to_step(*cmin, step) : -step_multiple_above(-data_min, step) + 0.0;
    scale.max = max_set ? snap_up_to_step(*cmax, step) : step_multiple_above(top, step);
    scale.step = step;
    return scale;
}

bool secondary_scale_labelled(const AxisScale* scale) {
    return scale && scale->step > 0 && scale->max > scale->min;
}

std::optional<AxisScale> secondary_axis_scale(const ChartModel& model) {
    return compute_secondary_axis_scale(model, std::nullopt, std::nullopt);
}

std::optional<AxisScale> secondary_axis_scale(const ChartContext& context) {
    return compute_secondary_axis_scale(context.model, std::nullopt, context.layout_state.secondary_tick_step);
}

void cache_secondary_tick_step(const ChartModel& model, double axis_length, double label_height,
                               std::optional<double>& settled_step) {
    if (!model.axes.secondary) return;
    settled_step.reset();
    if (auto scale = compute_secondary_axis_scale(model, ScaleOverride{axis_length, label_height}, std::nullopt)) {
        settled_step = scale->step;
    }
}

double value_label_max_width(const ChartModel& model) {
    return std::fmax(model.canvas_width, 0.0) * 0.2;  // NaN gives 0
}

double side_value_label_max_width(const ChartModel& model) {
    // The sides that may draw value labels beside the plot: the left one
    // unless it names the category axis (it labels the primary scale even
    // without an id), the right one when it names a value scale. A side
    // counted that draws nothing only narrows the others' share.
    int sides = 0;
    for (const Side side : {Side::Left, Side::Right}) {
        const AxisOptions& axis = model.axes.sides[side];
        if (!axis.labels_shown()) continue;
        if (side == Side::Left ? axis.id != "domain" : axis.is_value_axis()) ++sides;
    }
    return std::fmax(model.canvas_width, 0.0) * 0.5 / std::max(sides, 1);  // NaN gives 0
}

namespace {

// The values an axis labels and the format they are drawn with: the
// secondary axis ("secondaryRange", when `secondary` is given) its own scale
// with its step; any other axis the primary scale (its range and breaks)
// with its `labels.numberFormat`, at the decimals of its step, the tick step
// its labels are drawn with (0 when not known yet: the primary axis'
// `customTickInterval`).
struct LabelledValues {
    AxisScale range;  // its ends and every tick between, with its breaks
    double first;     // the ends, measured first
    double second;
    Json format;
};

LabelledValues labelled_values(const ChartModel& model, const AxisOptions& axis, const AxisScale& primary,
                               const std::optional<AxisScale>& secondary) {
    if (secondary && axis.id == "secondaryRange")
        return {*secondary, secondary->max, secondary->min,
                number_format_for_value(axis_number_format(axis.labels), secondary->step)};
    // The labels are drawn with the decimals of the axis' tick step
    // (primary_axis_label_set); measured at fewer ("0" for "0.0005") the
    // labels would reach over the legend or the axis title beside them.
    double t = primary.step > 0 ? primary.step : model.axes.primary_axis().labels.custom_tick_interval.value_or(0);
    if (!(t > 0)) t = 0;
    return {primary, primary.min, primary.max, number_format_for_value(axis.labels.number_format, t)};
}

// The width of the label of value v as drawn, or none for a label the
// drawing leaves out: a tick in or at the end of an axis break (the label
// sets skip it, value_in_break) or one whose `overrides.byValue` entry hides
// it.
std::optional<double> drawn_label_width(const AxisOptions& axis, const LabelledValues& values, double v,
                                        const MeasureWidth& measure) {
    const AxisLabelOptions& labels = axis.labels;
    if (value_in_break(values.range, v) ||
        labels.tick_hidden(true, 0, tick_override_key(v, values.range.step, labels.value_keys)))
        return std::nullopt;
    // Measured at the size they are drawn at: 12 pt without a fontSize.
    return measure(format_number(v, values.format), labels.drawn_px(), labels.family());
}

}  // namespace

double value_axis_label_extent(const ChartContext& context, const AxisOptions& axis, const AxisScale& primary,
                               const std::optional<AxisScale>& secondary, const MeasureWidth& measure) {
    const ChartModel& model = context.model;
    const LabelledValues values = labelled_values(model, axis, primary, secondary);
    const AxisScale& range = values.range;
    // Every label drawn counts, not only the two ends: a middle one may be
    // the widest (0.25 between 0 and 1, -7.5 between -10 and 0, a format
    // that writes some values longer than others), and room kept for the
    // ends alone would push it past the canvas edge or over the plot. The
    // ticks are those the label sets draw, min + i x step; without a known
    // step only the ends are measured. A label the drawing leaves out takes
    // no room.
    double widest = 0;
    const auto widen = [&](double v) {
        if (const std::optional<double> w = drawn_label_width(axis, values, v, measure))
            widest = std::fmax(widest, *w);  // a NaN width is ignored
    };
    widen(values.first);
    widen(values.second);
    const std::uint64_t ticks = tick_count(range);
    for (std::uint64_t i = 1; i < ticks; ++i) {
        const double v = static_cast<double>(i) * range.step + range.min;
        if (v != range.max) widen(v);
    }
    return std::fmin(widest, side_value_label_max_width(model));
}

double value_axis_top_label_width(const ChartContext& context, const AxisOptions& axis, const AxisScale& primary,
                                  const std::optional<AxisScale>& secondary, const MeasureWidth& measure) {
    const LabelledValues values = labelled_values(context.model, axis, primary, secondary);
    const std::optional<double> w = drawn_label_width(axis, values, values.range.max, measure);
    if (!w || !(*w > 0)) return 0;
    return std::fmin(*w, side_value_label_max_width(context.model));
}

}  // namespace kg::chart
