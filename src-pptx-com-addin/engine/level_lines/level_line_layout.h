// The drawing of a chart's level lines: for each line that stands within the
// plot band, in key order, the shape "hll-line-<key>" and, unless
// `labelVisible` is false, the shape "hll-label-<key>".
//
//   annotation-hll-line-<key>-line    the line across the plot (none when
//                                      `width` <= 0), reaching to the centre
//                                      of a label at the plot's edge
//   annotation-hll-label-<key>-pill   white box 3 px beside and 1.5 px above
//                                      and below the text, outlined 1 px in
//                                      the line colour (`labelBackground`
//                                      false: none)
//   annotation-hll-label-<key>-text   the clamped level in the label format
//
// Edge labels stand in the middle of the room the plot-edge passes kept for
// them ("levelLineLeftEdge", ...), interior labels at their slot; labels that
// would overlap are spread along the value axis.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/annotations/annotation_shape.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// `dashArray` as dash lengths in multiples of the line width: pieces split at
// commas and blanks, trimmed, those that read as finite numbers kept; none
// unless one of them is above 0 (or the width is not above 0).
std::optional<std::vector<double>> level_line_dashes(std::optional<std::string_view> dash_array, double width);

// Empty when the chart has no level line.
// `metrics` measures the label texts (its context is not read: the layout's
// context is the chart).
std::vector<annotations::AnnotationShape> layout_level_lines(const ChartLayout& layout,
                                                            const text::TextMetrics& metrics);

}  // namespace kg::chart
