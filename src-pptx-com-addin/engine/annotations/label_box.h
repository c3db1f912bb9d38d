// The label box of an annotation: the size a box of one to three text lines
// takes for each box shape, and the label items of a level annotation, whose
// two texts come from a start and an end value.
#pragma once

#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/model/annotation_options.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::annotations {

// One line of a label as the box sizing sees it, all in canvas pixels.
struct LabelItem {
    double pixel_size = 0, width = 0, height = 0;
};

struct BoxSize {
    double width = 0, height = 0;
};

// The box around the stacked items for a box shape: "pill", "circle", "none"
// or any other text (a rounded rectangle). The shape is compared exactly.
// Callers pass at least one item; no items give (0, 0).
BoxSize label_box_size(const std::vector<LabelItem>& items, std::string_view shape);

// The label items of a level annotation between two values: an absolute line
// for end - start and a percentage line for the change relative to |start|
// (percentage points on 100 % charts), in the entry's label parts order.
// `metrics.context` gives the chart and its document.
std::vector<LabelItem> level_label_items(const text::TextMetrics& metrics, const AnnotationStyle& style, double start_value,
                                         double end_value);

// The box size of level_label_items in the entry's `labelShape` (default
// "pill"); (0, 0) when the label has no line.
BoxSize level_label_box_extent(const text::TextMetrics& metrics, const AnnotationStyle& style, double start_value,
                               double end_value);

}  // namespace kg::chart::annotations
