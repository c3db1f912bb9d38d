// An SVG picture of a drawing, for people to look at. One user unit is one
// point; the canvas gets a white background. Elements are painted in list
// order; invisible ones and the kinds that are no shape (PlotArea, Block and
// the unused value 4) are left out.
#pragma once

#include <optional>
#include <string>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart {

// The part of the drawing's plane a picture shows, in its units: the
// canvas by default, more of the plane to show what lies outside it (a
// legend placed beside the chart on a slide); the picture is that size.
struct SvgView {
    double x = 0, y = 0, width = 0, height = 0;
};

std::string drawing_to_svg(const ChartDrawing& drawing, const std::optional<SvgView>& view = std::nullopt);

}  // namespace kg::chart
