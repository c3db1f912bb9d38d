// The last step of the details (pie and donut charts never make axis
// elements: they skip the axis steps): every chart loses the gridlines an
// axis line covers: the enabled bottom/top/left/right axis lines and the shown category axis line (the plot edge, or the zero line
// kept inside the plot: on vertical charts for the bottom axis, on
// horizontal ones for the left axis).
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart {

struct DetailsBuild;

std::vector<DrawElement> details_final_pass(const DetailsBuild& build, std::vector<DrawElement> elements);

}  // namespace kg::chart
