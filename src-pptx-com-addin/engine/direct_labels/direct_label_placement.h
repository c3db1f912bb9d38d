// Where the direct series labels go, and how much room beside the plot they
// take.
//
// Placement: the labels' inner edge lies on the label line (the inner edge of
// the side's "directLabels" padding, or the side total when the labels sit
// at an edge without value axis; with no axis drawn the line moves to the
// outermost series end + gap). Labels are spread along the line over the
// plot's height (placed left or right) or the canvas width (top or bottom);
// a line that ends early ("beside") keeps its label next to its own end.
//
// Reserved room (extent, gap): the widest label (left, right) or the tallest
// (top, bottom) rounded up, and the label gap; at an edge without
// value axis (room, 0), the room being what the layout driver settled, else
// extent + gap.
//
// Needed room at an edge without value axis: the labels may reach into the
// part of the plot beyond the outermost series end (the share J of the plot
// width, at most 0.9), so the room R solves R + J x (w + K - R) = G + H:
//   R = max(0, ceil((G + H - (w + K) x J) / (1 - J)))
// with G the widest label, H the gap, w the plot width and K the reserved
// extent.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/direct_labels/direct_label_text.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct PlacedDirectLabel {
    DirectLabel label;
    double position_x = 0;  // right: left edge; left: right edge; top, bottom: centre
    double position_y = 0;  // vertical centre
    double anchor_x = 0;    // the series end
    double anchor_y = 0;
    double home_x = 0;      // without spreading and manual offset
    double home_y = 0;
    bool leader = false;    // a leader line joins the label to its series end
    bool beside = false;    // next to its own series end
};

// The spread labels first, then those beside their own series ends; empty
// when the chart has no direct labels or no label line.
std::vector<PlacedDirectLabel> place_direct_labels(const ChartLayout& layout, const text::TextMetrics& metrics);

// (extent, gap) to reserve on `placement`'s side; none when the labels are
// not shown there or there are no labels.
std::optional<std::pair<double, double>> layout_direct_series_labels(const text::TextMetrics& metrics, Side placement);

// The room the labels need at an edge without value axis; none when they do
// not sit at one, no label has an end in the label column, or the plot has
// no width.
std::optional<double> direct_labels_needed_space(const text::TextMetrics& metrics, const ChartPaddings& paddings,
                                                 const Rect& plot);

// The box of a placed label (canvas pixels) on its placement.
Rect placed_label_box(const PlacedDirectLabel& label, Side placement);

}  // namespace kg::chart
