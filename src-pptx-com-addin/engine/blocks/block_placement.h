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

#include <map>
#include <string>

#include "engine/bands/plot_edge_bands.h"

namespace kg::engine {

struct BlockRect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const BlockRect&, const BlockRect&) = default;
};

using BlockRects = std::map<std::string, BlockRect>;

// "title", "subtitle", "footnote", "legend" -> rectangle (canvas pixels).
BlockRects layout_titles_and_legend(const BandState& state, const PlotEdges& edges);

Json block_rects_json(const BlockRects& rects);

}  // namespace kg::engine
