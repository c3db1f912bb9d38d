// Restyling of the seed drawing's elements: the layout side hands the chart
// build its elements in a neutral form (segments "seg:{s}:{c}", text boxes
// "textbox:{id}", plain title blocks); this step gives each its final id and
// style from the document, adds the background boxes and leadlines that data
// labels need, and drops what is not drawn.
//
//   kind               what happens
//   Annotation         dropped (the build draws annotations itself)
//   Segment            "segment-{c}-{s}" / "segment-{c}-total"; fills, strokes,
//                      dashes and rounded bar ends (segment_restyle.h)
//   TotalLabel         `annotations.totals.backgroundColor` as a fill, alpha
//                      x 0.75 as its opacity, corners of 1.5 pt
//   DataLabel          its fill becomes a "dataLabelBackground-{c}-{t}" box
//                      when the label sticks out of its bar; a
//                      "leadline-{c}-{s}" when the label sits far enough right
//                      of its bar and `annotations.dataLabels.leadline.enabled`
//                      is true (both inserted just before the label)
//   AxisLabel          "axisLabel-bottom-{n}" of vertical non-scatter charts
//                      gets category n
//   Title, Subtitle,   the text and font of `title` / `subtitle` / `footnote`,
//   Footnote           wrapped to the width the page leaves for them
//   LegendItem / Line  "legendMarker-" / "legendLine-" ids become visible
//   TextBox            "textBox-{id}" over its free text box, its lines
//                      wrapped to the box; dropped without a box
//   anything else      unchanged
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartContext;

// The restyled elements in seed order, with the inserted boxes and lines,
// appended to `out` (the drawing's list: each element moves once; into an
// empty `out` and without data labels, none moves: the seed's list becomes
// `out`).
void restyle_seed_elements(const ChartContext& context, const text::TextMetrics& metrics,
                           const std::vector<FreeTextBox>& text_boxes, std::vector<DrawElement> seed,
                           std::vector<DrawElement>& out);

// An index written in an id: an optional "+", then decimal digits only, within
// 32 bits; none for anything else ("", "+", "-1", "1x", "4294967296").
std::optional<std::uint32_t> parse_id_number(std::string_view text);

}  // namespace kg::chart
