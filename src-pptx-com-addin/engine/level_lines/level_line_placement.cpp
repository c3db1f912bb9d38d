#include "src-pptx-com-addin/engine/level_lines/level_line_placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_entries.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// The mapping of a value along an axis of `length` px that starts at
// `start` (vertical charts run upward from the plot's bottom).
double pixel_on_scale(const ChartLayout& layout, const AxisScale& scale, double value) {
    const Rect plot = layout.plot_frame();
    if (layout.context.model.horizontal) return plot.x + scale.value_to_offset(value, plot.width);
    return plot.y + plot.height - scale.value_to_offset(value, plot.height);
}

}  // namespace

double level_value_pixel(const ChartLayout& layout, double value) {
    return pixel_on_scale(layout, layout.value_scale, value);
}

std::optional<PlacedLevelLine> place_level_line(const ChartLayout& layout, const LevelLineOptions& line) {
    const ChartContext& context = layout.context;
    const ChartModel& model = context.model;
    const ChartPaddings& bands = layout.paddings;
    double value = 0;
    double pixel = 0;
    const std::optional<AxisScale> secondary = secondary_scale_for_line(context, line);
    if (secondary && !model.horizontal) {
        value = clamped_level_line_value(line, secondary->min, secondary->max);
        pixel = pixel_on_scale(layout, *secondary, value);
    } else {
        value = clamped_level_line_value(line, layout.value_scale.min, layout.value_scale.max);
        pixel = level_value_pixel(layout, value);
    }
    const double band_start = model.horizontal ? bands.left.total : bands.top.total;
    const double band_end =
        model.horizontal ? model.canvas_width - bands.right.total : model.canvas_height - bands.bottom.total;
    if (!(band_start <= pixel && pixel <= band_end)) return std::nullopt;
    return PlacedLevelLine{level_line_label_slot(context, line), &line, pixel, value};
}

VerticalLinePositions level_line_span(const ChartLayout& layout) {
    const ChartModel& model = layout.context.model;
    const std::size_t n = model.category_count();
    if (n == 0) return {};
    const Rect plot = layout.plot_frame();
    const double start = model.horizontal ? plot.y : plot.x;
    const double length = model.horizontal ? plot.height : plot.width;
    const EdgeBand& start_band = model.horizontal ? layout.paddings.top : layout.paddings.left;
    const EdgeBand& end_band = model.horizontal ? layout.paddings.bottom : layout.paddings.right;

    if (auto mekko = mekko_line_positions(layout.context, start, start + length, start_band, end_band))
        return std::move(*mekko);
    if (auto line = line_chart_line_positions(layout.context, start, start + length, start_band, end_band))
        return std::move(*line);
    std::vector<double> bar_starts;
    bar_starts.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        bar_starts.push_back(bar_category_band(start, length, n, model.bar_padding, i).start);
    const double bar_width = bar_category_band(start, length, n, model.bar_padding, 0).width;
    return vertical_bar_line_positions(layout.context, start, start + length, start_band, end_band, bar_starts,
                                       bar_width);
}

}  // namespace kg::chart
