// Small helpers of the overlay and its pickers: repaint rectangles, frames
// given one size, the slide-to-screen mapping from measured positions, the
// colour swatch palette, inline style declarations and the scaling of snap
// ticks. Pure functions on values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/geometry.h"

namespace kg::addin::overlay {

// Empty unless left < right and top < bottom.
using IntRect = kg::BoxI;
IntRect union_rects(const IntRect& a, const IntRect& b);
std::optional<IntRect> inflate_and_clip_rect(const IntRect& r, std::int32_t margin, const IntRect& clip);

struct FrameBox {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const FrameBox&, const FrameBox&) = default;
};
// Mode 0: every width from the reference frame; 1: every height; else both.
std::vector<FrameBox> match_frame_sizes(const std::vector<FrameBox>& frames, std::size_t reference, int mode);

struct SlideMapping {
    double origin_x = 0, origin_y = 0, px_per_pt_x = 0, px_per_pt_y = 0;
    friend bool operator==(const SlideMapping&, const SlideMapping&) = default;
};
// From the screen positions of the slide points 0 and 1000 on both axes.
std::optional<SlideMapping> slide_pixel_mapping(double x0, double x1000, double y0, double y1000);

// The 56 colours of the colour pickers: greys, hues, two tints and three
// shades of the hues, as "#RRGGBB".
std::vector<std::string> swatch_palette_colors();
std::optional<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> parse_swatch_rgb(std::string_view text);

// The value of one "name: value" declaration of a style attribute when its
// name is `name` (case counts), trimmed; none otherwise or when empty.
std::optional<std::string> style_declaration_value(std::string_view name, std::string_view declaration);

struct SnapTick {
    std::string color;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
    friend bool operator==(const SnapTick&, const SnapTick&) = default;
};
// End points scaled by 0.75 and moved by the origin.
std::vector<SnapTick> scale_snap_ticks(std::vector<SnapTick> ticks, double origin_x, double origin_y);

}  // namespace kg::addin::overlay
