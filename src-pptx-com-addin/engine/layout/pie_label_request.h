// Room for the series labels around a pie or donut. The labels are stacked
// around a circle inscribed in the current plot the way the pie layout
// stacks them first, and each side claims its chart padding plus half of how
// far the labels reach past that padding's start.
//
//   side     claim id
//   top      "pie-chart-series-labels-top"
//   bottom   "pie-chart-series-labels-bottom"
//   left     "pie-chart-series-labels-left"
//   right    "pie-chart-series-labels-right"
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/model/pie_options.h"
#include "src-pptx-com-addin/engine/pie_stacking/pie_stack_records.h"

namespace kg::chart {

// One value per side of the chart.
struct PieLabelSides {
    double top = 0, bottom = 0, left = 0, right = 0;
};

// One seed per slice span (start and end angle in radians), with its index:
// the explode offset `pie.explode[i]` x 20 px along the direction of the
// slice's middle angle minus a quarter turn ((0, 0) for none), no size, and
// the label angle of `series_label_angle`.
std::vector<PieLabelSeed> pie_slice_label_anchors(const PieOptions& pie,
                                                 std::span<const std::pair<double, double>> spans);

// Per side, half the labels' reach past the padding plus the padding.
PieLabelSides pie_label_side_paddings(const PieLabelSides& extents, const PieLabelSides& paddings);

// One seed per slice value, in order: the slice spans its share of the full
// circle (an empty span for a value that is not positive); the seeds are
// those of `pie_slice_label_anchors`.
std::vector<PieLabelSeed> pie_slice_label_items(const PieOptions& pie, std::span<const double> values);

// Claims the room of the pie's series labels when `seriesLabels.visible` is
// true.
void pie_series_labels_request(const SpaceRequestInput& input, ClaimsMap& claims);

}  // namespace kg::chart
