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
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/handles/axis_bound.h"

namespace kg::addin::handles {

// 0 top_left, 1 top_right, 2 bottom_left, 3 bottom_right, 4 top, 5 bottom,
// 6 left, 7 right; 255 none.
inline constexpr std::uint8_t kNoFrameHandle = 255;

// A box by its edges.
using PixelBox = kg::Box;

// Of the codes, the corners always and each side handle (4 top, 5 bottom,
// 6 left, 7 right) whose frame edge lies farther than `tolerance` from the
// reference box's same edge; every code without a reference.
std::vector<std::uint8_t> kept_frame_handles(const std::vector<std::uint8_t>& codes, const PixelBox& frame,
                                             const std::optional<PixelBox>& reference, double tolerance);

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

// A frame as x, y, width, height.
using FrameRect = kg::Rect;

// The frame while grip `kind` is dragged: the sides the grip moves follow
// the content rectangle grown by the insets (left, top, right, bottom), and
// leave at least 36 px; `changed` when a value differs from the frame shown
// now by 0.05 or more.
inline constexpr double kMinFrameSidePx = 36;
struct FrameResize {
    FrameRect frame;
    bool changed = false;
};
FrameResize resize_frame_by_handle(const FrameRect& start, std::uint8_t kind, const FrameRect& content,
                                   const FrameRect& shown, const PixelBox& insets);

// The rectangle without the hole (clamped into it): the bands above,
// below, left and right of it that are not empty, in that order.
std::vector<PixelBox> rect_minus_hole(const PixelBox& rect, const std::optional<PixelBox>& hole);

// The orientation arrow: a quarter arc of radius 16 u from straight above
// the centre clockwise to its right (13 points), and its head (wing, tip,
// wing) pointing down at the arc's right end, or left at its upper end.
struct OrientationArrow {
    std::vector<PixelPoint> arc, head;
};
// Points i0 ..= i1 of a quarter circle of radius 16 s about the centre,
// from straight above it (φ = i × (π/2) / n − π/2; screen y grows
// downwards), as 32-bit floats; nothing for n = 0 or an empty range. The
// orientation arrow's arc is the 13 points of n = 12.
std::vector<kg::PointF> arc_points(double cx, double cy, double s, std::uint32_t n, std::uint32_t i0, std::uint32_t i1);
OrientationArrow orientation_arrow_geometry(double x, double y, double u, bool arrow_at_start);
// Whether a chart type can be turned between upright and lying bars.
bool has_orientation_arrow(std::string_view chart_type);

}  // namespace kg::addin::handles
