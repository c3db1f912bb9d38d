// The plot's rectangle in pixels, as the axis and region helpers take it.
#pragma once

namespace kg::engine {

struct PlotFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

}  // namespace kg::engine
