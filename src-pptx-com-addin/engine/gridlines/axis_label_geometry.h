// Geometry of axis label blocks: where the bottom labels go, the baseline of
// a label block above an axis, and a rotated bottom-axis label.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis_labels/shown_names.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartContext;

// How far a scatter chart's bottom value labels reach below the plot when
// they hang under it: the gap the bottom band keeps between the axis and
// its labels (bottom_axis_label_offset), then one line of
// floor(1.1 x px + 0.5) with px = max(fontSize, 1) x 4/3 (16 without a
// size), the labels' font.
struct HangingLabelRun {
    double gap = 0;
    double line_height = 0;
    double px = 16;
    double depth() const { return gap + line_height; }
};
HangingLabelRun scatter_bottom_label_run(const AxisOptions& axis);

// Where a value label beside an upright axis stands about its tick, in
// pixels: its box starts (0.35 - ascent ratio) x px from the tick, which puts
// its baseline 0.35 x px below the tick, and is `height` tall (the text's
// recorded height, else its line height). The lowest label of an axis so
// hangs below the plot foot by `bottom()`.
struct BesideLabelRun {
    double top = 0;  // from the tick; negative: above it
    double height = 0;
    double bottom() const { return top + height; }
};
BesideLabelRun beside_value_label_run(double px, std::string_view family, double height);

// Value labels of one axis that would stand on each other: the step is
// widened where the plot is too short for its ticks' labels, but the widest
// step still draws two ends, and a 100 % axis always runs 0 to 100, so on a
// plot shorter than two labels (narrower, on its side) the ends meet. The
// end farther from 0 stays shown (the top one of two as far: it tells the
// scale, the axis line shows 0), then, walking towards the other end, each
// label that stands clear of the last one kept along the axis (x when
// `along_x`, else y) by at least `gap` (points); the others go out unshown.
// `labels` holds one axis' elements in tick order (ascending values),
// `values` their ticks' values. An end cut short with "..." (`cut`, one flag
// per label; empty: none) tells no scale: where the end farther from 0 is
// cut and the other end is whole, the whole one stays instead.
void hide_meeting_value_labels(std::span<DrawElement> labels, std::span<const double> values, bool along_x,
                               double gap = 0, const std::vector<bool>& cut = {});

// `first` when the labels' `position` is exactly "chart-top", else `second`.
double pick_by_label_position(const AxisLabelOptions& options, double first, double second);

struct LabelBaseline {
    double y = 0;       // the first line's baseline
    double ascent = 0;  // pixels
};

// A block of n lines (0 counts as 1) of labels `options` at pixel size s
// standing above the coordinate a, lifted by b more:
//   y = a - axis_label_offset - (n - 1) x lineHeight x s - b - ascent - 0.15 x s
// lineHeight is the options' number other than 0, else 1.2; the ascent is
// 0.969 x s for "inter" (any case), else 0.905 x s.
LabelBaseline label_block_baseline(const AxisLabelOptions& options, double a, std::size_t n, double b, double s,
                                   std::string_view family);

// A bottom-axis label right-aligned at the anchor and rotated by `angle`
// degrees about it, hanging d + s x (0.71 - ascent ratio) below the anchor.
// The element's box is the bounding box of the rotated text (points); its
// text block carries the angle and the unrotated size.
DrawElement rotated_bottom_axis_label(const text::TextMetrics& metrics, const Json& options, std::size_t index,
                                      std::string_view text, std::pair<double, double> anchor, double d,
                                      double angle, double s, std::string_view family);

}  // namespace kg::chart
