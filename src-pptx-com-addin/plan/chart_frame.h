// A chart's frame in chart pixels: its canvas and the paddings around the
// inner area its free legend and size key are placed in, and the slide
// points of places given as fractions of that area (one chart pixel is 0.75
// point). The native-chart code and the editing models share it.
#pragma once

namespace kg::addin::plan {

struct FrameInsets {
    double width = 0, height = 0, left = 0, right = 0, top = 0, bottom = 0;
    double inner_width() const { return width - left - right; }
    double inner_height() const { return height - top - bottom; }
};

struct FramePoint {
    double x = 0, y = 0;
    friend bool operator==(const FramePoint&, const FramePoint&) = default;
};

// Fractions of the frame's inner area to slide points, for a chart whose
// top-left corner lies at (chart_left, chart_top) points, and back; a
// fraction of an inner size that is not positive is 0.
FramePoint ratio_to_slide_point(double xf, double yf, double chart_left, double chart_top, const FrameInsets& frame);
FramePoint slide_point_to_ratio(double x, double y, double chart_left, double chart_top, const FrameInsets& frame);

}  // namespace kg::addin::plan
