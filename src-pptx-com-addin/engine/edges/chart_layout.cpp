#include "src-pptx-com-addin/engine/edges/chart_layout.h"

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"

namespace kg::chart {

Rect ChartLayout::plot_frame() const {
    return Rect{paddings.plot_left, paddings.plot_top, paddings.plot_width, paddings.plot_height};
}

void settle_value_scales(ChartLayout& layout) {
    const Rect plot = layout.plot_frame();
    const bool horizontal = layout.context.model.horizontal;
    layout.value_scale = ValueScale::on_plot(layout.paddings.value_scale, plot, horizontal);
    layout.secondary_scale.reset();
    if (const std::optional<AxisScale> secondary = secondary_axis_scale(layout.context))
        layout.secondary_scale = ValueScale::on_plot(*secondary, plot, horizontal);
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
