#include "engine/edges/chart_layout.h"

namespace kg::engine {

Rect ChartLayout::plot_frame() const {
    return Rect{paddings.plot_left, paddings.plot_top, paddings.plot_width, paddings.plot_height};
}

double ChartLayout::value_to_pixel(double value) const {
    const Rect plot = plot_frame();
    if (context.model.horizontal) return plot.x + value_scale.value_to_offset(value, plot.width);
    return plot.y + plot.height - value_scale.value_to_offset(value, plot.height);
}

}  // namespace kg::engine
