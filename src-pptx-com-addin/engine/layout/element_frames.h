// The settled frames of a laid-out chart's elements (`ElementFrames`): the
// plot, the title blocks and the legend, the axis label groups, the axis
// titles and the size key, all placed over the settled paddings with the
// bands as the drawing reads them (no docking spans, the size key's extent
// reserved).
#pragma once

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

ElementFrames layout_element_frames(const ChartLayout& layout, const text::TextMetrics& metrics);

}  // namespace kg::chart
