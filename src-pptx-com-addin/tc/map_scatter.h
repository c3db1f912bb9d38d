// Scatter and bubble charts of think-cell onto new chart documents.
#pragma once

#include "src-pptx-com-addin/tc/chart_models.h"
#include "src-pptx-com-addin/tc/map_shared.h"

namespace kg::tc {

// Failures: "the chart has no points with both values", "no default
// document for the chart type".
Result<TcConversion, MapFailure> map_scatter_chart(const ScatterChartModel& model, const MapContext& context,
                                                   bool has_bubble_size_legend);

}  // namespace kg::tc
