// The detail elements of a laid-out cartesian chart: what sits on and around
// the bars, lines and areas the chart build draws. One linear procedure whose
// steps append to one element list, in this order:
//
//   step                                     when
//   (the axis steps, down to the category labels, never for pies and donuts)
//   value gridlines, then labels, per axis   vertical charts
//   category-centre gridlines                vertical, axes.bottom.id "domain", not Mekko
//   Mekko column gridlines                   vertical Mekko charts
//   percentage gridlines                     bar-Mekko (horizontal Mekko) charts
//   bottom value gridlines, then labels      horizontal, axes.bottom.id not "domain"
//   top secondary value labels               horizontal, secondary range on axes.top
//   category labels below / above the plot   vertical charts
//   category labels left of the plot         horizontal charts
//   total labels (stacked, 100 %, area)      stacking modes 0 and 2, non-empty scale
//   waterfall total labels                   stacking mode 3
//   clustered total labels                   stacking mode 1, non-empty scale
//   segment data labels                      every bar rectangle
//   label placement pass                     free totals, line labels, data labels
//   scatter axis, markers and point labels   charts with scatter points
//   legend items                             when the legend has a rectangle
//   final pass                               drops gridlines under axis lines
//
// Fixed id forms (the add-in's selection finds elements by them; indexes
// count hidden positions too, so hiding one never renumbers the others):
//   "gridline-<side>-<i>", "axisLabel-<side>-<i>", "totalLabel-<c>",
//   "totalLabel-<c>-<s>", "dataLabel-<c>-<s>", "dataLabel-<c>-total",
//   "leadline-<label id>", "legendMarker-<i>", "legendIcon-<i>",
//   "legendLine-<i>", "legendText-<i>".
//
// The builder computes in pixels; every box and stroke width it writes is in
// points (pixels x 0.75). It reports no errors: unusable options read as
// their defaults and a step whose preconditions fail adds nothing.
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/layout/detail_text_boxes.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

std::vector<DrawElement> build_chart_details(const ChartLayout& layout, const text::TextMetrics& metrics);

// The details laid out on a padding pass's provisional plot with that pass's
// value axis and the chart's stack sums.
std::vector<DrawElement> pass_detail_elements(const ChartContext& context, const text::TextMetrics& metrics,
                                              const PlotEdgeState& edges, const AxisScale& axis,
                                              const StackTotals& totals);

// The hook of the plot-edge passes (`LayoutHints::detail_elements`):
// `pass_detail_elements`.
DetailElementsBuilder detail_elements_builder();

}  // namespace kg::chart
