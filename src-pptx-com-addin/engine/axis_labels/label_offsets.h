// Offsets of labels moved by hand. A label's manual placement holds either
// ratios of the plot size (`dxRatio`, `dyRatio`) or pixels (`dx` and `dy`,
// both needed); each step below finds it for every label element in order
// (`LabelPlacementOptions` of the chart model) and turns it into an optional
// (dx, dy).
//
//   step                    placements              keys
//   total_label_offsets     segments                (c, s or "total")
//   series_label_offsets    line_points, area_points (s, c)
//   category_label_offsets  totals                  (c, s or "")
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/label_placement_options.h"

namespace kg::chart {

using LabelOffset = std::optional<std::pair<double, double>>;

// (dxRatio x width, dyRatio x height) when either ratio gives a finite
// number (the other counting 0); else (dx, dy) when both are finite numbers;
// else none.
LabelOffset apply_label_offset_ratios(const ManualPlacement& placement, double width, double height);

// Total labels: the category key is the element's category index, else the
// text between "dataLabel-" and "-total" of its id.
std::vector<LabelOffset> total_label_offsets(std::span<const DrawElement> labels, const ManualPlacements& segments,
                                             double width, double height);

// Line or area data labels with both indices, among the given points.
std::vector<LabelOffset> series_label_offsets(std::span<const DrawElement> labels, const ManualPlacements& points,
                                              double width, double height);

// Labels with a category index, among the total labels' placements.
std::vector<LabelOffset> category_label_offsets(std::span<const DrawElement> labels, const ManualPlacements& totals,
                                                double width, double height);

}  // namespace kg::chart
