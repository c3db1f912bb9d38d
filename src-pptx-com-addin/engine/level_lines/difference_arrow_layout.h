// Difference arrows (`annotations.differenceArrows`) drawn on a laid-out
// chart: a bracket from the end of one column (or series bar) to another,
// its connector 18 px beyond the taller end (and 8 px beyond a taller column
// between them), kept inside the canvas (on horizontal charts far enough
// from the side edges for its label to stay whole), with an arrow head at the second
// column and the signed difference and percentage on the connector.
//
// Elements: "line", "head", "pill", "text-<part>"; handles: the two arrow
// ends, the connector and the label.
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/annotations/annotation_shape.h"
#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_records.h"

namespace kg::chart {

// Drops entries whose two ends are one column, unless they name two
// different series of it.
std::vector<ArrowEntry> keep_distinct_difference_entries(const std::vector<ArrowEntry>& entries,
                                                         const ChartContext& context);

// One shape per drawn entry in key order. Arrows that meet are spread by
// their endpoint offsets. On
// vertical line charts the label counts the sum of the visible line series
// of each column, and the ends stand at the category's middle at the
// column's highest visible line point. Entries with non-finite ends are skipped.
// With `placement` (the arrow geometry switch on) the arrow geometry places
// the bracket on bar charts instead; an entry it has no record or no place
// for is not drawn.
std::vector<annotations::AnnotationShape> layout_difference_arrows(const AnnotationContext& context,
                                                                   const ArrowPlacement* placement = nullptr);

}  // namespace kg::chart
