/*
 * Gathers the pixel positions of the axis lines, ys for lines running across the plot and xs for
 * those running down it, and has the gridlines lying on them removed from the list.
 */
#include "src-pptx-com-addin/engine/details/details_final_pass.h"

#include <algorithm>
#include <array>

#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/gridlines/axis_edges.h"

namespace kg::chart {

std::vector<DrawElement> details_final_pass(const DetailsBuild& build, std::vector<DrawElement> elements) {
    const Rect& plot = build.plot;
    const double top = plot.y, bottom = plot.y + plot.height;
    const double left = plot.x, right = plot.x + plot.width;
    const ChartAxes& axes = build.model().axes;
    const std::array<AxisEdge, 2> across{AxisEdge{Side::Bottom, bottom}, AxisEdge{Side::Top, top}};
    const std::array<AxisEdge, 2> along{AxisEdge{Side::Left, left}, AxisEdge{Side::Right, right}};
    std::vector<double> ys = enabled_axis_edges(axes, across);
    std::vector<double> xs = enabled_axis_edges(axes, along);

    if (axes.sides[Side::Bottom].shown()) {
        double y = bottom;
        // On a scale from -50 to 100 the line sits at zero inside the plot; from 20 to 100 zero
        // lies below it and the clamp returns the bottom edge. The inner max keeps the clamp's
        // bounds in order, which std::clamp requires, should the plot's height be negative.
        if (!build.horizontal && build.scale_usable()) y = std::clamp(build.value_px(0), top, std::max(top, bottom));
        ys.push_back(y);
    }
    if (axes.sides[Side::Left].shown()) {
        double x = left;
        if (build.horizontal) x = std::clamp(build.value_px(0), left, std::max(left, right));
        xs.push_back(x);
    }
    return remove_gridlines_on_axes(std::move(elements), ys, xs, keeps_gridlines_on_side_axes(build.model()));
}

}  // namespace kg::chart
