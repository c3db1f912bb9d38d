/*
 * Turns a finished chart layout into the pixel and value queries that arrow annotations ask.
 * build_annotation_context runs first and fixes the category spans, the bar width and, for
 * waterfall charts, the column ends; the other context-based functions read that context and never
 * change it. Positions along the category axis come from the spans, divided into slots by
 * next_visible_series. Positions along the value axis come from column_extreme_value, which
 * between_columns_extreme converts to pixels and folds over the columns an arrow has to pass.
 */
#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_placement.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {
namespace {

// A series index past the end of is_line counts as a bar series, so a short flag list does not
// hide the later series.
bool annotation_drawn_as_line(const ChartModel& model, std::size_t series) {
    return model.line_series && series < model.line_series->is_line.size() && model.line_series->is_line[series];
}

}  // namespace

std::optional<AnnotationContext> build_annotation_context(const ChartLayout& layout,
                                                          const text::TextMetrics& metrics,
                                                          const AnnotationLabelExtents* extents) {
    const ChartModel& model = layout.context.model;
    const std::size_t n = model.category_count();
    // Leaving here with zero categories also keeps the per-category division further down
    // meaningful.
    if (n == 0 || model.pie_like || model.scatter_series) return std::nullopt;
    const Rect plot = layout.plot_frame();
    const double start = model.horizontal ? plot.y : plot.x;
    const double length = model.horizontal ? plot.height : plot.width;

    AnnotationContext context;
    context.layout = &layout;
    context.metrics = &metrics;
    context.extents = extents;
    // Both vectors grow together, so one index serves both and category_anchor_position needs to
    // test the size of just one of them.
    for (const CategoryBand& band : category_bands_px(model, start, start + length)) {
        context.span_starts.push_back(band.start);
        context.span_widths.push_back(band.width);
    }
    // With column widths 40, 0 and 25 the bar width becomes 25: empty columns are passed over, or
    // they would force it to 0. When no column has a positive width the minimum is still infinite,
    // and the result is 0.
    if (model.is_mekko || model.mekko_widths) {
        double narrowest = std::numeric_limits<double>::infinity();
        for (double w : context.span_widths)
            if (w > 0) narrowest = std::fmin(narrowest, w);
        context.bar_width = std::isinf(narrowest) ? 0 : narrowest;
    } else {
        // A 600 px axis with 4 categories and a bar padding of 0.25 gives 600 / 4 * 0.75 = 112.5
        // px.
        context.bar_width = length / static_cast<double>(std::max<std::size_t>(n, 1)) * (1 - model.bar_padding);
    }
    // column_extreme_value takes its waterfall branch when this optional is filled, so it must
    // stay empty for the other stacking modes.
    if (model.stacking_mode == StackingMode::Waterfall) context.waterfall_columns = compute_waterfall_columns(model);
    return context;
}

// The result keeps ascending series order; category_anchor_position reverses it itself when the
// stack order is reversed.
std::vector<std::size_t> next_visible_series(const ChartContext& context, std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    for (std::size_t s = from; s < to; ++s) {
        if (context.model.series_visibility.hidden_by_override(s) || annotation_drawn_as_line(context.model, s)) continue;
        out.push_back(s);
    }
    return out;
}

double category_anchor_position(const AnnotationContext& context, std::size_t category,
                                std::optional<std::size_t> series) {
    // NaN carries the failure through later arithmetic, so a caller has to test for it before
    // drawing.
    if (category >= context.span_starts.size()) return std::numeric_limits<double>::quiet_NaN();
    const double start = context.span_starts[category];
    if (!series) return start + context.span_widths[category] * 0.5;
    const ChartModel& model = context.chart().model;
    std::vector<std::size_t> visible = next_visible_series(context.chart(), 0, model.series_count());
    if (model.reverse_stack_order) std::reverse(visible.begin(), visible.end());
    const auto it = std::find(visible.begin(), visible.end(), *series);
    // With a bar width of 90 and three visible series the slots are 30 wide, and the second series
    // stands at start + 45. A hidden or line series is not in the list and falls back to index 0,
    // at start + 15.
    const double i = it == visible.end() ? 0 : static_cast<double>(it - visible.begin());
    const double slot = context.bar_width / static_cast<double>(std::max<std::size_t>(visible.size(), 1));
    return start + (i + 0.5) * slot;
}

VerticalLinePositions chart_vertical_line_positions(const AnnotationContext& context) {
    const ChartLayout& layout = *context.layout;
    const ChartContext& chart = layout.context;
    const bool horizontal = chart.model.horizontal;
    const Rect plot = layout.plot_frame();
    const EdgeBand& start_band = horizontal ? layout.paddings.bands.top : layout.paddings.bands.left;
    const EdgeBand& end_band = horizontal ? layout.paddings.bands.bottom : layout.paddings.bands.right;
    const double from = horizontal ? plot.y : plot.x;
    const double to = from + (horizontal ? plot.height : plot.width);
    // The order of these attempts decides the result: the Mekko positions win, then those of a
    // line chart, and the bar rules are reached when neither helper returns a value.
    if (auto mekko = mekko_line_positions(chart, from, to, start_band, end_band)) return std::move(*mekko);
    // Line charts are measured along x with the left and right bands whatever the horizontal flag
    // says, hence plot.x here instead of from and to.
    if (auto line = line_chart_line_positions(chart, plot.x, plot.x + plot.width, layout.paddings.bands.left,
                                              layout.paddings.bands.right))
        return std::move(*line);
    if (horizontal)
        return horizontal_bar_line_positions(chart, from, to, start_band, end_band, context.span_starts,
                                             context.bar_width);
    return vertical_bar_line_positions(chart, from, to, start_band, end_band, context.span_starts,
                                       context.bar_width);
}

double column_extreme_value(const AnnotationContext& context, std::size_t column,
                            const std::optional<SeriesPair>& pair, bool negative_side) {
    const ChartModel& model = context.chart().model;
    if (pair) {
        const double a = model.value_at(pair->first, column);
        const double b = model.value_at(pair->second, column);
        // Strict comparisons make the first cell win when either one is NaN. For cells 4 and NaN
        // the result is 4; for NaN and 4 it is NaN, which between_columns_extreme then skips.
        if (negative_side) return b < a ? b : a;
        return b > a ? b : a;
    }
    if (context.waterfall_columns) {
        // A column past the computed ones yields 0, which does not count as reaching the negative
        // side.
        if (negative_side)
            return column < context.waterfall_columns->size() ? (*context.waterfall_columns)[column].end_total : 0;
        double sum = 0;
        for (std::size_t s = 0; s < model.series_count(); ++s)
            if (!model.missing_at(s, column)) sum += model.value_at(s, column);
        return sum;
    }
    // The share top must be tried before the stacked total, because on share charts it is 100 or 0
    // whatever the values add up to.
    if (const std::optional<double> top = share_stack_top(context.chart(), column)) return *top;
    return stacked_column_total(context, column);
}

double stacked_column_total(const AnnotationContext& context, std::size_t column) {
    const StackTotals& totals = context.layout->paddings.stack_totals;
    return totals.positive_at(column) + totals.negative_at(column);
}

std::optional<double> between_columns_extreme(const AnnotationContext& context, std::size_t from, std::size_t to,
                                              const std::optional<SeriesPair>& pair, bool negative_side,
                                              ExtremeFold fold) {
    const bool horizontal = context.chart().model.horizontal;
    std::optional<double> out;
    // The ends may come in either order: 4 and 1 visit columns 2 and 3. Equal or adjacent ends
    // visit nothing and the result stays empty.
    for (std::size_t c = std::min(from, to) + 1; c < std::max(from, to); ++c) {
        const double v = column_extreme_value(context, c, pair, negative_side);
        // The negated test drops NaN along with 0 and values of the other side, so no NaN pixel
        // enters the fold.
        if (!(negative_side ? v < 0 : v > 0)) continue;
        const double pixel = level_value_pixel(*context.layout, v);
        double d = 0;
        if (context.extents) {
            if (pair) d = context.extents->value_label_extent(c, pair->first, negative_side);
            else if (!horizontal) d = context.extents->total_label_reserve(c, negative_side);
            else {
                const double extent = context.extents->total_label_extent(c, negative_side);
                // total_label_extent is never negative, so its sign is set here to suit the
                // subtraction below. A bar ending at pixel 300 with a 20 px label gives 320 on the
                // positive side and 280 on the negative side.
                d = negative_side ? extent : -extent;
            }
        }
        // Pixels grow downward in vertical charts and rightward in horizontal ones, so the same
        // offset is added in one case and subtracted in the other: a vertical end at 300 with a
        // reserve of -20 moves up to 280.
        const double point = horizontal ? pixel - d : pixel + d;
        // The first qualifying column seeds the result, which avoids a sentinel and keeps "no
        // column reaches" distinct from a pixel of 0.
        if (!out) out = point;
        else out = fold == ExtremeFold::Min ? std::fmin(*out, point) : std::fmax(*out, point);
    }
    return out;
}

}  // namespace kg::chart
