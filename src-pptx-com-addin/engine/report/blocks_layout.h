// The bands and blocks of a chart in one pass, for tools: texts measured by
// the built-in estimate, no recorded reference layout, no space requests and
// no docking rows. The full build settles the same bands over several passes
// with its space requests and label fitting.
#pragma once

#include "base/json.h"
#include "engine/axis/axis_scale.h"

namespace kg::engine {

struct ChartModel;

// {"edgeBands": {"left", "right", "bottom", "top", "plotFrame"},
//  "blocks": {"title", "subtitle", "footnote", "legend", "axisTitles"},
//  "valueAxisLabels": [...]} over the primary value axis `scale`.
Json edge_bands_and_blocks_json(const ChartModel& model, const AxisScale& scale);

}  // namespace kg::engine
