#include "engine/edges/chart_layout.h"

namespace kg::engine {

Rect ChartLayout::plot_frame() const {
    return Rect{paddings.plot_left, paddings.plot_top, paddings.plot_width, paddings.plot_height};
}

}  // namespace kg::engine
