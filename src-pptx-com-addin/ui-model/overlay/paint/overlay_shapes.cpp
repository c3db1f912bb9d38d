/*
 * Computes geometry for several overlay decorations: a selection glow, a box rounded on one side,
 * the show-axis button, an orientation arrow, dashes and preview tick values. The functions work
 * independently and keep no state; the painting ones return items with the background first.
 * Angles increase clockwise on screen because pixel y grows downwards. Degenerate input to the
 * dash and tick functions gives an empty list.
 */
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"

#include <cmath>
#include <numbers>

#include "base/numbers.h"
#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/handles/tick_interval.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"

namespace kg::addin::overlay {
namespace {

constexpr PaintColour kOverlayShapesWhite{1, 1, 1, 1};

RoundRectItem overlay_shapes_ring(float left, float top, float right, float bottom, float grow, PaintColour colour,
                                  float width) {
    RoundRectItem ring;
    ring.stroke = true;
    ring.stroke_colour = colour;
    ring.stroke_width = width;
    ring.rect = {left - grow, top - grow, right + grow, bottom + grow};
    return ring;
}

// Seven points of a quarter arc around (cx, cy) from angle a0.
void overlay_shapes_arc(std::vector<PaintPoint>& out, double cx, double cy, double r, double a0) {
    // The angles step by 15 degrees and include both ends of the quarter, so the arc meets the
    // straight edges exactly where they begin.
    for (int k = 0; k <= 6; ++k) {
        const double a = a0 + k * (std::numbers::pi / 2) / 6;
        out.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
    }
}

}  // namespace

// The same blue as 0x0063FF, the colour of the handle glyphs, written as float channels.
PaintColour overlay_accent(float alpha) { return {0, 99.0f / 255.0f, 1, alpha}; }

std::vector<PaintItem> selection_glow_shapes(float left, float top, float right, float bottom, PaintColour colour,
                                             float s) {
    std::vector<PaintItem> out;
    const float alphas[3] = {0.05f, 0.12f, 0.22f};
    const float spreads[3] = {2.5f, 1.5f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        PaintColour faint = colour;
        faint.a = alphas[i];
        // The rings sit 5.75 s, 3.75 s and 1.75 s outside the box. At 2 s wide they cover 4.75 to
        // 6.75, 2.75 to 4.75 and 0.75 to 2.75, so they touch without overlapping, and the
        // innermost begins where the 1.5 s outline ends. Changing one width or spread opens a gap
        // or doubles the alpha.
        out.emplace_back(overlay_shapes_ring(left, top, right, bottom, 0.75f * s + 2 * s * spreads[i], faint, 2 * s));
    }
    out.emplace_back(overlay_shapes_ring(left, top, right, bottom, 0, colour, 1.5f * s));
    return out;
}

std::vector<PaintPoint> rounded_corner_outline(PaintPoint a, PaintPoint b, std::uint8_t rounded_side, float radius) {
    // A NaN comparison keeps the first point's value.
    const double left = b.x < a.x ? b.x : a.x, right = b.x > a.x ? b.x : a.x;
    const double top = b.y < a.y ? b.y : a.y, bottom = b.y > a.y ? b.y : a.y;
    double r = radius;
    // Capped at half of each side so that two arcs cannot cross: a box of 40 by 10 with radius 8
    // gets 5. A negative or NaN radius falls to 0 below and gives square corners.
    if ((right - left) / 2 < r) r = (right - left) / 2;
    if ((bottom - top) / 2 < r) r = (bottom - top) / 2;
    if (!(r > 0)) r = 0;
    // Side 0 rounds the top, 1 the bottom, 2 the left and 3 the right; another value leaves all
    // four corners square.
    const bool top_left = rounded_side == 0 || rounded_side == 2, top_right = rounded_side == 0 || rounded_side == 3;
    const bool bottom_right = rounded_side == 1 || rounded_side == 3, bottom_left = rounded_side == 1 || rounded_side == 2;
    constexpr double pi = std::numbers::pi;
    std::vector<PaintPoint> out;
    out.reserve(28);
    // Corners are added clockwise from the top left, and each arc's start angle continues that
    // direction: the first goes from the left edge to the top edge. Another order would make the
    // outline cross itself.
    if (r > 0 && top_left) overlay_shapes_arc(out, left + r, top + r, r, pi);
    else out.push_back({float(left), float(top)});
    if (r > 0 && top_right) overlay_shapes_arc(out, right - r, top + r, r, 3 * pi / 2);
    else out.push_back({float(right), float(top)});
    if (r > 0 && bottom_right) overlay_shapes_arc(out, right - r, bottom - r, r, 0);
    else out.push_back({float(right), float(bottom)});
    if (r > 0 && bottom_left) overlay_shapes_arc(out, left + r, bottom - r, r, pi / 2);
    else out.push_back({float(left), float(bottom)});
    return out;
}

std::vector<PaintItem> show_axis_button_shapes(float cx, float cy, float s, bool hovered) {
    const PaintColour accent = overlay_accent();
    const PaintColour ink = hovered ? kOverlayShapesWhite : accent;
    std::vector<PaintItem> out;
    RoundRectItem square;
    square.fill = true;
    square.fill_colour = hovered ? accent : kOverlayShapesWhite;
    square.stroke = true;
    square.stroke_colour = accent;
    square.stroke_width = s;
    square.rect = {cx - 8 * s, cy - 8 * s, cx + 8 * s, cy + 8 * s};
    square.radius = 3 * s;
    out.emplace_back(square);
    PaintPath eye;
    // An ellipse in 24 steps of 15 degrees with half axes of 5.5 s and 3.2 s. The last point stops
    // one step short of the first, so the item must be marked closed.
    for (int k = 0; k < 24; ++k) {
        const double a = k * std::numbers::pi / 12;
        eye.push_back({float(cx + 5.5 * s * std::cos(a)), float(cy + 3.2 * s * std::sin(a))});
    }
    out.emplace_back(PolylineItem{{std::move(eye)}, false, {}, 0, ink, 1.2f * s, true});
    out.emplace_back(CircleItem{ink, ink, {cx, cy}, 1.6f * s, 0});
    return out;
}

std::vector<PaintItem> orientation_arrow_shapes(float x, float y, float u, bool arrow_at_start, bool hovered,
                                                PaintColour colour) {
    const handles::OrientationArrow arrow = handles::orientation_arrow_geometry(x, y, u, arrow_at_start);
    const auto path_of = [](const std::vector<handles::PixelPoint>& points) {
        PaintPath out;
        for (const handles::PixelPoint& p : points) out.push_back({float(p.x), float(p.y)});
        return out;
    };
    std::vector<PaintItem> out;
    if (hovered) {
        // The hover wedge starts at (x, y) and follows the arc's points. It goes in before the
        // arrow so that the lines stay on top of it.
        PaintPath sweep{{x, y}};
        for (const PaintPoint& p : path_of(arrow.arc)) sweep.push_back(p);
        PaintColour faint = colour;
        faint.a = 0.12f;
        out.emplace_back(PolygonItem{std::move(sweep), PaintColour{0, 0, 0, 0}, true, faint, 0});
    }
    out.emplace_back(PolylineItem{{path_of(arrow.arc), path_of(arrow.head)}, false, {}, 0, colour,
                                  (hovered ? 2.4f : 1.5f) * u, false});
    return out;
}

std::vector<PaintPath> dash_segments(PaintPoint start, PaintPoint end, float dash, float gap) {
    std::vector<PaintPath> out;
    if (!(dash > 0)) return out;
    const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
    const double length_sq = dx * dx + dy * dy;
    if (!(length_sq > 0)) return out;  // 0 or NaN
    const double length = std::sqrt(length_sq), ux = dx / length, uy = dy / length;
    const double step = double(dash) + double(gap);
    for (double t = 0;;) {
        // From (0, 0) to (10, 0) with dash 4 and gap 2, the pieces run from 0 to 4 and from 6 to
        // 10, the second cut off at the line's end. The next start, 12, lies past the end and
        // stops the loop.
        const double stop = std::fmin(t + dash, length);
        out.push_back({{float(start.x + t * ux), float(start.y + t * uy)},
                       {float(start.x + stop * ux), float(start.y + stop * uy)}});
        // A gap that cancels the dash would never move on.
        if (!(step > 0) || !(length > t + step) || out.size() >= kMaxDashPieces) break;
        t += step;
    }
    return out;
}

std::vector<double> axis_preview_tick_values(const AxisPreviewScale& axis) {
    std::vector<double> steps;
    if (axis.automatic_interval) steps.push_back(*axis.automatic_interval);
    const double p = handles::effective_tick_interval(axis.preferred_interval, axis.custom_interval, steps).first;
    const double lo = axis.range_b < axis.range_a ? axis.range_b : axis.range_a;
    const double hi = axis.range_b > axis.range_a ? axis.range_b : axis.range_a;
    // Rejects a range that is not finite, an interval that is not positive, and more than 200
    // intervals before anything is converted to integers. This also limits how many values are
    // built.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(p > 0) || (hi - lo) / p > 200) return {};
    // The small allowance keeps ticks that lie on the range's ends despite rounding. For 0 to 0.3
    // at 0.1 the quotient is just under 3, and a plain floor would lose the last tick; with it the
    // indices are 0 and 3.
    const auto first = saturating_cast<std::int64_t>(std::ceil(lo / p - 1e-9));
    const auto last = saturating_cast<std::int64_t>(std::floor(hi / p + 1e-9));
    return step_values(first, last, p);
}

}  // namespace kg::addin::overlay
