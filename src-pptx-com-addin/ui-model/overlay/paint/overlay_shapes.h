// Small producers of overlay geometry shared by the overlay's painters: the
// glow around a highlighted chart, the outline of a box with one rounded
// side, the show-axis eye button, the dash pieces of a straight line and the
// tick values of a previewed axis. Pure functions; overlay pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"

namespace kg::addin::overlay {

// The overlay's accent (0, 99, 255) at an alpha.
PaintColour overlay_accent(float alpha = 1);

// Four unfilled square rings: the rectangle grown by 5.75, 3.75 and 1.75 × s
// in the colour at alpha 0.05, 0.12 and 0.22 (2 × s wide), then the
// rectangle itself in the colour (1.5 × s). The outer ring reaches 6.75 × s
// outside the rectangle.
std::vector<PaintItem> selection_glow_shapes(float left, float top, float right, float bottom, PaintColour colour,
                                             float s);

// The closed outline (first point not repeated) of the box spanned by two
// corners, clockwise from the top-left, with the two corners of one side
// rounded: 0 top, 1 bottom, 2 left, 3 right. The radius is limited to half
// the width and height; a rounded corner is an arc of 7 points. 4 to 28
// points.
std::vector<PaintPoint> rounded_corner_outline(PaintPoint a, PaintPoint b, std::uint8_t rounded_side, float radius);

// The "show axis" button at a centre: a 16 × s rounded square, the eye (an
// ellipse of 24 points) and its pupil; filled accent with a white eye when
// hovered.
std::vector<PaintItem> show_axis_button_shapes(float cx, float cy, float s, bool hovered);

// The orientation arrow at a centre (unit u): when hovered, the quarter
// it sweeps filled in the colour at alpha 0.12; then the arc and its head
// as one open stroke, 2.4 × u wide when hovered, else 1.5 × u.
std::vector<PaintItem> orientation_arrow_shapes(float x, float y, float u, bool arrow_at_start, bool hovered,
                                                PaintColour colour);

// Two-point pieces of the line from `start` to `end`: a dash, a gap, a
// dash, ..., the last dash cut at the end. None for a dash of 0 or less or
// a line of length 0; at most kMaxDashPieces pieces.
inline constexpr std::size_t kMaxDashPieces = 10000;
std::vector<PaintPath> dash_segments(PaintPoint start, PaintPoint end, float dash, float gap);

// The interval settings and the value range of an axis being previewed.
struct AxisPreviewScale {
    std::optional<double> custom_interval, preferred_interval, automatic_interval;
    double range_a = 0, range_b = 1;  // either order
};
// The values of the ticks a preview draws: the multiples of the axis'
// interval within its range (1e-9 slack at both ends), rounded to nine
// decimals; none for a non-finite range, an interval of 0 or less or more
// than 200 steps.
std::vector<double> axis_preview_tick_values(const AxisPreviewScale& axis);

}  // namespace kg::addin::overlay
