// Places the title, subtitle, footnote and legend around the settled plot as
// rectangles of their recorded (or measured) box size. A block without a box
// gets no rectangle.
//
//   title, subtitle   x = bound padding - x inset; y = its top-band span start - inset / 2
//   footnote          y = canvas height - end of the "footnote" span - inset / 2
//   legend            docked: from the docking's row; otherwise by legend.position:
//                     "left*"/"right*"     beside the plot, aligned "*Top"/"*Center"/bottom
//                     "top*"/"bottom*"     above/below, "*Left"/"*Center"/right, kept inside
//                     "free"               at legend.x, legend.y fractions of the plot
#pragma once

#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

// "title", "subtitle", "footnote", "legend" -> rectangle (canvas pixels).
BlockRects layout_titles_and_legend(const BandState& state, const PlotEdges& edges);

}  // namespace kg::chart
