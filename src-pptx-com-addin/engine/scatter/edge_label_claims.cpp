#include "src-pptx-com-addin/engine/scatter/edge_label_claims.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/rounding.h"
#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

// Points to pixels for the label font, and the space kept beside a label.
constexpr double kClaimFontScale = 1.333;
constexpr double kLabelMargin = 2;


}  // namespace

void continuous_edge_label_claims(const text::TextMetrics& metrics, const AxisScale& scale,
                                  const PlotEdgeState& previous, const EdgeBand& left, const EdgeBand& right,
                                  ClaimsMap& claims) {
    const ChartContext& context = *metrics.context;
    const AxisOptions& axis = context.model.axes.sides[Side::Bottom];
    const AxisLabelOptions& labels = axis.labels;
    if (axis.visible == false || !labels.given || labels.visible == false) return;

    // The labelled range, and where it sat on the previous pass's plot.
    double lo = scale.min;
    double hi = scale.max;
    double plot_width = 0;
    double s = 0;
    double e = 0;
    if (previous.scatter_scale) {
        const AxisScale nice = nice_axis_scale(*previous.scatter_scale);
        s = nice.min;
        e = nice.max;
        lo = std::min({scale.min, s, e});
        hi = std::max({scale.max, s, e});
        plot_width = std::max(0.0, context.model.canvas_width - previous.bands.left.total - previous.bands.right.total);
    }
    if (scale.step > 0) {
        // + 0.0 turns the -0 of ceil(-0.4) x step into 0, which labels read "0".
        const double first = std::ceil(lo / scale.step) * scale.step + 0.0;
        const double last = std::floor(hi / scale.step) * scale.step + 0.0;
        if (first <= last) {
            lo = first;
            hi = last;
        }
    }

    const Json format = number_format_for_value(labels.number_format, scale.step);
    const double px = std::max(labels.font_size.value_or(1.0), 1.0) * kClaimFontScale;
    const std::string family = labels.family();
    // The labels are drawn no wider than a value label may be.
    const double cap = value_label_max_width(metrics.context->model);
    const double low_width = std::fmin(metrics.measure_width(format_number(lo, format), px, family), cap);
    const double high_width = std::fmin(metrics.measure_width(format_number(hi, format), px, family), cap);

    double left_room = 0;
    double right_room = 0;
    if (previous.scatter_scale && s != e) {
        left_room = std::max(0.0, (lo - s) / (e - s) * plot_width);
        right_room = std::max(0.0, plot_width - (hi - s) / (e - s) * plot_width);
    }
    const double left_start = padding_entry(left, "leftChartPadding").start;
    const double right_start = padding_entry(right, "rightChartPadding").start;
    push_space_claim(claims, Side::Left,
                     round_half_up(std::max(0.0, std::max(0.0, low_width / 2 - left_room) + kLabelMargin - left_start)),
                     "continuous-edge-label-left");
    push_space_claim(claims, Side::Right,
                     round_half_up(std::max(0.0, std::max(0.0, high_width / 2 - right_room) + kLabelMargin - right_start)),
                     "continuous-edge-label-right");
}

}  // namespace kg::chart
