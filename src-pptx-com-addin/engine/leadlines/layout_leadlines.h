// Leader lines of the data labels of line series. After the labels are
// placed, every data point whose label sits away from it gets a thin elbowed
// line from the label to the edge of the point's marker.
//
// Options: annotations.dataLabels.leadline
//   enabled    false turns every leadline off (only the boolean false)
//   mode       "never": off; "always": also for labels on their marker
//   minLength  18 px: shortest line, from the label side to the end
//   elbowOffset 12 px: length of the first leg
//   route      "auto"; "horizontal-first" / "vertical-first" force the first leg
//   attachTo   "anchor" ends on the data point, anything else on the marker edge
//   color, opacity, width: the stroke (see read_line_stroke)
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartContext;

// One "leadline-{c}-{s}" element per data point of the visible line series
// whose data label (the first visible DataLabel element of that series and
// category in `elements`) sits away from it; in series order, then point
// order. The label's point is its horizontal centre and, for a text label,
// its recorded text offset ("LineChartRenderer", then "ComboChartRenderer")
// above its top, else a baseline estimate. `secondary`: the settled secondary
// value axis, null without one.
std::vector<DrawElement> layout_leadlines(const ChartContext& context, const AxisScale& scale,
                                          const AxisScale* secondary, const Rect& plot, const std::vector<DrawElement>& elements,
                                          const text::TextMetrics& metrics);

}  // namespace kg::chart
