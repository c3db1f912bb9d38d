// The data labels of bar segments (clustered, stacked, 100 %, waterfall,
// Mekko and the bands of stacked-area charts). Every bar rectangle becomes
// an area obstacle (kind 255) first; each shown segment gets a label centred
// on it, "dataLabel-<c>-<s>" ("dataLabel-<c>-total" for a waterfall total
// bar), in the contrast colour of the segment it sits on and filled with the
// segment's colour (no fill on stacked-area charts). The labels wait in the
// build's segment list for the placement pass.
//
//   box width  = max(widest line + 1, ceil(1.05 px)) + 3
//   box height = max((n - 1) x 2 + n x floor(1.1 px + 0.5), ceil(1.1 px))
//
// with px = annotations.dataLabels.fontSize (10) x 1.333.
#pragma once

namespace kg::chart {

struct DetailsBuild;

void add_segment_labels(DetailsBuild& build);

}  // namespace kg::chart
