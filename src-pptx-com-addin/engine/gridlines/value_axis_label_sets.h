// Which value axes of a laid-out chart carry labels, at which ticks, in which
// number format, and where a value lands in pixels. Which scale each side
// labels follows the axis ids (left_value_axis_scale, right_value_axis_scale):
//
//   axes.left.id                              left labels
//   "secondaryRange" + secondary axis         secondary set
//   "domain"                                  none (the category axis)
//   anything else, or missing                 primary set
//
//   axes.right.id                             right labels
//   "secondaryRange" / "primaryRange"         secondary / primary set
//   anything else, or missing                 none
//
// A secondary scale too narrow to label (no positive step, or an end not
// above its start) gives no set: no labels, and no axis line on the right.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/geometry/side.h"

namespace kg::chart {

struct ChartContext;

// The parts of a laid-out cartesian chart that the label sets read.
struct ValueAxisFrame {
    const ChartContext* context = nullptr;
    AxisScale scale;  // the primary value axis
    Rect plot;
    // The secondary value axis: the laid-out chart's settled one
    // (`ChartLayout::secondary_axis`); null without one.
    const AxisScale* secondary = nullptr;
};

struct ValueAxisLabelSet {
    std::vector<TickPixel> ticks;  // ascending values
    Json number_format;            // already adjusted to the tick step
    Side side = Side::Left;        // top, left or right
    double step = 0;               // the scale's tick step
};

// The left set first, then the right set.
std::vector<ValueAxisLabelSet> value_axes_layout(const ValueAxisFrame& frame);

// Ticks start + i x step over the primary scale (none in breaks), with
// `axes.<left|right>.labels.numberFormat` adjusted to the step. A step of 0 or
// an empty range gives no ticks but still a set.
ValueAxisLabelSet primary_axis_label_set(const ValueAxisFrame& frame, Side side);

// The same over the secondary scale; none without a secondary axis or with a
// scale secondary_scale_labelled (axis/secondary_axis) refuses.
std::optional<ValueAxisLabelSet> secondary_axis_label_set(const ValueAxisFrame& frame, Side side);

// The secondary set on the top axis of a horizontal chart; none
// unless the secondary axis is `axes.top`, visible and not disabled.
std::optional<ValueAxisLabelSet> top_secondary_axis_label_set(const ValueAxisFrame& frame);

// {"ticks": [{"value", "pixel"}...], "numberFormat", "side"}; the side as the
// drawing numbers it (0 top, 2 left, 3 right).
Json value_axis_label_set_json(const ValueAxisLabelSet& set);

}  // namespace kg::chart
