// Waterfall connectors of a chart model.
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/waterfall/waterfall_connectors.h"

namespace kg::chart {

// Gets the columns from the model on each call and passes them to the overload that computes the
// geometry, so a changed model needs a new call. The result holds only indices and coordinates.
std::vector<WaterfallConnector> waterfall_connector_lines(const ChartModel& model,
                                                          const AxisScale& scale,
                                                          const Rect& plot) {
    return waterfall_connector_lines(compute_waterfall_columns(model), model.bar_padding,
                                     model.horizontal, scale, plot);
}

}  // namespace kg::chart
