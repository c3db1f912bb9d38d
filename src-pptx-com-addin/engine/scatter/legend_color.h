// The colour of a series as the legend names it: `legend.colors[index]` when
// that entry is a non-empty text other than "spreadsheet", otherwise the
// series palette's entry index mod 8. Scatter markers, the bubble size key and
// the chart details take series colours from here.
#pragma once

#include <cstddef>
#include <string>

#include "src-pptx-com-addin/engine/model/legend_options.h"

namespace kg::chart {

std::string legend_color_at(const LegendOptions& legend, std::size_t index);

}  // namespace kg::chart
