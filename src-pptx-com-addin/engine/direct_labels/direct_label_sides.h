// Where the direct series labels sit and the small rules around them.
//
//   directLabels.side   orientation    side     placement
//   "left"              vertical       left     left      (column before the first category)
//   other / none        vertical       right    right     (column after the last category)
//   "left"              horizontal     left     top       (row above the plot)
//   other / none        horizontal     right    bottom    (row below the plot)
//
// Direct labels exist only when `DirectLabelOptions::shown`.
#pragma once

#include <cstddef>
#include <optional>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"
#include "src-pptx-com-addin/engine/model/direct_label_options.h"

namespace kg::chart {

struct ChartContext;

Side direct_labels_side(const DirectLabelOptions& options);
Side direct_labels_placement(const DirectLabelOptions& options);
bool is_horizontal_placement(Side placement);  // top or bottom

// A value axis is drawn on a side: `axes.<side>` is shown.
bool value_axis_drawn_on(const ChartAxes& axes, Side side);

// The labels are shown on the left or the right and no value axis is drawn on
// that side: they sit at the plot's edge and take room from the plot.
bool direct_labels_without_axis(const ChartContext& chart);

// Between a series end (or axis) and its label: 6 px at font size 11 scaled
// to the shared style's size to the nearest half pixel, at least 1; 6 when
// that size is not above 0.
double direct_label_gap(const ChartContext& chart);

// Between two spread labels: "directLabelToPlot" for the horizontal
// placements, "directLabelGap" otherwise, scaled to the shared style's size.
double direct_label_spacing(const ChartContext& chart, Side placement);

struct CanvasPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

// The anchor point of a label box on its placement: right the middle of the
// left edge, top and bottom the centre, left the middle of the right edge.
CanvasPoint box_anchor_for_side(Side side, const Rect& box);

// The user's offset (dx, dy) from `directLabels.overrides.<series>.manualPlacement`
// (a missing or non-numeric member reads 0); none when both are 0 or there
// is no such object.
std::optional<CanvasPoint> direct_label_manual_offset(const DirectLabelOptions& options, std::size_t series);

}  // namespace kg::chart
