// The secondary value axis of combo and line charts (the axis object whose
// `id` is "secondaryRange", when some line series is bound to it): its range
// and tick step, without breaks, and the width of a value
// axis' widest label that the plot edge bands reserve.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"

namespace kg::chart {

struct ChartModel;
struct ChartContext;
namespace text {
struct TextMetrics;
}

// Lengths that replace the chart's own when the secondary step is computed:
// the axis length and the height one label needs, in pixels.
struct ScaleOverride {
    double axis_length = 0;
    double label_height = 0;
};

// The secondary axis' data range (secondary_data_range, (0, 0) without a
// line-series block) and which of its custom bounds hold: a bound is set
// when it is a finite number the data stay on the inside of, and two bounds
// that cross drop each other.
struct SecondaryBounds {
    double data_min = 0;
    double data_max = 0;
    bool min_set = false;
    bool max_set = false;
};
SecondaryBounds secondary_axis_bounds(const ChartModel& model);

// The secondary scale; none when the chart has no secondary value axis.
// Without an override the chart takes the settled step, when the layout has
// one (see cache_secondary_tick_step).
std::optional<AxisScale> compute_secondary_axis_scale(const ChartModel& model,
                                                      std::optional<ScaleOverride> override,
                                                      std::optional<double> settled_step);

// The scale of a model not laid out (no settled step).
std::optional<AxisScale> secondary_axis_scale(const ChartModel& model);
// The scale of a chart being or having been laid out: with the step its
// layout settled (axis toolbar, level lines).
std::optional<AxisScale> secondary_axis_scale(const ChartContext& context);

// Whether a secondary scale is labelled at all: given, with a positive step
// and an end above its start (a scale over values that are all 0 is not).
// The label sets, the edge bands and the margins ask it, so that room is
// kept only for the secondary labels the drawing puts beside the plot.
bool secondary_scale_labelled(const AxisScale* scale);

// On charts with a secondary axis: replaces the settled step by the step of
// the scale computed for the given lengths (none when there is no such
// scale). The plot edge computation calls it with the length its pass leaves
// the value axes, so that the later steps use the same secondary step: the
// secondary labels stand beside the plot, upright or on its side, and a step
// chosen for the whole canvas would crowd them on a plot much shorter.
// Charts without a secondary axis leave it as it is.
void cache_secondary_tick_step(const ChartModel& model, double axis_length, double label_height,
                               std::optional<double>& settled_step);

// Width of a text in pixels at a pixel size in a font family.
using MeasureWidth = std::function<double(std::string_view text, double size_px,
                                          std::string_view family)>;

// The widest a value axis label or a total may be drawn: a fifth of the
// canvas width, the width at which long category labels beside a plot wrap.
// A longer label (a value near 1e100 written out digit by digit) is cut to
// this width with "...", and the room kept for it is no wider, so the plot
// keeps its share of the canvas whatever the numbers. Labels beside an
// upright plot have a width of their own (side_value_label_max_width).
double value_label_max_width(const ChartModel& model);

// The widest a value label beside an upright plot (left or right of it) may
// be drawn, and the most room kept for it there: half the canvas width,
// shared by the sides that draw such labels (a quarter each when both do).
// A label beside a plot that cannot wrap is cut at half the canvas width, as
// category names are when they are cut rather than wrapped; a value label
// never wraps, so the fifth at which names wrap would cut plain labels of
// small charts ("-400,0 Mio" at 12 pt on a 300 px canvas) that have room.
double side_value_label_max_width(const ChartModel& model);

// The width in pixels of the widest of the axis' labels that are drawn: its
// two ends and every tick between them (when the step is known), less those
// the drawing leaves out (ticks in or at the ends of a break, labels hidden
// by their `overrides.byValue` entry). The secondary axis ("secondaryRange",
// when `secondary` is given: the scale the layout settled) measures its own
// max and min with its step; any other axis the primary scale (its range and
// breaks) with its `labels.numberFormat`, at the decimals of its step, the
// tick step its labels are drawn with (0 when not known yet: the primary
// axis' `customTickInterval`), so that the room kept beside the plot holds
// the labels as they are drawn.
double value_axis_label_extent(const ChartContext& context, const AxisOptions& axis, const AxisScale& primary,
                               const std::optional<AxisScale>& secondary, const MeasureWidth& measure);

// The width in pixels of the axis' label at the top of an upright plot, its
// largest value, as value_axis_label_extent measures it (the scale and
// format, no wider than the room kept beside the plot); 0 when the drawing
// leaves that label out. It is the one label of the axis that reaches above
// the plot, beside a title block over it.
double value_axis_top_label_width(const ChartContext& context, const AxisOptions& axis, const AxisScale& primary,
                                  const std::optional<AxisScale>& secondary, const MeasureWidth& measure);

}  // namespace kg::chart
