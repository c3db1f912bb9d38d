// Where a label element keeps the place the user moved it to: the document
// path of its "manualPlacement" object, by the element's id and the chart
// type. Every path given is one the guarded label-placement writer takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::addin::overlay {

// `combo_line_series[i]`: series i of a combo chart is drawn as a line
// (empty for other charts). None for ids of no movable label, pie and donut
// labels (their own drag writes elsewhere) and numbers that are not
// unsigned 32-bit decimals.
//
//   directLabel-<n>                 directLabels.overrides.<n>.manualPlacement
//   dataLabel-<A>-<B>  bar          bar.series.<B>.overrides.<A>.dataLabel.manualPlacement
//                      line        line.dataLabels.overrides.<B>.<A>.manualPlacement
//                      area        area.dataLabels.overrides.<B>.<A>.manualPlacement
//                      scatter     scatter.dataLabels.overrides.<A>.manualPlacement
//                      (bar)mekko, waterfall   <type>.overrides.<A>.<B>.dataLabel.manualPlacement
//   dataLabel-<A>-total  waterfall  waterfall.overrides.<A>.total.dataLabel.manualPlacement
//   totalLabel-<A>[-<B>]            annotations.totals.overrides.<A>[.<B>].manualPlacement
std::optional<std::string> label_placement_path_for_id(const Json& document,
                                                       const std::vector<bool>& combo_line_series,
                                                       std::string_view id);

// "directLabels.overrides.<digits>.manualPlacement": a direct series label's
// place, kept in pixels where every other label keeps fractions of the plot.
bool is_direct_label_override_path(std::string_view path);

}  // namespace kg::addin::overlay
