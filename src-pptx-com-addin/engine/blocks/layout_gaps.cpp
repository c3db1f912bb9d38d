#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

using T = SpacingToken;

constexpr std::array<SpacingRow, 21> kSpacingTable{{
    {T::GuideGap, "guideGap", 16, 11},
    {T::AxisLabel, "axisLabel", 8, 12},
    {T::CanvasEdge, "canvasEdge", 4, 12},
    {T::TitleAbove, "titleAbove", 3, 11},
    {T::TitleBelow, "titleBelow", 2, 11},
    {T::TickToLabel, "tickToLabel", 2, 12},
    {T::LegendToPlot, "legendToPlot", 8, 11},
    {T::SubtitleAbove, "subtitleAbove", 3, 11},
    {T::SubtitleBelow, "subtitleBelow", 6, 11},
    {T::LegendItemGap, "legendItemGap", 9.5, 11},
    {T::FootnoteAbove, "footnoteAbove", 2, 6},
    {T::FootnoteBelow, "footnoteBelow", 5, 6},
    {T::AxisTitleOuter, "axisTitleOuter", 5, 11},
    {T::AxisTitleInner, "axisTitleInner", 2, 11},
    {T::LegendTopAbove, "legendTopAbove", 2, 11},
    {T::DirectLabelGap, "directLabelGap", 2, 11},
    {T::LegendIconToText, "legendIconToText", 4.5, 11},
    {T::DirectLabelToPlot, "directLabelToPlot", 6, 11},
    {T::RotatedLabelBuffer, "rotatedLabelBuffer", 3, 12},
    {T::TopEdgeWithoutTitle, "topEdgeWithoutTitle", 8, 12},
    {T::BottomAxisLabelTrim, "bottomAxisLabelTrim", 4, 12},
}};

const SpacingRow& row_of(SpacingToken token) { return kSpacingTable[static_cast<std::size_t>(token)]; }

// A number above 0, else none.
std::optional<double> positive(std::optional<double> n) { return n && *n > 0 ? n : std::nullopt; }

// The tick marks' length plus the tick-to-label gap; 0 without tick marks.
double tick_extent(const AxisLabelOptions& labels, const TickMarkOptions* tick_marks) {
    if (!tick_marks) return 0;
    const double length = tick_mark_length(tick_marks);
    return length + std::max(1.5, spacing_for_key(SpacingToken::TickToLabel, labels.font_size));
}

}  // namespace

double tick_mark_length(const TickMarkOptions* tick_marks) {
    return tick_marks ? positive(tick_marks->length).value_or(6.0) : 0.0;
}

std::span<const SpacingRow> spacing_table() { return kSpacingTable; }

Result<SpacingToken> spacing_token_from_name(std::string_view name) {
    for (const SpacingRow& row : kSpacingTable)
        if (row.name == name) return row.token;
    return Error{"unknown_spacing_token", "unknown spacing token " + std::string(name)};
}

std::string_view spacing_token_name(SpacingToken token) { return row_of(token).name; }

double half_pixel_scale(double gap, double reference, double size) {
    return std::max(1.0, std::floor(2 * size * gap / reference + 0.5) / 2);
}

double spacing_for_key(SpacingToken token, std::optional<double> font_size) {
    const SpacingRow& row = row_of(token);
    if (!font_size || !(*font_size > 0)) return row.gap;
    return half_pixel_scale(row.gap, row.reference_size, *font_size);
}

std::optional<double> em_spacing(std::optional<double> em, double font_size) {
    if (!em || !std::isfinite(*em) || *em < 0) return std::nullopt;
    return std::min(*em, 6.0) * font_size * 4 / 3;
}

double axis_label_gap(const AxisLabelOptions& labels) {
    const double gap = labels.distance_from_axis.value_or(8.0);
    if (!(gap > 0)) return 0;
    if (const std::optional<double> size = positive(labels.font_size)) return half_pixel_scale(gap, 12, *size);
    return gap;
}

double axis_label_offset(const AxisLabelOptions& labels, const TickMarkOptions* tick_marks) {
    return std::max(axis_label_gap(labels), tick_extent(labels, tick_marks));
}

double bottom_axis_label_offset(const AxisOptions& axis) {
    const AxisLabelOptions& labels = axis.labels;
    const double trim = spacing_for_key(SpacingToken::BottomAxisLabelTrim, labels.font_size);
    const double gap = axis_label_gap(labels);
    return std::max(std::max(trim / 2, gap - trim), tick_extent(labels, axis.visible_tick_marks()));
}

double legend_spacing(const ChartContext& context, SpacingSide gap) {
    const LegendOptions& legend = context.model.legend;
    const std::optional<double> size = legend.font_size;
    const std::optional<double>& em = gap == SpacingSide::Inner ? legend.spacing_inner : legend.spacing_edge;
    if (em) return size.value_or(12.0) * *em * 4 / 3;
    if (gap == SpacingSide::Inner) return spacing_for_key(SpacingToken::LegendToPlot, size);
    if (legend.shown_position().starts_with("top")) return spacing_for_key(SpacingToken::LegendTopAbove, size);
    return 0;
}

std::pair<double, double> legend_spacing_above(const ChartContext& context) {
    const std::optional<double> size = context.model.legend.font_size;
    return {spacing_for_key(SpacingToken::LegendTopAbove, size), spacing_for_key(SpacingToken::LegendToPlot, size)};
}

std::pair<double, double> size_key_spacing(const ChartContext& context, Side side) {
    if (side == Side::Top) return legend_spacing_above(context);
    const SizeKeyOptions& key = context.model.size_key;
    const std::optional<double> given = key.font_size;
    const double size = given.value_or(12.0);
    const double edge = em_spacing(key.spacing_edge, size).value_or(0.0);
    const double inner = em_spacing(key.spacing_inner, size)
                             .value_or(spacing_for_key(SpacingToken::LegendToPlot, given));
    return {edge, inner};
}

}  // namespace kg::chart
