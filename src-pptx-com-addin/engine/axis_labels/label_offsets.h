// Offsets of labels moved by hand. A label's `manualPlacement` object holds
// either ratios of the plot size (`dxRatio`, `dyRatio`) or pixels (`dx` and
// `dy`, both needed); each step below finds that object for every label
// element in order and turns it into an optional (dx, dy).
//
//   step                    where manualPlacement is looked up
//   total_label_offsets     mekko, barMekko, waterfall:
//                             <chartType>.overrides[c][s or "total"].dataLabel
//                           others: bar.series[s].overrides[c].dataLabel
//   series_label_offsets    <overrides>[s][c]
//   category_label_offsets  annotations.totals.overrides[c]([s])
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/json.h"
#include "engine/drawing/chart_drawing.h"

namespace kg::engine {

using LabelOffset = std::optional<std::pair<double, double>>;

// (dxRatio x width, dyRatio x height) when either ratio gives a finite
// number (the other counting 0); else (dx, dy) when both are finite numbers;
// else none.
LabelOffset apply_label_offset_ratios(const Json& placement, double width, double height);

// Total labels: the category key is the element's category index, else the
// text between "dataLabel-" and "-total" of its id.
std::vector<LabelOffset> total_label_offsets(std::span<const DrawElement> labels, const Json& document, double width,
                                             double height);

// Line or area data labels with both indices, under the given overrides object.
std::vector<LabelOffset> series_label_offsets(std::span<const DrawElement> labels, const Json& overrides,
                                              double width, double height);

// Labels with a category index, under `annotations.totals.overrides`.
std::vector<LabelOffset> category_label_offsets(std::span<const DrawElement> labels, const Json& document,
                                                double width, double height);

}  // namespace kg::engine
