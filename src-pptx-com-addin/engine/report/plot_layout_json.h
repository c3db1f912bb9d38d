// The settled plot of a chart document as JSON, for tools:
//
//   {"rect": {"left", "top", "width", "height"},
//    "paddings": {"left": {"total", "parts": [{"name", "amount", "counts"}...]}, ...},
//    "passes", "settled", "unservedRequests": [...],
//    "claims": {"left": [{"id", "amount"}...], ...}   (what the final bands were built from)
//    "labelFit": {"kind", "angle"}, "tickStep",
//    "scatterAxis": {"min", "max", "step", "niceMin", "niceMax",   (scatter and bubble charts)
//                    "ticks": [{"value", "x"}...]}}
#pragma once

#include <optional>

#include "base/json.h"
#include "engine/layout/chart_paddings.h"

namespace kg::engine {

struct ChartContext;
struct ChartModel;

Json chart_paddings_json(const ChartPaddings& paddings);

// Lays the model's chart out with the built-in text measuring and returns
// chart_paddings_json of it; none for a chart without a cartesian plot
// (pie and donut charts).
std::optional<Json> plot_layout_json(const ChartModel& model);

}  // namespace kg::engine
