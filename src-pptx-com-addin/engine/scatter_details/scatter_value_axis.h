// The bottom value axis of a scatter or bubble chart: its gridlines
// ("gridline-bottom-<i>") and tick labels ("axisLabel-bottom-<i>").
//
// The ticks are those of the settled horizontal scale (start, start + step,
// ... up to its end), placed by the scale's rounded copy. Gridlines and
// labels need `axes.bottom.visible` true and `enabled` not false; labels
// also `labels.visible` not false, and a tick whose `overrides.byValue`
// entry has `visible` false gets none (its index stays used).
//
//   font      labels.fontSize (at least 1) x 4/3 px, else 16 px; fontFamily, else "Arial"
//   height    floor(1.1 x font px + 0.5)
//   top       plot bottom + the label gap; on top of the plot (labels.position
//             "chart-top" or "top") the baseline of a one-line block above the
//             plot's top ("chart-top") or bottom edge
//   text      the decimal the tick stands for under the labels' number format
//             adjusted to the step, cut with "..." to a value label's widest
//   box       centred on the tick, as wide as the measured text
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/scatter/scatter_x_axis.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// The number format of the tick labels over a scale of this step.
Json scatter_tick_label_format(const AxisLabelOptions& labels, double step);

// One tick label as the axis draws it, in the labels' font: what the drawing
// shows and the room claimed for the end labels past the plot both measure.
FittedText scatter_tick_label(const text::TextMetrics& metrics, double value, double step, const Json& format);

// The test that the labels drawn over a scale, on a plot `plot_width` px
// wide, keep at least a space's width between neighbours (a tick whose label
// is hidden takes no room); it passes every scale when the labels are not
// drawn. It holds `metrics`, which must outlive it.
ScatterLabelsFit scatter_x_labels_fit(const text::TextMetrics& metrics, double plot_width);

// The same test on the plot the previous padding pass left; none before the
// first pass has fixed the edges.
ScatterLabelsFit scatter_x_labels_fit_previous(const text::TextMetrics& metrics, const PlotEdgeState& previous);

// Nothing for a layout without a horizontal scatter scale.
void layout_scatter_value_axis(const ChartLayout& layout, const text::TextMetrics& metrics,
                               std::vector<DrawElement>& elements);

}  // namespace kg::chart
