// The final form of one bar, column, Mekko or waterfall segment.
//
// Waterfall charts: "segment-{c}-{s}" ("segment-{c}-total" for a total bar);
// fill = the waterfall colour of the segment or total bar; stroke from
// `waterfall.overrides["c"][t].stroke`, else `waterfall.seriesStrokes`
// (missing: "#ffffff"), width from `strokeWidth` / `seriesStrokeWidths`
// (missing: 0.5 px), applied only to segments more than 2 px long.
//
// Other bar charts: "segment-{c}-{s}", the series fill colour; Mekko segments
// take `<mekko|barMekko>.overrides["c"]["s"]`, other bars
// `bar.series[s].overrides["c"]`, over `bar.seriesStrokes` ("#ffffff"),
// `bar.seriesStrokeWidths` (1 px) and `bar.seriesStrokeDashArrays`. Bars of
// stacked, 100 % and clustered charts with `bar.cornerRadius` get a rounded
// end on the outermost segment of their stack, away from the axis.
#pragma once

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart {

struct ChartContext;

// `corner_radius_pt` = `bar.cornerRadius` x 0.75 (0 when not a number).
void restyle_segment(const ChartContext& context, double corner_radius_pt, DrawElement& e);

}  // namespace kg::chart
