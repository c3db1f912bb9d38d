// Painting order of a drawing and the builder of straight line elements.
//
// Layers, back to front:
//   0  the frame
//   1  gridlines, shaded regions
//   2  bars, series lines and areas, waterfall connectors, anything not named
//   3  axis lines, tick marks, axis labels, break marks on the axis line
//   4  point markers
//   5  data and total labels, their backgrounds and leadlines
//   6  axis titles
//   7  other annotations (level lines, arrows)
//   8  legend items and blocks
//   9  titles, subtitles, footnotes, free text boxes
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart {

// The element's layer (0-9) by its id and kind. Looks at the id's first
// bytes only.
std::uint8_t draw_layer(const DrawElement& element);

// Stable sort by draw_layer: elements of one layer keep their order. The
// `front` elements come before the listed ones in that order (the drawing's
// first elements, made after its long list).
void sort_by_draw_layer(std::vector<DrawElement>& elements, std::vector<DrawElement> front = {});

// Drops every element whose id begins with "axisLabel-", "axisLine-",
// "tickMark-" or "gridline-"; the others keep their order. A pie or donut
// has no axes, whatever the document's axis settings say.
void remove_axis_elements(std::vector<DrawElement>& elements);

// A straight stroked line (kind Other) from (x1, y1) to (x2, y2), given in
// pixels and stored in points with a signed width and height. The stroke is
// the colour's palette match (absent when unusable); the stroke width is
// `width_px` x 0.75.
DrawElement make_line_element(std::string id, double x1, double y1, double x2, double y2,
                              std::string_view color, double width_px);

}  // namespace kg::chart
