// The colour of a series as the legend names it: `legend.colors[index]` when
// that entry is a non-empty text other than "spreadsheet", otherwise the
// series palette's entry index mod 8. Scatter markers, the bubble size key and
// the chart details take series colours from here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/model/legend_options.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/model/scatter_point_options.h"

namespace kg::chart {

std::string legend_color_at(const LegendOptions& legend, std::size_t index);

// The colour of the next point from `at` that `scatter.categoryVisibility`
// shows: its `scatter.overrides.<index>.color` when a text (even empty), else
// its series' legend colour; `at` moves past it. None when no visible point
// is left.
std::optional<std::string> next_visible_point_color(const std::vector<ScatterPoint>& points, std::size_t& at,
                                                    const ScatterPointOptions& options, const LegendOptions& legend);

}  // namespace kg::chart
