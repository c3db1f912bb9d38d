// The label rows of the layout space request table: room for the labels that
// reach past the plot.
//
//   request                              side: claim id
//   horizontal_category_labels_request   "top": "h-category-top", "bottom": "h-category-bottom"
//   above_axis_labels_request            "top": "above-axis-labels-top"
//   value_axis_top_label_request         "top": "value-axis-top-label"
//
// The room of a pie's series labels is pie_series_labels_request
// (pie_label_request.h).
#pragma once

#include <optional>

#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

// Horizontal charts: the first and last category labels are centred on their
// categories and may reach half a label height above and below the plot.
void horizontal_category_labels_request(const SpaceRequestInput& input, ClaimsMap& claims);

// Vertical charts whose bottom labels stand above the chart ("chart-top", or
// "top" while the value domain ends at or below 0): the label row's height
// plus its offset.
void above_axis_labels_request(const SpaceRequestInput& input, ClaimsMap& claims);

// Vertical charts: the top tick label of a shown value axis is centred on the
// plot's top edge, so half of it reaches above the plot.
void value_axis_top_label_request(const SpaceRequestInput& input, ClaimsMap& claims);

// How far, in px, the top tick label of a value axis reaches above the
// plot: half its font height, 0 when the axis shows no labels. The request
// above claims the larger of the left and right axes'.
double value_axis_top_label_reach(const AxisOptions& axis);

// The half height of a category label at a font size given in points: 11
// without a number.
double category_label_half_height(std::optional<double> font_size);

}  // namespace kg::chart
