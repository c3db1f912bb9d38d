/*
 * Claims room left and right of the plot for end tick labels that are centred on their ticks and
 * so reach past the plot's ends. Scatter charts take a path of their own, and other charts go on
 * only when horizontal. The value axes at the bottom and top then feed one shared maximum per
 * side, from the width and position of their outermost labels. What the side bands already offer
 * ahead of their chart padding is subtracted before the claims are pushed. The amounts follow the
 * value span and bands of the given state, so they have to be asked for again when it changes.
 */
#include "src-pptx-com-addin/engine/layout/edge_label_request.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/layout/total_labels.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/scatter_details/edge_label_claims.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_value_axis.h"
#include "src-pptx-com-addin/engine/scatter/scatter_x_axis.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// Finds the outermost multiples of the interval inside a to b: for 3 to 47 with step 10, ceil(0.3)
// and floor(4.7) give 10 and 40. A step above 0 wins over the preferred interval; with neither, a
// and b themselves come back.
EdgeLabelValues edge_label_values(double a, double b, double step, std::optional<double> preferred) {
    double interval = 0;
    if (step > 0) interval = step;
    else if (preferred && *preferred > 0) interval = *preferred;
    if (interval > 0) {
        const double first = std::ceil(a / interval) * interval;
        const double last = std::floor(b / interval) * interval;
        // A range can lie between two multiples: 12 to 18 with step 10 gives 20 and 10, which are
        // out of order, so the range's own ends are used.
        if (last >= first) return {first, last};
    }
    return {a, b};
}

void continuous_axis_edge_labels_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = *input.metrics.context;
    const ChartModel& model = context.model;
    // Scatter and bubble charts: the end labels of their horizontal x axis,
    // laid out for this pass.
    if (model.scatter_series) {
        const AxisScale x_scale =
            scatter_x_axis_scale(input.metrics, input.state, scatter_x_labels_fit_previous(input.metrics, input.state));
        continuous_edge_label_claims(input.metrics, x_scale, input.state, input.state.bands.left, input.state.bands.right,
                                     claims);
        return;
    }
    if (!model.horizontal) return;

    const std::optional<AxisScale>& secondary = input.state.secondary_scale;
    const double s = input.state.value_axis_start_px;
    const double e = input.state.value_axis_end_px;
    const double d = e - s;
    const double lo = std::min(s, e);
    const double hi = std::max(s, e);
    double left = 0;
    double right = 0;
    for (Side side : {Side::Bottom, Side::Top}) {
        const AxisOptions& axis = model.axes.sides[side];
        if (!axis.is_value_axis()) continue;
        const AxisLabelOptions& labels = axis.labels;
        if (axis.visible == false || labels.visible == false) continue;

        const bool on_secondary = secondary && model.axes.is_secondary(side);
        // Without a secondary scale this axis would otherwise be measured on the primary one.
        if (!on_secondary && axis.id == "secondaryRange") continue;
        const AxisScale& scale = on_secondary ? *secondary : input.scale;
        // The format the axis draws its ticks with: raised to the decimals
        // of the step on either scale.
        const Json format = on_secondary ? number_format_for_value(axis_number_format(labels), scale.step)
                                         : number_format_for_value(labels.number_format, scale.step);

        const EdgeLabelValues ends = edge_label_values(scale.min, scale.max, scale.step, labels.preferred_tick_interval);
        const double px = labels.drawn_px();
        const std::string family = labels.family();
        // The end labels' texts as the axis writes its ticks (the decimals
        // they stand for), cut to the widest a value label is drawn.
        const double cap = value_label_max_width(model);
        const double w1 = fitted_value_label(input.metrics, ends.first, scale.step, format, cap, px, family).width;
        const double w2 = fitted_value_label(input.metrics, ends.last, scale.step, format, cap, px, family).width;

        auto position = [&](double v) {
            if (on_secondary) {
                // Linear on the secondary scale; a degenerate one puts every
                // value at the axis start.
                return scale.min < scale.max ? s + d * (v - scale.min) / (scale.max - scale.min) : s;
            }
            return input.span.to_pixel(v);
        };
        const double x1 = position(ends.first);
        const double x2 = position(ends.last);
        // A label 40 wide whose tick sits 5 inside the plot hangs over by 20 - 5 = 15 and asks for
        // 17. The 2 is added after the clamp, so a label that fits still asks for 2.
        left = std::max(left, std::max(0.0, w1 * 0.5 - std::max(0.0, x1 - lo)) + 2);
        right = std::max(right, std::max(0.0, w2 * 0.5 - std::max(0.0, hi - x2)) + 2);
    }
    // Both are still 0 when no axis got past the tests above, and then no claim is pushed.
    if (left == 0 && right == 0) return;
    const double ls = padding_entry(input.state.bands.left, "leftChartPadding").start;
    const double rs = padding_entry(input.state.bands.right, "rightChartPadding").start;
    // Rounds half up after the subtraction: a need of 17.5 with the chart padding starting at 10
    // leaves 7.5 and claims 8. A start beyond the need gives 0, not a negative amount.
    push_space_claim(claims, Side::Left, std::floor(std::max(0.0, left - ls) + 0.5), "continuous-edge-label-left");
    push_space_claim(claims, Side::Right, std::floor(std::max(0.0, right - rs) + 0.5), "continuous-edge-label-right");
}

}  // namespace kg::chart
