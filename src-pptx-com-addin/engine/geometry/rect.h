// A rectangle and a size in pixels: the one shape every layout step, block,
// bar and box is measured in.
#pragma once

namespace kg::chart {

// Top-left corner (x, y) and extent; y grows downwards as on the canvas.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    double width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace kg::chart
