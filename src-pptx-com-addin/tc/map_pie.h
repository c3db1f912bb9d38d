// Pies and donuts of think-cell onto new chart documents.
#pragma once

#include "src-pptx-com-addin/tc/chart_models.h"
#include "src-pptx-com-addin/tc/map_shared.h"

namespace kg::tc {

// Failures: "no default document for the chart type", "every value of the
// chart is 0, so there is nothing to draw".
Result<TcConversion, MapFailure> map_pie_chart(const PieChartModel& model, const MapContext& context);

}  // namespace kg::tc
