// The axis title elements of a laid-out chart, one per title box the layout
// placed ("left", "right", "bottom"):
//
//   options     axes.<side>.axisTitle
//   text        its markup's lines joined by line feeds, capped at `maxLines`
//               lines wrapped to the available width A (W - 20 px on the
//               bottom, 0.9 H on the sides), measured at `fontSize` (11 pt)
//               in `fontFamily` ("Arial")
//   style       the title's font, centred, the markup's colour first;
//               rotation `rotation` (number) or -90 left / 90 right, none at
//               the bottom; wrap width A
//   element     "axisTitle-{side}", key "axisTitle", kind AxisTitle, the box
//               in points
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/layout/axis_title_boxes.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartContext;

std::vector<DrawElement> build_axis_titles(const ChartContext& context, const Rect& plot,
                                           const std::vector<AxisTitleBox>& boxes, const text::TextMetrics& metrics);

}  // namespace kg::chart
