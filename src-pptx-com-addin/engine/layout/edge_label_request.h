// The "continuous axis edge labels" row: a value axis along the bottom or top
// of a horizontal chart centres its end labels on the first and last ticks,
// so half of each reaches past the plot's ends. Scatter and bubble charts
// claim the same for their horizontal x axis (continuous_edge_label_claims);
// other vertical charts claim nothing here.
//
//   need at an end = max(0, width / 2 - room between the tick and the axis end) + 2
//   claim          = floor(max(0, need - start of the side's chart padding) + 0.5)
//
// Claims "continuous-edge-label-left" and "continuous-edge-label-right".
#pragma once

#include <optional>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

void continuous_axis_edge_labels_request(const SpaceRequestInput& input, ClaimsMap& claims);

// The first and last labelled values of a domain [a, b] with tick step t:
// multiples of t (or of a preferred interval > 0 when t is not > 0) inside
// the domain; the domain ends when there is no such step or no multiple.
struct EdgeLabelValues {
    double first = 0;
    double last = 0;
    friend bool operator==(const EdgeLabelValues&, const EdgeLabelValues&) = default;
};
EdgeLabelValues edge_label_values(double a, double b, double step, std::optional<double> preferred);

}  // namespace kg::chart
