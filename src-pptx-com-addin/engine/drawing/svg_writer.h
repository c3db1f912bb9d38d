// An SVG picture of a drawing, for people to look at. One user unit is one
// point; the canvas gets a white background. Elements are painted in list
// order; invisible ones and the kinds that are no shape (PlotArea, Block and
// the unused value 4) are left out.
#pragma once

#include <string>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart {

std::string drawing_to_svg(const ChartDrawing& drawing);

}  // namespace kg::chart
