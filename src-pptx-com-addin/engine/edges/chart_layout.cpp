/*
 * Ties a layout to the context it reads, owned or borrowed, and turns settled paddings into plot
 * geometry. set_plot_edges derives the plot rectangle from the bands, plot_frame returns it, and
 * settle_value_scales lays the axes over it, so the edges must be set first.
 */
#include "src-pptx-com-addin/engine/edges/chart_layout.h"

#include <cstddef>
#include <utility>

namespace kg::chart {

// The context lives on the heap, so the reference stays valid when the layout is copied or moved.
// owned_context_ must stay declared before context, which is bound from it.
ChartLayout::ChartLayout(ChartContext own)
    : owned_context_(std::make_shared<ChartContext>(std::move(own))), context(*owned_context_) {}

ChartLayout::ChartLayout(const ChartContext& borrowed, std::nullptr_t) : context(borrowed) {}

ChartLayout ChartLayout::over(const ChartContext& borrowed) { return ChartLayout(borrowed, nullptr); }

// Must not be called on a layout made by over(), whose owned_context_ is null.
ChartContext& ChartLayout::edit_context() { return *owned_context_; }

Rect ChartLayout::plot_frame() const {
    return Rect{paddings.plot_left, paddings.plot_top, paddings.plot_width, paddings.plot_height};
}

void settle_value_scales(ChartLayout& layout) {
    const Rect plot = layout.plot_frame();
    const bool horizontal = layout.context.model.horizontal;
    layout.value_scale = ValueScale::on_plot(layout.paddings.value_scale, plot, horizontal);
    // Cleared first, so a repeated call keeps no earlier secondary scale.
    layout.secondary_scale.reset();
    if (const std::optional<AxisScale>& secondary = layout.paddings.secondary_scale)
        layout.secondary_scale = ValueScale::on_plot(*secondary, plot, horizontal);
}

// A canvas 400 wide with bands of 40 left and 10 right leaves a plot 350 wide; bands wider than
// the canvas give a negative size.
void set_plot_edges(ChartPaddings& paddings, const PlotEdgeState& edges, double canvas_width, double canvas_height) {
    paddings.bands = edges.bands;
    paddings.category_name_lines = edges.category_name_lines;
    paddings.plot_left = edges.bands.left.total;
    paddings.plot_top = edges.bands.top.total;
    paddings.plot_width = canvas_width - edges.bands.left.total - edges.bands.right.total;
    paddings.plot_height = canvas_height - edges.bands.top.total - edges.bands.bottom.total;
}

}  // namespace kg::chart
