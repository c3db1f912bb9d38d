/*
 * Turns grip outlines from the handles module into stacked polylines, and a plot box into a
 * translucent fill. resize_grip_paint asks for each grip's points, then builds its three layers
 * through the two local helpers, which convert doubles to the floats of the paint items.
 */
#include "src-pptx-com-addin/ui-model/overlay/paint/grip_paint.h"

namespace kg::addin::overlay {

namespace {

PaintPath grip_paint_path(const std::vector<handles::PixelPoint>& points, double dy) {
    PaintPath out;
    out.reserve(points.size());
    for (const handles::PixelPoint& p : points) out.push_back({float(p.x), float(p.y + dy)});
    return out;
}

PolylineItem grip_paint_line(PaintPath path, PaintColour colour, double width) {
    PolylineItem line;
    line.paths.push_back(std::move(path));
    line.stroke_colour = colour;
    line.stroke_width = float(width);
    return line;
}

}  // namespace

std::vector<PaintItem> resize_grip_paint(const handles::PixelBox& box, std::span<const std::uint8_t> codes,
                                         std::uint8_t active, bool selected, double s) {
    std::vector<PaintItem> out;
    for (const std::uint8_t code : codes) {
        const std::vector<handles::PixelPoint> points = handles::frame_handle_polyline(box, code, 13 * s, 16 * s);
        // Fewer than two points make no line, so such a code adds no items and the result can hold
        // fewer than three per requested code.
        if (points.size() < 2) continue;
        const bool on = code == active;
        const double w = (on ? 4 : 3) * s;
        const PaintColour colour = selected ? paint_colour(on ? 0x0047B8 : 0x0063FF) : paint_colour(on ? 0x424242 : 0x757575);
        // Later items cover earlier ones, so shadow, halo and grip must keep this order. At s = 1
        // the active grip is 4 wide on a halo of 7, which leaves 1.5 of white on each side.
        out.emplace_back(grip_paint_line(grip_paint_path(points, s), paint_colour(0x000000, 0.12f), 3 * s + w));
        out.emplace_back(grip_paint_line(grip_paint_path(points, 0), paint_colour(0xFFFFFF), 3 * s + w));
        out.emplace_back(grip_paint_line(grip_paint_path(points, 0), colour, w));
    }
    return out;
}

RoundRectItem plot_box_tint(const handles::PixelBox& box, bool selected) {
    RoundRectItem tint;
    tint.fill = true;
    tint.fill_colour = selected ? paint_colour(0x005BFF, 0.1f) : paint_colour(0x616161, 0.08f);
    tint.rect = {float(box.left), float(box.top), float(box.right), float(box.bottom)};
    return tint;
}

}  // namespace kg::addin::overlay
