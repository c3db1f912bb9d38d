// The drawing elements of the placed direct series labels, in points (every
// pixel value x 0.75): per label a text element "directLabel-<series>"
// (kind 18, aligned away from the plot, tagged "early" when it sits beside
// its own series end) and, when the placement asks for one, a leader
// "directLabelLeader-<series>" from the label to 3 px off its series end.
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/direct_labels/direct_label_placement.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

std::vector<DrawElement> direct_label_elements(const ChartLayout& layout, const text::TextMetrics& metrics);

// The text element and, when it has one and it is long enough, the leader of
// one placed label.
std::vector<DrawElement> placed_label_elements(const PlacedDirectLabel& placed, Side placement);

}  // namespace kg::chart
