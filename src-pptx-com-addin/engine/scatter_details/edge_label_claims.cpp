#include "src-pptx-com-addin/engine/scatter_details/edge_label_claims.h"

#include <algorithm>
#include <vector>

#include "base/rounding.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"
#include "src-pptx-com-addin/engine/scatter/scatter_x_axis.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_value_axis.h"

namespace kg::chart {
namespace {

// The space kept beside a label.
constexpr double kEdgeLabelMargin = 2;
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
    const double plot_width = std::max(0.0, context.model.canvas_width - left.total - right.total);
    const AxisScale drawn =
        restep_scatter_x_scale(metrics, previous, left, right, scale, scatter_x_labels_fit(metrics, plot_width));
    const std::vector<TickPixel> ticks = scatter_axis_ticks(drawn, Rect{0, 0, plot_width, 0});
    if (ticks.empty()) return;

    // The end labels as the axis draws them: their texts, cut where the
    // drawing cuts them, in its font.
    const Json format = scatter_tick_label_format(labels, drawn.step);
    const double low_width = scatter_tick_label(metrics, ticks.front().value, drawn.step, format).width;
    const double high_width = scatter_tick_label(metrics, ticks.back().value, drawn.step, format).width;

    const double left_room = std::max(0.0, ticks.front().pixel);
    const double right_room = std::max(0.0, plot_width - ticks.back().pixel);
    const double left_start = padding_entry(left, "leftChartPadding").start;
    const double right_start = padding_entry(right, "rightChartPadding").start;
    push_space_claim(claims, Side::Left,
                     round_half_up(std::max(0.0, std::max(0.0, low_width / 2 - left_room) + kEdgeLabelMargin - left_start)),
                     "continuous-edge-label-left");
    push_space_claim(claims, Side::Right,
                     round_half_up(std::max(0.0, std::max(0.0, high_width / 2 - right_room) + kEdgeLabelMargin - right_start)),
                     "continuous-edge-label-right");
}

}  // namespace kg::chart
