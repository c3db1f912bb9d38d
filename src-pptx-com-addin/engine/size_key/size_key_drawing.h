// The drawing elements of the bubble size key, placed with its top-left
// corner at (ox, oy): the circles (largest first), the compact arrangement's
// leader lines, the title, the value labels. Every element has kind Other
// (18); geometry in points.
//
//   "sizeKeyCircle-{n}"  a circle: its square box rounded by its radius
//   "sizeKeyLeader-{n}"  a dashed line (2 px dashes and gaps, 0.75 px wide)
//   "sizeKeyTitle"       the title
//   "sizeKeyLabel-{n}"   a value label
//
// `sizeKey.circles`:
//   fill         "none" (default): unfilled; "bubbles": the bubbles' colour at
//                0.85 when every visible bubble has one colour, else #bfbfbf at
//                0.85; any other text: that colour
//   stroke       outline and leader colour, "#7f7f7f"
//   strokeWidth  outline width in px, 1; below 0 counts as 0 (no outline),
//                not a finite number as 1
#pragma once

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/size_key/size_key_block.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// The key's elements, building the block from `metrics` as the placement
// does; empty when no key is shown.
std::vector<DrawElement> size_key_elements(const text::TextMetrics& metrics, double ox, double oy);

// One text element of the key: the label's box is 1.2 font sizes high,
// centred on the label's y, starting at x or centred on it.
DrawElement size_key_text_element(double ox, double oy, std::string id, const SizeKeyLabel& label,
                                  const SizeKeyTextStyle& style);

}  // namespace kg::chart
