// The connector lines of a waterfall chart as drawn elements
// ("waterfallConnector-{i}", key "waterfall-connector-{i}", kind Annotation;
// i is the number of the later column). Paint, most specific first:
//
//   waterfall.connectorOverrides["i"].connectorColor / Width / Dasharray
//   waterfall.connectorColor / connectorWidth / connectorDasharray
//   "#777777" / 1.5 px / "2,2"
//
// The dash text splits at commas and spaces; its numbers, divided by the
// width in pixels, are the pattern ("none" or no number: solid).
#pragma once

#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

struct ChartContext;

// The dash lengths in multiples of the connector's width in pixels; finite
// lengths only, none for a width of 0 or less.
std::vector<double> connector_dash_lengths(std::span<const double> dashes, double width);

// Empty unless the chart is a waterfall.
std::vector<DrawElement> build_waterfall_connectors(const ChartContext& context, const AxisScale& scale,
                                                    const Rect& plot);

}  // namespace kg::chart
