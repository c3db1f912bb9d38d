/*
 * Gathers by reference what a space request reads and works out the value axis span from the
 * state's pixel range.
 */
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// The arguments must outlive this object; without a chart context the span is not horizontal.
SpaceRequestInput::SpaceRequestInput(const text::TextMetrics& metrics, const AxisScale& scale,
                                     const StackTotals& totals, const PlotEdgeState& state)
    : metrics(metrics),
      scale(scale),
      totals(totals),
      state(state),
      span(ValueScale::on_span(scale, state.value_axis_start_px, state.value_axis_end_px,
                               metrics.context && metrics.context->model.horizontal)) {}

}  // namespace kg::chart
