// The eight resize grips around a selected chart's frame (or its inner plot
// box): their outlines and which one a pointer is on. All in overlay pixels.
//
//   0 ┌──── 4 ────┐ 1      corners: L-shaped marks with arms along both sides
//     │           │        sides:   bars centred on the side
//     6           7
//     │           │
//   2 └──── 5 ────┘ 3
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "src-pptx-com-addin/handles/axis_bound.h"

namespace kg::addin::handles {

// 0 top_left, 1 top_right, 2 bottom_left, 3 bottom_right, 4 top, 5 bottom,
// 6 left, 7 right; 255 none.
inline constexpr std::uint8_t kNoFrameHandle = 255;

struct PixelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Three points for a corner (arm length min(arm, W/4, H/4), never below 0),
// two for a side (half-length min(bar / 2, W/6 or H/6), never below 0).
std::vector<PixelPoint> frame_handle_polyline(const PixelBox& frame, std::uint8_t kind, double arm, double bar);
// The first kind of the list whose outline lies within `tolerance` of the
// point; kNoFrameHandle when none does.
std::uint8_t hit_frame_handle(const PixelBox& frame, std::span<const std::uint8_t> kinds, double x, double y,
                              double arm, double bar, double tolerance);
// The grips of `grip_box` kept beside `other`: the corners always, a side
// grip only when the two boxes' edges on that side are more than
// `threshold` apart.
std::vector<std::uint8_t> filter_side_grips(const PixelBox& grip_box, const PixelBox& other, double threshold);

}  // namespace kg::addin::handles
