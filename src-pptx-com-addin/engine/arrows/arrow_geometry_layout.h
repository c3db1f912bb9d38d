// The arrow anchor map of a laid-out chart, with the chart's detail texts
// (total labels, data labels, axis labels that show something) as the
// obstacles arrow labels avoid. Difference and CAGR arrows are placed on it
// only when the arrow geometry switch is on.
#pragma once

#include <optional>

#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchor_map.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {

// The value's canvas pixel on the layout's value axis: plot top + height -
// offset in vertical charts, plot left + offset in horizontal ones. Values
// that map to no finite pixel stay within a million pixels of the canvas.
double arrow_value_pixel(const ChartLayout& layout, double value);

// None when the arrow geometry switch is off or the map cannot be built;
// the map's lane flag is the arrow-lanes switch.
std::optional<ArrowAnchorMap> arrow_geometry_layout(const AnnotationContext& context,
                                                    const FeatureSwitches& switches);

}  // namespace kg::chart
