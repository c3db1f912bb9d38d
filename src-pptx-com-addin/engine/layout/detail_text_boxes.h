// The boxes of the chart's detail texts (data labels, totals) that
// difference and CAGR arrows keep their labels clear of. The plot-edge pass
// lays the details out once on its provisional plot, but only for charts that
// have such arrows and only while the arrow geometry switch is on: the
// details are the expensive part of a layout.
#pragma once

#include <functional>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/model/annotation_options.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartContext;

// Lays out the details of the chart `context` (texts measured with
// `metrics`) on the provisional plot that `edges` describes (bands, value
// span) with the value axis `axis` and the stack sums `totals`. The chart build supplies it; a layout
// without one has no detail boxes.
using DetailElementsBuilder =
    std::function<std::vector<DrawElement>(const ChartContext& context, const text::TextMetrics& metrics,
                                           const PlotEdgeState& edges, const AxisScale& axis,
                                           const StackTotals& totals)>;

// The chart has difference arrows, or else CAGR arrows: an object with at
// least one entry under `annotations.differenceArrows` or `annotations.cagrs`.
bool has_arrow_annotations(const AnnotationOptions& annotations);

// The text elements that show something, as pixel rectangles: data-label
// kind, drawn (the marker flag), with a text that is not blank; their frames
// are in points and come back divided by 0.75. Order kept.
std::vector<Rect> text_element_rects(const std::vector<DrawElement>& elements);

// The detail text boxes of one pass: empty unless the chart has arrow
// annotations, `arrow_geometry` is on and a builder is given.
std::vector<Rect> collect_detail_text_boxes(const ChartContext& context, const text::TextMetrics& metrics,
                                            bool arrow_geometry, const DetailElementsBuilder& details,
                                            const PlotEdgeState& edges, const AxisScale& axis,
                                            const StackTotals& totals);

}  // namespace kg::chart
