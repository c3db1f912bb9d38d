#include "src-pptx-com-addin/engine/scatter/edge_label_claims.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/rounding.h"
#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"
#include "src-pptx-com-addin/engine/scatter/scatter_x_axis.h"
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

    // The ticks the drawing labels: the pass's scale with the step chosen
    // again for these bands (as the pass settles it), at their pixels over
    // the plot the bands leave. Only the first and the last drawn label can
    // reach past the plot; an end of the domain between ticks has none.
    const AxisScale drawn = restep_scatter_x_scale(metrics, previous, left, right, scale);
    const double plot_width = std::max(0.0, context.model.canvas_width - left.total - right.total);
    const std::vector<TickPixel> ticks = scatter_axis_ticks(drawn, Rect{0, 0, plot_width, 0});
    if (ticks.empty()) return;

    const Json format = number_format_for_value(labels.number_format, drawn.step);
    const double px = std::max(labels.font_size.value_or(1.0), 1.0) * kClaimFontScale;
    const std::string family = labels.family();
    // The labels are drawn no wider than a value label may be.
    const double cap = value_label_max_width(metrics.context->model);
    const double low_width = std::fmin(metrics.measure_width(format_number(ticks.front().value, format), px, family), cap);
    const double high_width = std::fmin(metrics.measure_width(format_number(ticks.back().value, format), px, family), cap);

    const double left_room = std::max(0.0, ticks.front().pixel);
    const double right_room = std::max(0.0, plot_width - ticks.back().pixel);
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
