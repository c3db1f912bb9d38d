// The edge bands and the blocks around the settled plot of a laid-out chart,
// for tools: the final padding pass's bands, the title, subtitle, footnote,
// legend and axis-title rectangles placed against them, and the value-axis
// labels over the plot.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartLayout;

// {"edgeBands": {"left", "right", "bottom", "top", "plotFrame"},
//  "blocks": {"title", "subtitle", "footnote", "legend", "axisTitles"},
//  "valueAxisLabels": [...]} with the value-axis labels over `scale`, or
// without "valueAxisLabels" when `scale` is none (pie and donut charts).
Json edge_bands_and_blocks_json(const ChartLayout& layout, const text::TextMetrics& metrics,
                                const AxisScale* scale);

}  // namespace kg::chart
