// The gaps of the cartesian layout in pixels. Each named gap has a size at a
// reference font size and grows with the font size of the text beside it,
// rounded to the nearest half pixel and never below 1:
//
//   scaled(gap, reference, size) = max(1, floor(2 x size x gap / reference + 0.5) / 2)
//
//   token                  gap  ref    token                  gap  ref
//   "guideGap"              16   11    "footnoteBelow"          5    6
//   "axisLabel"              8   12    "axisTitleOuter"         5   11
//   "canvasEdge"             4   12    "axisTitleInner"         2   11
//   "titleAbove"             3   11    "legendTopAbove"         2   11
//   "titleBelow"             2   11    "directLabelGap"         2   11
//   "tickToLabel"            2   12    "legendIconToText"     4.5   11
//   "legendToPlot"           8   11    "directLabelToPlot"      6   11
//   "subtitleAbove"          3   11    "rotatedLabelBuffer"     3   12
//   "subtitleBelow"          6   11    "topEdgeWithoutTitle"    8   12
//   "legendItemGap"        9.5   11    "bottomAxisLabelTrim"    4   12
//   "footnoteAbove"          2    6
//
// Spacing written in the document (`spacing.edge` / `spacing.inner` of
// titles, axis titles, legend and size key) is in em of the text's font size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"

namespace kg::chart {

struct ChartContext;

enum class SpacingToken : std::uint8_t {
    GuideGap, AxisLabel, CanvasEdge, TitleAbove, TitleBelow, TickToLabel, LegendToPlot,
    SubtitleAbove, SubtitleBelow, LegendItemGap, FootnoteAbove, FootnoteBelow, AxisTitleOuter,
    AxisTitleInner, LegendTopAbove, DirectLabelGap, LegendIconToText, DirectLabelToPlot,
    RotatedLabelBuffer, TopEdgeWithoutTitle, BottomAxisLabelTrim,
};

struct SpacingRow {
    SpacingToken token;
    std::string_view name;
    double gap = 0;             // pixels at the reference size
    double reference_size = 0;  // points
};

// The 21 rows, in token order.
std::span<const SpacingRow> spacing_table();

// The token of a name; "unknown spacing token <name>" for any other text.
Result<SpacingToken> spacing_token_from_name(std::string_view name);
std::string_view spacing_token_name(SpacingToken token);

// max(1, floor(2 x size x gap / reference + 0.5) / 2).
double half_pixel_scale(double gap, double reference, double size);

// The token's gap scaled to the font size; the table gap itself without a
// size or with one not above 0.
double spacing_for_key(SpacingToken token, std::optional<double> font_size);

// A document spacing in em: min(value, 6) x font size x 4/3 when the value is
// a finite number not below 0; none otherwise (the caller's default applies).
std::optional<double> em_spacing(std::optional<double> value, double font_size);

// Distance from an axis line to its labels: the larger of the label gap
// (`labels.distanceFromAxis`, default 8, 0 when not above 0, scaled by
// `labels.fontSize` / 12) and the tick extent (tick length, default 6, plus
// the tick-to-label gap; 0 without tick marks, see
// AxisOptions::visible_tick_marks).
double axis_label_offset(const AxisLabelOptions& labels, const TickMarkOptions* tick_marks);

// The tick marks' length (`length`, default 6; 0 without tick marks): the
// room beside an axis line whose labels are left out.
double tick_mark_length(const TickMarkOptions* tick_marks);

// The label gap alone (step one of axis_label_offset).
double axis_label_gap(const AxisLabelOptions& labels);

// Distance from the bottom axis line to its labels:
// max(max(trim / 2, gap - trim), tick extent), trim = 4 scaled at 12.
double bottom_axis_label_offset(const AxisOptions& axis);

// The legend's gap toward the canvas edge (`legend.spacing.edge`) or toward
// the plot (`legend.spacing.inner`); the spacing is in em and not capped.
enum class SpacingSide : std::uint8_t { Edge, Inner };
double legend_spacing(const ChartContext& context, SpacingSide gap);

// ("legendTopAbove" gap, legend gap) for `legend.text.fontSize`: 2 and 8 at
// 11 pt, scaled in half pixels; 2 and 8 without a positive size. The gaps of
// a size key docked on the top side.
std::pair<double, double> legend_spacing_above(const ChartContext& context);

// The size key's (edge gap, inner gap) on a side; at the top
// `legend_spacing_above`.
std::pair<double, double> size_key_spacing(const ChartContext& context, Side side);

}  // namespace kg::chart
