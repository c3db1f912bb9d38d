#include "src-pptx-com-addin/engine/category/chart_boundaries.h"

#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

std::vector<double> category_boundaries_px(const ChartContext& context, double a, double b) {
    const std::vector<CategoryBand> bands = category_bands_px(context.model, a, b);
    return band_gap_midpoints(bands);
}

std::optional<BarValueSpan> bar_value_span(const BarRectMap& bars, const ChartContext& context,
                                           std::uint64_t series, std::uint64_t category) {
    // The map holds bars only where the value exists; a value out of the
    // table's reach counts as positive.
    double value = 0;
    const auto& values = context.model.series_values;
    if (series < values.size() && category < values[series].size()) value = values[series][category];
    return bar_value_span(bars, context.model.horizontal, series, category, value);
}

}  // namespace kg::chart
