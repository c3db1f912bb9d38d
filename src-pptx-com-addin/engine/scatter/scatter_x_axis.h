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
// The room the data domain keeps for the outermost circles never carries an
// end across 0: x values all at or right of 0 start the axis at 0, all at or
// left of 0 end it at 0 at most.
//
// The step the rules above choose can leave the labels the axis draws
// running into each other: the width they measure the labels against leaves
// out the chart padding, which the end labels' own claims fill, and the
// domain end rounds up past the data. Given a test of the drawn labels on
// the plot (`ScatterLabelsFit`), both widen the step to the next nice one
// (1, 2, 2.5, 4, 5, 8 x 10^n) until the labels stand clear.
#pragma once

#include <functional>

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
// to customMax snapped up, else to ceil(data max / step) x step (data min and
// max the padded domain, held at 0 as above).
AxisScale scatter_x_scale_for_step(const ChartContext& context, double step);

// Whether the tick labels drawn over a scale stand clear of each other; an
// empty test passes every scale.
using ScatterLabelsFit = std::function<bool(const AxisScale&)>;

// The next larger nice step: 1, 2, 2.5, 4, 5, 8, 10 times a power of ten.
double next_nice_step(double step);

// The scale of one padding pass, from the previous pass's state; the step
// widened (the domain following it) until `fits` passes.
AxisScale scatter_x_axis_scale(const text::TextMetrics& metrics, const PlotEdgeState& previous,
                               const ScatterLabelsFit& fits = {});

// `scale` with its step chosen again for its own domain and the given
// paddings, never wider than the domain; domain unchanged. When the new step fails `fits`, the scale's
// own step (on multiples of which the domain lies) is kept if it is larger
// and passes, else the step is widened over the same domain.
AxisScale restep_scatter_x_scale(const text::TextMetrics& metrics, const PlotEdgeState& previous,
                                 const EdgeBand& left, const EdgeBand& right, const AxisScale& scale,
                                 const ScatterLabelsFit& fits = {});

}  // namespace kg::chart
