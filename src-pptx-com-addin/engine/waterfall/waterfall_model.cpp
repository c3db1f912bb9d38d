// Waterfall columns and connectors of a chart model.
#include "engine/model/chart_model.h"
#include "engine/waterfall/waterfall_columns.h"
#include "engine/waterfall/waterfall_connectors.h"

namespace kg::engine {

std::vector<WaterfallColumn> compute_waterfall_columns(const ChartModel& model) {
    return compute_waterfall_columns(model.series_values, model.category_count(), model.document);
}

std::vector<WaterfallConnector> waterfall_connector_lines(const ChartModel& model,
                                                          const AxisScale& scale,
                                                          const PlotFrame& plot) {
    return waterfall_connector_lines(compute_waterfall_columns(model), model.bar_padding,
                                     model.horizontal, scale, plot);
}

}  // namespace kg::engine
