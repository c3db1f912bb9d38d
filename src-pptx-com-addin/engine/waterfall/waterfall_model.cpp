// Waterfall columns of a chart model.
#include "engine/model/chart_model.h"
#include "engine/waterfall/waterfall_columns.h"

namespace kg::engine {

std::vector<WaterfallColumn> compute_waterfall_columns(const ChartModel& model) {
    return compute_waterfall_columns(model.series_values, model.category_count(), model.document);
}

}  // namespace kg::engine
