// CAGR arrows (`annotations.cagrs`) drawn on a laid-out chart: an arrow from
// the end of one column to the end of another, labelled with the compound
// growth rate between their values over the category steps between them.
//
// The ends clear the labels at the column ends, the arrow is kept no steeper
// than 30 degrees by raising its lower end (outward along the value axis),
// both ends clear the columns in between, and `startYOffset` / `endYOffset`
// move the ends along the value axis. Elements: "line", "head", "pill",
// "text-<part>"; handles: two arrow ends, two CAGR ends, both ends.
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/annotations/annotation_shape.h"
#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_records.h"

namespace kg::chart {

// The steepest allowed slope, tan 30 degrees.
inline constexpr double kCagrSlopeLimit = 0.5773502691896257;

// The two value-axis pixels (start e, end f) with the arrow no steeper than
// 30 degrees over the category distance |h|: the lower end (larger y on a
// vertical chart, smaller x on a horizontal one) is raised.
std::pair<double, double> limit_cagr_slope(double e, double f, double h, bool horizontal);

// One shape per drawn entry of `annotations.cagrs`, in key order. The label
// stands at the middle of the arrow; entries whose ends are not finite
// pixels are skipped.
// With `placement` (the arrow geometry switch on) the arrow geometry places
// each arrow and its label instead; an entry it has no record or no place
// for is not drawn.
std::vector<annotations::AnnotationShape> layout_cagr_arrows(const AnnotationContext& context,
                                                             const ArrowPlacement* placement = nullptr);

}  // namespace kg::chart
