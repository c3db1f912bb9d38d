/*
 * Turns a rectangle and a scale s into shapes for three marks. Each builder is a plain function of
 * its arguments: it keeps no state and returns a new list in paint order, so a shape added later
 * lies over those before it. Sizes and offsets are mostly multiples of s, while the half-pixel and
 * two-pixel insets stay fixed at any scale.
 */
#include "src-pptx-com-addin/ui/kit/excel_mark_glyphs.h"

namespace kg::addin::kit {
namespace {

constexpr std::uint32_t kMarkBlue = 0x1A73E8;

KitPoint mark_point(double x, double y) { return {float(x), float(y)}; }

}  // namespace

DrawList build_badge_paint_list(KitRect r, double s) {
    DrawList out;
    // Half a pixel in from the rectangle, so that at s = 1 a one-pixel stroke centred on this edge
    // fills the outermost pixel row instead of straddling two.
    const double x0 = r.left + 0.5, y0 = r.top + 0.5, x1 = r.right - 0.5, y1 = r.bottom - 0.5;
    RoundRectShape tag;
    tag.rect = {float(x0), float(y0), float(x1), float(y1)};
    tag.radius = float(4 * s);
    tag.fill = KitColor::rgb(0xFFFFFF);
    tag.stroke = KitColor::rgb(0xC9D7F2);
    tag.stroke_width = float(s);
    out.push_back(tag);
    // Three bars on a 96-unit grid, tallest last.
    const double inner = y1 - y0;
    // The grid is fitted to the tag's height alone, less a margin of 2 * s above and below. With a
    // height of 20 and s = 1, inner is 19 and g is 15 / 96 = 0.156, so the bar from 22 to 75 is
    // about 8.3 pixels tall.
    const double g = (inner - 4 * s) / 96, ox = x0 + 2 * s, oy = y0 + 2 * s;
    const struct {
        double left, top, right, bottom;
        std::uint32_t colour;
    } bars[] = {{60, 22, 72, 75, 0x5CE1E6}, {42, 48, 54, 75, 0xFF5757}, {23, 30, 35, 75, 0xFFBD59}};
    for (const auto& b : bars) {
        RoundRectShape bar;
        bar.rect = {float(ox + b.left * g), float(oy + b.top * g), float(ox + b.right * g), float(oy + b.bottom * g)};
        bar.radius = float(6 * g);
        bar.fill = KitColor::rgb(b.colour);
        out.push_back(bar);
    }
    // The menu chevron.
    const double cx = x1 - 7 * s, cy = y0 + inner / 2;
    PathShape chevron;
    chevron.figures = {{mark_point(cx - 2.5 * s, cy - 1.25 * s), mark_point(cx, cy + 1.25 * s),
                        mark_point(cx + 2.5 * s, cy - 1.25 * s)}};
    chevron.stroke = KitColor::rgb(0x5F6368);
    chevron.stroke_width = float(1.3 * s);
    out.push_back(chevron);
    return out;
}

DrawList build_resize_handle_paint_list(KitRect r, double s) {
    DrawList out;
    const double x1 = r.right, y1 = r.bottom;
    // An L-shaped bracket whose corner lies on the range's corner: white, then blue.
    for (const auto& [colour, width] : {std::pair{0xFFFFFFu, 6.0}, std::pair{kMarkBlue, 3.0}}) {
        PathShape bracket;
        // The path runs 4 * s inside the right and bottom edges. The blue stroke, 3 * s wide,
        // leaves a white rim of 1.5 * s on both sides of itself.
        bracket.figures = {{mark_point(x1 - 4 * s, y1 - 17 * s), mark_point(x1 - 4 * s, y1 - 4 * s),
                            mark_point(x1 - 17 * s, y1 - 4 * s)}};
        bracket.stroke = KitColor::rgb(colour);
        bracket.stroke_width = float(width * s);
        out.push_back(bracket);
    }
    return out;
}

DrawList build_move_handle_paint_list(KitRect r, double s) {
    DrawList out;
    const double x0 = r.left, y0 = r.top, x1 = r.right, y1 = r.bottom;
    // Only the rounded top-left part of this rectangle lies in the window.
    RoundRectShape grip;
    // The 0.75 * s is half the stroke, so the border's inner edge falls on x0 + 2 and y0 + 2 at
    // any scale. The 20 * s beyond x1 and y1 keeps the right and bottom borders out of sight.
    grip.rect = {float(x0 + 2 - 0.75 * s), float(y0 + 2 - 0.75 * s), float(x1 + 20 * s), float(y1 + 20 * s)};
    grip.radius = float(10.75 * s);
    grip.fill = KitColor::rgb(0xFFFFFF);
    grip.stroke = KitColor::rgb(kMarkBlue);
    grip.stroke_width = float(1.5 * s);
    out.push_back(grip);
    // Six dots, a triangle pointing to the top-left.
    const double cx = (x0 + 2 + x1) / 2, cy = (y0 + 2 + y1) / 2;
    for (const auto& [dx, dy] : {std::pair{-2.0, -2.0}, {1.0, -2.0}, {4.0, -2.0}, {-2.0, 1.0}, {1.0, 1.0}, {-2.0, 4.0}}) {
        CircleShape dot;
        dot.cx = float(cx + dx * s);
        dot.cy = float(cy + dy * s);
        dot.r = float(1.1 * s);
        dot.fill = KitColor::rgb(kMarkBlue);
        dot.stroke = KitColor::rgb(kMarkBlue);
        out.push_back(dot);
    }
    return out;
}

}  // namespace kg::addin::kit
