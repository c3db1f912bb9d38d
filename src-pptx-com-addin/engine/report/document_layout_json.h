// The layout of a chart document as far as the engine computes it, as JSON:
// the value axis (range, step, ticks, breaks, data range, stack totals, custom
// bounds), the secondary axis and waterfall columns when present, the settled
// plot (with a scatter chart's horizontal axis, "scatterAxis"), the edge bands
// and blocks, and the category axis with its bars.
#pragma once

#include <optional>

#include "base/json.h"
#include "engine/model/chart_model.h"

namespace kg::engine {

// `step` forces the value axis' tick step (`kg-engine layout --step`).
Json document_layout_json(const ChartModel& model, std::optional<double> step);

}  // namespace kg::engine
