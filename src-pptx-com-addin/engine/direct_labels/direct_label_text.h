// The direct series labels measured: one per shown series with a label, in
// series order.
//
//   font size   style fontSize x 1.333 px (14.663 when it is no number)
//   family      style fontFamily ("Arial")
//   widths      the measuring chain of the layout, x 1.06 for "bold"
//   lines       the name split at line feeds; when a line is wider than the
//               maximum width the name is wrapped anew at white space into at
//               most 4 lines at max(maximum width, widest word)
//   colour      colorBySeries: the series' colour as drawn (legend.colors[series],
//               else the palette for lines and areas, the bar default for
//               bars); otherwise the style's fontColor
//   height      font size x lines x 1.15
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/model/direct_label_options.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct DirectLabel {
    std::vector<std::string> lines;
    std::string color;
    DirectLabelTextStyle style;  // the series' text style
    std::size_t series = 0;
    double width = 0;
    double height = 0;
};

struct SeriesEntry;

// The measured label of one series (its direct label shown).
DirectLabel direct_label_entry(const text::TextMetrics& metrics, const SeriesEntry& entry, double max_width);

// Reads the chart of `metrics` (its context must be set). Every caller
// passes the canvas width / 4 as `max_width`.
std::vector<DirectLabel> build_direct_labels(const text::TextMetrics& metrics, double max_width);

}  // namespace kg::chart
