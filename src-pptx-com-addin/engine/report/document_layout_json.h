// The layout of a chart document as the layout driver settles it, as JSON,
// one picture over the settled plot: the value axis with the settled tick
// step (range, step, ticks, breaks, data range, stack totals, custom bounds),
// the secondary axis and waterfall columns when present, the plot (paddings,
// passes, solver runs; a scatter chart's horizontal axis, "scatterAxis"), the
// edge bands and blocks, the value-axis labels, the category axis with its
// bars and line points, and the direct series labels when placed. Pie and
// donut charts print only their edge bands and blocks: no cartesian plot,
// value axis, value-axis labels or category axis.
#pragma once

#include <optional>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {

struct ChartLayout;

// `step` forces the value axis' tick step (`kg-engine layout --step`) for the
// axis and everything drawn over it; the plot stays the settled one.
Json document_layout_json(const ChartLayout& layout, std::optional<double> step);

// Lays the model out as the tools do (layout_with_estimates).
Json document_layout_json(ChartModel model, std::optional<double> step);

}  // namespace kg::chart
