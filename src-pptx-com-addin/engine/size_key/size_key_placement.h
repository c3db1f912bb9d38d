// Where the bubble size key sits on the canvas. It docks beside the plot
// like the legend (its slot in the row of docked blocks on its side, when the
// docking gives it one), else at the distance its part takes in the side's
// padding, or floats at fractions of the plot frame ("free").
//
//   docked, left/right   x = distance (right: canvas width - distance - key width)
//                        y = plot top + offset (start), centred run, or run at the end
//   docked, top/bottom   y = distance (bottom: canvas height - distance - key height)
//                        x = edge gap + offset (start), centred run, or run at the plot's end
//   no slot              top/bottom: x by the position's suffix ("Center", "Right",
//                        else the edge gap); y from the padding's "sizeKey" part
//                        left/right: x from that part; y by the suffix ("Top",
//                        "Center", else the plot's bottom)
//   free                 plot frame + (x, y) fractions
//
// The box is then kept inside the canvas, the canvas edge gap from each edge
// (a key larger than the canvas starts at the gap), except a key whose
// position is exactly "free" with `outsideChart` true.
#pragma once

#include <optional>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// The key's box (x, y, width, height), canvas pixels; none when no key is
// shown.
std::optional<Rect> layout_size_key(const text::TextMetrics& metrics, const ChartPaddings& paddings);

// The canvas edge gap: 4 px at 12 pt axis labels, scaled to the largest
// visible axis-label font size in half pixels, at least 1.
double size_key_canvas_edge_gap(const ChartContext& context);

}  // namespace kg::chart
