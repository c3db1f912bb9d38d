// The horizontal value axis of scatter and bubble charts (options under
// `axes.bottom.labels`). Each padding pass lays it out again from the pass
// before:
//
//   pass 1        interval = customTickInterval (when > 0)
//   later passes  interval = the previous pass's step, and set custom bounds
//                 keep the previous domain ends (snapped to the new step)
//
//   scatter_x_axis_scale     step for the data range and the previous
//                            paddings, domain on multiples of the step
//   restep_scatter_x_scale   the same domain, step chosen again for the
//                            paddings the pass settled on
//
// Without customMin the domain always reaches down to 0 or below; without
// customMax it ends at the first multiple of the step at or above the data.
#pragma once

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"

namespace kg::chart {

namespace text {
struct TextMetrics;
}
struct ChartContext;
struct PlotEdgeState;

// The tick step for the labels low..high: the room one label needs (the
// widest of the texts of low, middle and high, x 1.2) against the plot width
// that the "leftChartPadding" and "rightChartPadding" starts leave of the
// canvas. With customMin or customMax set the step must suit the bounds.
// Never more than the tick cap's intervals over low..high.
double scatter_x_tick_step(const text::TextMetrics& metrics, double low, double high, const EdgeBand& left,
                           const EdgeBand& right, bool has_interval, double interval);

// The domain for a step (a step that is not > 0 counts as 1): from customMin
// snapped down to the step, else from floor(min(data min, 0) / step) x step;
// to customMax snapped up, else to ceil(data max / step) x step.
AxisScale scatter_x_scale_for_step(const ChartContext& context, double step);

// The scale of one padding pass, from the previous pass's state.
AxisScale scatter_x_axis_scale(const text::TextMetrics& metrics, const PlotEdgeState& previous);

// `scale` with its step chosen again for its own domain and the given
// paddings; domain unchanged.
AxisScale restep_scatter_x_scale(const text::TextMetrics& metrics, const PlotEdgeState& previous,
                                 const EdgeBand& left, const EdgeBand& right, const AxisScale& scale);

}  // namespace kg::chart
