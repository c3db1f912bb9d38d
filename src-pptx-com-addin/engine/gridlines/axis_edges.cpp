/*
 * Drops the gridlines that an axis line would cover. enabled_axis_edges gives the pixel
 * coordinates of the axis lines that are switched on, and remove_gridlines_on_axes tests each
 * gridline against such coordinates. keeps_gridlines_on_side_axes answers from the model the
 * question behind its last flag.
 */
#include "src-pptx-com-addin/engine/gridlines/axis_edges.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {

namespace {

// Half a pixel either way counts as lying on the line.
constexpr double kOnAxisTolerance = 0.5;

bool near_any(double pixel, std::span<const double> lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [pixel](double line) { return std::fabs(pixel - line) <= kOnAxisTolerance; });
}

bool covered_by_axis_line(const DrawElement& e, std::span<const double> bottom_top_ys,
                          std::span<const double> left_right_xs, bool keep_on_side_axes) {
    // Elements of other kinds, and gridlines without a side, are never dropped.
    if (e.kind != ElementKind::Gridline || !e.side) return false;
    switch (*e.side) {
        case Side::Left:
        case Side::Right:
            // Elements are placed in points, axis lines in pixels: y = 75 becomes 100, which a
            // line at 100.5 still covers and one at 100.6 does not.
            return near_any(e.y / 0.75, bottom_top_ys);
        case Side::Top:
        case Side::Bottom:
            // The flag spares only gridlines of the top and bottom sides; those of the left and
            // right sides are tested either way.
            return !keep_on_side_axes && near_any(e.x / 0.75, left_right_xs);
    }
    return false;
}

}  // namespace

std::vector<double> enabled_axis_edges(const ChartAxes& axes, std::span<const AxisEdge> edges) {
    std::vector<double> enabled;
    for (const AxisEdge& edge : edges)
        if (axes.sides[edge.side].enabled == true) enabled.push_back(edge.coordinate);
    return enabled;
}

std::vector<DrawElement> remove_gridlines_on_axes(std::vector<DrawElement> elements,
                                                  std::span<const double> bottom_top_ys,
                                                  std::span<const double> left_right_xs, bool keep_on_side_axes) {
    std::erase_if(elements, [&](const DrawElement& e) {
        return covered_by_axis_line(e, bottom_top_ys, left_right_xs, keep_on_side_axes);
    });
    return elements;
}

bool keeps_gridlines_on_side_axes(const ChartModel& model) {
    return !model.horizontal && !model.scatter_series && !model.is_mekko && !model.mekko_widths;
}

}  // namespace kg::chart
