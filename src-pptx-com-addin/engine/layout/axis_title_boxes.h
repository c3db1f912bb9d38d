// Boxes of the axis titles, from the settled bands, and the axis label
// groups: the recorded reference layout's label rectangles carried over onto
// the current plot frame.
#pragma once

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/layout/block_placement.h"

namespace kg::chart {

// Left and right titles span the plot's height at their band span; the
// bottom title spans the plot's width. In the order left, right, bottom.
std::vector<AxisTitleBox> layout_axis_titles(const BandState& state, const PlotEdges& edges);

// "axis:left", "axis:bottom", "axis:right", "axis:top" -> rectangle; empty
// without a recorded plot area.
BlockRects axis_label_groups(const BandState& state, const PlotEdges& edges);

Json axis_title_boxes_json(const std::vector<AxisTitleBox>& boxes);

}  // namespace kg::chart
