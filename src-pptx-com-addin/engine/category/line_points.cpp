/*
 * Turns the present values of the visible line series into pixel points. The category coordinates
 * are worked out once and shared, because they depend only on the chart and the plot; each series
 * then maps its values through its own value scale. A horizontal chart swaps the two axes, so the
 * category coordinate goes to y there and to x otherwise.
 */
#include "src-pptx-com-addin/engine/category/line_points.h"

#include <optional>

#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/category/category_positions.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {

std::vector<LineSeriesPoints> line_series_points(const ChartContext& context, const AxisScale& scale,
                                                 const AxisScale* secondary, const Rect& plot) {
    const ChartModel& model = context.model;
    if (!model.line_series) return {};
    const LineSeriesBlock& block = *model.line_series;

    const std::size_t n = model.category_count();
    const double a = model.horizontal ? plot.y : plot.x;
    const double length = model.horizontal ? plot.height : plot.width;
    std::vector<double> along(n);
    if (model.line_or_area) {
        const std::vector<double> positions = category_positions(model);
        for (std::size_t i = 0; i < n; ++i) along[i] = a + positions[i] * length;
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            const CategoryBand band = bar_category_band(a, length, n, model.bar_padding, i);
            // The slot without its padding share, halved: with a slot of 100 and padding 0.2 the
            // point lies 0.8 * 100 / 2 = 40 past band.start.
            along[i] = band.start + (1 - model.bar_padding) * bar_slot_width(length, n, model.bar_padding) / 2;
        }
    }

    std::vector<LineSeriesPoints> result;
    for (std::size_t s = 0; s < block.is_line.size(); ++s) {
        if (!block.is_line[s] || model.series_visibility.hidden_by_override(s)) continue;
        const AxisScale* series_scale = &scale;
        // A short secondary_line row or a null secondary leaves the series on the primary scale.
        if (s < block.secondary_line.size() && block.secondary_line[s] && secondary) series_scale = secondary;
        const ValueScale axis = ValueScale::on_plot(*series_scale, plot, model.horizontal);
        LineSeriesPoints entry{s, {}};
        if (s >= block.line_values.size()) {
            result.push_back(std::move(entry));
            continue;
        }
        const std::vector<std::optional<double>>& values = block.line_values[s];
        for (std::size_t i = 0; i < n && i < values.size(); ++i) {
            // A missing value leaves no point, yet later points keep their own category index:
            // values 4, none, 6 give points for categories 0 and 2.
            if (!values[i]) continue;
            const double v = *values[i];
            LinePoint point{i, 0, 0, v};
            if (model.horizontal) {
                point.x = axis.to_pixel(v);
                point.y = along[i];
            } else {
                point.x = along[i];
                point.y = axis.to_pixel(v);
            }
            entry.points.push_back(point);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

}  // namespace kg::chart
