// The drawing elements of a chart's shaded regions, laid behind the series
// right after the plot frame:
//
//   shaded-region-<id>-body    the tinted rectangle ("#7F7F7F" at 0.15 unless `fill` says)
//   shaded-region-<id>-border  the outline inside the region's edge, when 0 < width < w, h
//   shaded-region-<id>-label   the wrapped label text, when visible and not empty
//
// Each element carries "shaded-region-<id>" as its key. Lengths in points.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::shaded_regions {

// The dash pattern of a border of width b: the numbers of `dash_array`
// (split at commas and spaces) divided by b; none when no number is > 0.
std::optional<std::vector<double>> region_border_dashes(std::string_view dash_array, double width);

// Every region of the chart in key order; empty without regions or without
// a region context (no categories and no scatter data, empty value domain).
std::vector<DrawElement> layout_shaded_regions(const ChartLayout& layout, const text::TextMetrics& metrics);

}  // namespace kg::chart::shaded_regions
