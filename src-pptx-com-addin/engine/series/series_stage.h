// The chart build's furniture and series stage, over the drawing built so
// far (the frame, shaded regions and the restyled seed elements):
//
//   1. axis titles, appended
//   2. waterfall connectors (waterfall charts), appended
//   3. axis lines and tick marks by orientation, appended
//   4. vertical charts (scatter charts too): the size key, appended; break
//      marks (axis marks when `axes.left` is shown); the series list; the
//      right axis, appended
//      horizontal charts: break marks (axis marks when `axes.bottom` is
//      shown); the series list
// Break marks over the bars and the series list go before the labels (the
// first TotalLabel or DataLabel element, looked up anew for each list); axis
// break marks are appended. The series list is the area series, the pie
// elements (vertical branch), the line series and the leadlines of the
// line-series data labels placed so far.
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/layout/axis_title_boxes.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// What other builders hand this stage: the title boxes of the layout, and
// the size key and pie elements (empty when the chart has none).
struct SeriesStageParts {
    std::vector<AxisTitleBox> axis_titles;
    std::vector<DrawElement> size_key;
    std::vector<DrawElement> pie;
};

void append_furniture_and_series(std::vector<DrawElement>& drawing, const ChartLayout& layout,
                                 const text::TextMetrics& metrics, SeriesStageParts parts);

// Inserts the list, in its order, before the first TotalLabel or DataLabel
// element of the drawing (at the end when there is none).
void insert_before_labels(std::vector<DrawElement>& drawing, std::vector<DrawElement> list);

}  // namespace kg::chart
