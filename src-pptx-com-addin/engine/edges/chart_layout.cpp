#include "src-pptx-com-addin/engine/edges/chart_layout.h"

namespace kg::chart {

Rect ChartLayout::plot_frame() const {
    return Rect{paddings.plot_left, paddings.plot_top, paddings.plot_width, paddings.plot_height};
}

double ChartLayout::value_to_pixel(double value) const {
    const Rect plot = plot_frame();
    if (context.model.horizontal) return plot.x + value_scale.value_to_offset(value, plot.width);
    return plot.y + plot.height - value_scale.value_to_offset(value, plot.height);
}

const EdgeBand& edge_band_of(const ChartPaddings& paddings, Side side) {
    switch (side) {
        case Side::Left: return paddings.left;
        case Side::Right: return paddings.right;
        case Side::Top: return paddings.top;
        case Side::Bottom: break;
    }
    return paddings.bottom;
}

void set_plot_edges(ChartPaddings& paddings, const PlotEdgeState& edges, double canvas_width, double canvas_height) {
    paddings.top = edges.top;
    paddings.bottom = edges.bottom;
    paddings.left = edges.left;
    paddings.right = edges.right;
    paddings.plot_left = edges.left.total;
    paddings.plot_top = edges.top.total;
    paddings.plot_width = canvas_width - edges.left.total - edges.right.total;
    paddings.plot_height = canvas_height - edges.top.total - edges.bottom.total;
}

}  // namespace kg::chart
