// Value axes as the overlay offers them: the side of the primary value
// axis, the axis sides a chart uses, clickable axis-line targets on the
// plot area's edge for sides the drawing draws no line on, and which value
// axis the series of a selection lie on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

// The side whose `axes.<side>.id` is "primaryRange": the default side
// ("bottom" for a horizontal chart, else "left") when it is, else the
// first of left, bottom, top, right that is, else the default side.
std::string axis_side_info(const Json& document);

// The primary side, then the first of right, left, top, bottom whose id is
// "secondaryRange", then "bottom" for scatter and bubble charts; runs of
// the same side given once.
std::vector<std::string> axis_line_sides(const Json& document);

// A copy of the elements followed by an "axisLine-<side>" target (kind 18,
// a box of no width or height on the plot area's edge, moved by the
// offset) for each side the given elements have no such line for. The
// elements unchanged when the drawing has no plot area.
std::vector<OverlayElement> add_axis_line_targets(const std::vector<OverlayElement>& elements,
                                                  const chart::ChartDrawing& drawing, double offset_x,
                                                  double offset_y, const std::vector<std::string>& sides);

// 0 when every entry of the selection lies on the primary value axis, 1
// when all lie on the secondary one (a byte per series, 1 for the
// secondary axis), 2 when they are mixed or one is no series element
// (labels, legend parts, annotations, axes), missing, or the list empty.
std::uint8_t selection_axis_binding(const ElementSelection& selection, const std::vector<OverlayElement>& elements,
                                    const std::vector<std::uint8_t>& series_axis);

}  // namespace kg::addin::overlay
