// The settled plot of a chart document as JSON, for tools:
//
//   {"rect": {"left", "top", "width", "height"},
//    "paddings": {"left": {"total", "parts": [{"name", "amount", "counts"}...]}, ...},
//    "passes", "settled", "unservedRequests": [...],
//    "paddingRuns", "directLabelSpace"   (solver runs; the direct labels' room, when settled)
//    "claims": {"left": [{"id", "amount"}...], ...}   (what the final bands were built from)
//    "labelFit": {"kind", "angle"}, "tickStep",
//    "scatterAxis": {"min", "max", "step", "niceMin", "niceMax",   (scatter and bubble charts)
//                    "ticks": [{"value", "x"}...]}}
#pragma once

#include <optional>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"

namespace kg::chart {

struct ChartModel;

Json chart_paddings_json(const ChartPaddings& paddings);

// chart_paddings_json of the layout's paddings with its solver runs and the
// room its direct labels settled on (left out when none was set).
Json plot_layout_json(const ChartLayout& layout);

// Lays the model's chart out as the tools do (layout_with_estimates) and
// returns plot_layout_json of it; none for a chart without a cartesian plot
// (pie and donut charts).
std::optional<Json> plot_layout_json(ChartModel model);

}  // namespace kg::chart
