#include "src-pptx-com-addin/engine/axis/final_tick_step.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/model/scale_link_range.h"

namespace kg::chart {
namespace {

double widest(const std::vector<std::string>& texts, double px, const std::string& family,
              const MeasureWidth& measure) {
    double m = 0;
    for (const std::string& t : texts) m = std::fmax(m, measure(t, px, family));
    return m;
}

// The step itself when the axis it draws spaces its ticks at least `extent`
// apart along a plot `plot_length` long; else the narrowest wider candidate
// that does, or the widest candidate when none does. The step is chosen for
// the length between the chart paddings, which counts the paddings too, and
// the axis ends are rounded out to the step, so a short plot may draw more
// ticks than that length holds labels. `axis_for` lays the axis out with a
// step (the primary or the secondary one).
double widen_for_plot(const std::function<AxisScale(double)>& axis_for, double lo, double hi, double step,
                      double plot_length, double extent, bool zero_free, bool percent) {
    auto fits = [&](double s) {
        const AxisScale axis = axis_for(s);
        const double intervals = axis.step > 0 ? std::round((axis.max - axis.min) / axis.step) : 0;
        return !(intervals > 0) || plot_length / intervals >= extent;
    };
    if (!(plot_length > 0) || fits(step)) return step;
    double widest_step = step;
    for (double s : candidate_tick_steps(lo, hi, kMaxTickIntervals, zero_free, percent)) {
        if (!(s > step)) continue;
        if (fits(s)) return s;
        widest_step = s;
    }
    return widest_step;
}

// The secondary step for the length between the chart paddings (cached in
// `secondary_step`), then, when the fitted plot is known and neither of the
// axis' bounds is custom, widened until its ticks stand a label's extent
// apart on that plot: the secondary labels stand beside the same plot as the
// primary ones, and a step chosen for the whole canvas crowds them on a plot
// much shorter.
void fit_secondary_step(const ChartModel& model, const AxisOptions& secondary, double length, double extent,
                        std::optional<double> plot_length, std::optional<double>& secondary_step) {
    cache_secondary_tick_step(model, length, extent, secondary_step);
    if (!secondary_step || !plot_length) return;
    const AxisLabelOptions& labels = secondary.labels;
    if (auto p = labels.preferred_tick_interval; p && *p > 0 && *secondary_step == *p) return;
    const SecondaryBounds bounds = secondary_axis_bounds(model);
    if (bounds.min_set || bounds.max_set) return;
    const auto axis_for = [&model](double s) {
        return compute_secondary_axis_scale(model, std::nullopt, s).value_or(AxisScale{});
    };
    const ChartTypeFlags& flags = model.type_flags;
    secondary_step = widen_for_plot(axis_for, bounds.data_min, bounds.data_max, *secondary_step, *plot_length,
                                    extent, flags.scatter_like, flags.hundred_percent_scaled);
}

}  // namespace

std::vector<std::string> secondary_axis_sample_labels(const ChartModel& model) {
    const AxisOptions* axis = model.axes.secondary_axis();
    if (!axis) return {};
    const auto [lo, hi] = secondary_data_range(model).value_or(std::pair{0.0, 0.0});
    const Json format = axis_number_format(axis->labels);
    return {format_number(lo, format), format_number((lo + hi) / 2, format), format_number(hi, format)};
}

double choose_final_tick_step(const ChartModel& model, const PerSide<double>& paddings,
                              const MeasureWidth& measure, std::optional<double> previous_step,
                              std::optional<double>& secondary_step, std::optional<double> plot_length,
                              std::optional<double>& refused_step) {
    const AxisSamples axis_samples = primary_axis_samples(model);
    if (auto link = linked_value_range(model, axis_samples)) return link->interval;
    const auto [lo, hi] = value_data_range(axis_samples);

    const AxisLabelOptions& labels = model.axes.primary_axis().labels;
    const double px = labels.font_px();

    double length;
    double extent;
    if (!model.horizontal) {
        length = model.canvas_height - paddings.top - paddings.bottom;
        extent = px;
    } else {
        const Json& format = labels.number_format;
        std::vector<std::string> samples{format_number(lo, format),
                                         format_number((lo + hi) * 0.5, format),
                                         format_number(hi, format)};
        double m = widest(samples, px, labels.family(), measure);
        length = model.canvas_width - paddings.left - paddings.right;
        extent = m > 0 ? m : px;
    }
    if (const AxisOptions* secondary = model.axes.secondary_axis()) {
        const AxisLabelOptions& labels2 = secondary->labels;
        const double px2 = labels2.font_px();
        double extent2 = px2;
        if (model.horizontal) {
            const double m2 = widest(secondary_axis_sample_labels(model), px2, labels2.family(), measure);
            if (m2 > 0) extent2 = m2;
        }
        fit_secondary_step(model, *secondary, length, 1.2 * extent2, plot_length, secondary_step);
    }
    extent = 1.2 * extent;

    OptionalInterval preferred;
    if (auto p = labels.preferred_tick_interval; p && *p > 0) {
        preferred = {true, *p};
    }
    OptionalInterval previous{previous_step.has_value(), previous_step.value_or(0)};
    const ChartTypeFlags& flags = model.type_flags;

    CustomBounds bounds = primary_custom_bounds(model, axis_samples);
    if (bounds.min_set || bounds.max_set) {
        return choose_tick_step(bounds.min_set ? bounds.min : lo, bounds.max_set ? bounds.max : hi,
                                length, extent, bounds.min_set, bounds.max_set, preferred,
                                previous, flags.scatter_like, flags.hundred_percent_scaled);
    }
    const double step = choose_tick_step_from_data(lo, hi, length, extent, preferred, previous,
                                                   flags.scatter_like, flags.hundred_percent_scaled);
    if (!plot_length || (preferred.given && step == preferred.value)) return step;
    const auto primary_axis = [&model](double s) { return layout_value_axis_with_breaks(model, true, s); };
    const auto widened = [&, lo = lo, hi = hi](double s) {
        return widen_for_plot(primary_axis, lo, hi, s, *plot_length, extent, flags.scatter_like,
                              flags.hundred_percent_scaled);
    };
    const auto allowed = [&refused_step](double s) { return !refused_step || s > *refused_step; };
    // The plot built over the previous step cannot hold it: that step, and
    // every narrower one, is refused for the rest of the layout. A wider
    // step leaves other room (the totals' over and under the bars), and a
    // taller plot over which the narrower step would fit again, and the
    // passes would take turns between the two.
    if (previous.given && previous.value > 0 && widened(previous.value) != previous.value)
        refused_step = std::max(refused_step.value_or(previous.value), previous.value);
    // A previous pass may have widened the step for a plot shorter than this
    // one; the step chosen afresh is taken again when this plot holds it,
    // unless the passes refused it.
    if (previous.given) {
        const double fresh = choose_tick_step_from_data(lo, hi, length, extent, preferred, {},
                                                        flags.scatter_like, flags.hundred_percent_scaled);
        if (fresh < step && allowed(fresh) && widened(fresh) == fresh) return fresh;
    }
    double chosen = widened(step);
    if (!allowed(chosen)) {
        const std::vector<double> wider = candidate_tick_steps(lo, hi, kMaxTickIntervals, flags.scatter_like,
                                                               flags.hundred_percent_scaled);
        const auto next = std::find_if(wider.begin(), wider.end(), allowed);
        if (next != wider.end()) chosen = widened(*next);
    }
    return chosen;
}

}  // namespace kg::chart
