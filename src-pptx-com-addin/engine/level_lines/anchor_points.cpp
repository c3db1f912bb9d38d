/*
 * Resolves annotation anchors to a pixel position along the category axis, a pixel on the value
 * axis and the value itself, and supplies the values and label offsets of annotation endpoints.
 * resolve_anchor_point branches on level line, line series, bar segment or column total; an anchor
 * that cannot be resolved yields an empty AnchorPoint. Endpoints are either a series row or a
 * column total, and waterfall and share stacks get their own total.
 */
#include "src-pptx-com-addin/engine/level_lines/anchor_points.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/category/line_points.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_entries.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_placement.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// NaN marks a column without a span. Just the starts are checked, so span_widths must be at least
// as long.
double span_middle(const AnnotationContext& context, std::uint64_t column) {
    if (column >= context.span_starts.size()) return std::nan("");
    return context.span_starts[column] + context.span_widths[column] / 2;
}

AnchorPoint level_line_anchor_point(const AnnotationContext& context, const AnnotationAnchor& anchor) {
    const ChartLayout& layout = *context.layout;
    if (!anchor.line_id) return {};
    const LevelLineOptions* line = layout.context.model.annotations.level_line(*anchor.line_id);
    if (!line || !line->visible) return {};
    const VerticalLinePositions positions = chart_vertical_line_positions(context);
    if (positions.empty()) return {};
    // Safe from unsigned wraparound because an empty list has already returned.
    const std::uint64_t last = positions.size() - 1;
    // A missing index means the last position and a larger one is pulled back to it: with 5
    // positions, index 9 gives 4.
    const std::uint64_t index = std::min(lenient_anchor_index(anchor.position_index).value_or(last), last);
    const double level = clamped_level_line_value(*line, layout.value_scale.min, layout.value_scale.max);
    // The pixel comes from the level adjusted to the axis range, while the reported value stays
    // the line's own.
    return {true, positions[index], level_value_pixel(layout, level), line->value};
}

// A series drawn as a line: its pixel point at the column.
AnchorPoint line_series_anchor_point(const AnnotationContext& context, std::uint64_t column, std::uint64_t series) {
    const ChartLayout& layout = *context.layout;
    const bool horizontal = layout.context.model.horizontal;
    for (const LineSeriesPoints& line : line_series_points(layout.context, layout.value_scale, layout.secondary_axis(), layout.plot_frame())) {
        if (line.series != series) continue;
        for (const LinePoint& p : line.points)
            if (p.category == column)
                return {true, horizontal ? p.y : p.x, horizontal ? p.x : p.y, p.value};
    }
    return {};
}

}  // namespace

AnchorPoint resolve_anchor_point(const AnnotationContext& context, const AnnotationAnchor& anchor) {
    if (anchor.on_level_line) return level_line_anchor_point(context, anchor);
    const ChartContext& chart = context.chart();
    const ChartModel& model = chart.model;
    if (!anchor.column_index) return {};
    const std::uint64_t column = *lenient_anchor_index(anchor.column_index);
    if (column >= model.category_count()) return {};

    double value = 0;
    double along = 0;
    if (const auto series = lenient_anchor_index(anchor.series_index)) {
        // Line series leave here, before the bar lookup, because their points may lie on the
        // secondary axis, which the bar path below does not pass on.
        if (model.line_series && *series < model.line_series->is_line.size() && model.line_series->is_line[*series])
            return line_series_anchor_point(context, column, *series);
        const SegmentValue cell = series_segment_value(chart, column, *series);
        if (!cell.found) return {};
        // Clustered bars stand side by side, so the anchor uses the bar's own value and position.
        // In other modes the segments share the column, so it takes the segment's top and the
        // middle of the span.
        if (model.stacking_mode == StackingMode::Clustered) {
            value = cell.value;
            along = category_anchor_position(context, column, *series);
        } else {
            value = cell.top;
            along = span_middle(context, column);
        }
    } else {
        value = anchor_category_total(chart, column);
        along = span_middle(context, column);
    }
    return {true, along, level_value_pixel(*context.layout, value), value};
}

double endpoint_value(const AnnotationContext& context, std::uint64_t column, const Endpoint& endpoint) {
    const ChartModel& model = context.chart().model;
    if (const auto* row = std::get_if<SeriesRowEndpoint>(&endpoint)) return model.value_at(row->row, column);
    // A column beyond the waterfall's list counts as 0 instead of reading past its end.
    if (context.waterfall_columns)
        return column < context.waterfall_columns->size() ? (*context.waterfall_columns)[column].end_total : 0;
    return stacked_column_total(context, column);
}

// A column total uses the share stack's top when there is one, so the level can differ from what
// endpoint_value reports. Series rows and columns without such a top get the same number from
// both.
double endpoint_level(const AnnotationContext& context, std::uint64_t column, const Endpoint& endpoint) {
    if (std::holds_alternative<ColumnTotalEndpoint>(endpoint))
        if (const std::optional<double> top = share_stack_top(context.chart(), column)) return *top;
    return endpoint_value(context, column, endpoint);
}

double endpoint_label_offset(const AnnotationContext& context, double value, std::uint64_t column,
                             const Endpoint& endpoint) {
    if (!context.extents) return 0;
    const bool horizontal = context.chart().model.horizontal;
    // In a vertical waterfall a negative value still counts as above. Elsewhere -3 is below, and 0
    // is above.
    const bool below = value < 0 && (!context.waterfall_columns || horizontal);
    if (const auto* row = std::get_if<SeriesRowEndpoint>(&endpoint))
        return context.extents->value_label_extent(column, row->row, below);
    if (horizontal) {
        // Horizontal totals are signed along x: an extent of 20 gives -20 for a value of 5 and 20
        // for a value of -5. Series rows have returned already, with their extent unchanged.
        const double extent = context.extents->total_label_extent(column, below);
        return below ? extent : -extent;
    }
    return context.extents->total_label_reserve(column, below);
}

}  // namespace kg::chart
