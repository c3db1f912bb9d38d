// The category labels of a cartesian chart.
//
// Vertical charts (axes.bottom.id "domain"): centred under each band, hung
// below the zero line (or the plot bottom with `labels.position` "bottom" or
// an empty value scale), or stacked above the plot for "top" / "chart-top";
// rotated, wrapped or staggered as the label fit chose. Ids
// "axisLabel-bottom-<i>", overrides by index.
//
// Horizontal charts: right-aligned left of the plot, centred on each band,
// wrapped at 20 % of the canvas width into at most 6 lines (as many as the
// band step holds) when some label is wider; `fitMechanism` "none" cuts a
// label wider than half the canvas with "...". Ids "axisLabel-left-<i>",
// overrides by value (the label text; the column centre on Mekko charts).
#pragma once

namespace kg::chart {

struct DetailsBuild;

void add_bottom_category_labels(DetailsBuild& build);
void add_left_category_labels(DetailsBuild& build);

}  // namespace kg::chart
