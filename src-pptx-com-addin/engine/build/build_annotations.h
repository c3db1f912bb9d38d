// The annotation call sites of the chart build: the shaded regions behind
// the chart (step 8) and the annotation elements drawn over it (steps 10 and
// 17). Each gives finished elements in their order.
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// Shaded regions (body, border, label) of `annotations.shadedRegions`.
std::vector<DrawElement> shaded_region_elements(const ChartLayout& layout, const text::TextMetrics& metrics);

// The elements of every annotation, annotation by annotation, in the order
// of `layout_annotations`: difference arrows, CAGR arrows, level arrows,
// level lines.
std::vector<DrawElement> annotation_elements(std::vector<annotations::AnnotationShape> shapes);

}  // namespace kg::chart
