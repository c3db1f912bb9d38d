/*
 * Builds the small shapes drawn on handles as lists of paint items, background first.
 * handle_target_glyph sorts a target by its variant index: some kinds get nothing, some a shape of
 * their own, those with a glyph size a box, and the rest a round point. The local builders also
 * report the covered box through an optional pointer. series_label_knob_paint stands apart and
 * draws a face with a rotated arrow.
 */
#include "src-pptx-com-addin/ui-model/overlay/paint/handle_glyph_paint.h"

#include <array>
#include <cmath>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/view/overlay_geometry.h"

namespace kg::addin::overlay {

namespace {

constexpr std::uint32_t kGlyphBlue = 0x0063FF;

PaintPoint glyph_point(double x, double y) { return PaintPoint{float(x), float(y)}; }

// A box glyph of (w, h) × u centred on the anchor: a soft shadow below it,
// then the white face with its outline.
std::vector<PaintItem> box_glyph(PaintPoint at, double w, double h, double u, double s, std::uint32_t rgb,
                                 bool active, PaintRect* bounds) {
    // With u = 1, a glyph of 10 by 20 at (100, 50) has its face from (95, 40) to (105, 60). The
    // shadow falls by 1, or by 1.5 when active, so the reported bottom is 61 or 61.5.
    const double left = at.x - w * u / 2, top = at.y - h * u / 2;
    const PaintRect face_rect{float(left), float(top), float(left + w * u), float(top + h * u)};
    const double drop = active ? 1.5 * u : u;
    RoundRectItem shadow;
    shadow.fill = true;
    shadow.fill_colour = PaintColour{0, 0, 0, active ? 0.1f : 0.07f};
    shadow.rect = PaintRect{face_rect.left, float(top + drop), face_rect.right, float(top + h * u + drop)};
    shadow.radius = float(4 * u);
    RoundRectItem face;
    face.fill = true;
    face.fill_colour = paint_colour(0xFFFFFF);
    face.stroke = true;
    face.stroke_colour = paint_colour(rgb);
    // Uses the plain UI scale and not u, so a target's own size factor enlarges the box without
    // thickening its outline.
    face.stroke_width = float(1.5 * s);
    face.rect = face_rect;
    face.radius = float(4 * u);
    if (bounds) *bounds = PaintRect{face_rect.left, face_rect.top, face_rect.right, shadow.rect.bottom};
    return {shadow, face};
}

CircleItem circle_glyph(PaintPoint at, double radius, PaintColour fill, PaintColour ring, double width) {
    CircleItem c;
    c.centre = at;
    c.radius = float(radius);
    c.fill_colour = fill;
    c.stroke_colour = ring;
    c.stroke_width = float(width);
    return c;
}

// A whole axis break: a white rounded square with nine dots on it.
std::vector<PaintItem> grab_glyph(PaintPoint at, double s, PaintRect* bounds) {
    std::vector<PaintItem> out;
    RoundRectItem face;
    face.fill = true;
    face.fill_colour = paint_colour(0xFFFFFF);
    face.stroke = true;
    face.stroke_colour = paint_colour(kGlyphBlue);
    face.stroke_width = float(1.5 * s);
    face.rect = PaintRect{float(at.x - 12 * s), float(at.y - 12 * s), float(at.x + 12 * s), float(at.y + 12 * s)};
    face.radius = float(4.5 * s);
    out.emplace_back(face);
    // A three by three grid with 6 s between centres. The outermost dots reach 7.5 s from the
    // anchor and so stay within the 12 s half side of the face.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            out.emplace_back(circle_glyph(glyph_point(at.x + i * 6 * s, at.y + j * 6 * s), 1.5 * s,
                                          paint_colour(kGlyphBlue), paint_colour(kGlyphBlue), 0));
    if (bounds)
        *bounds = PaintRect{float(at.x - 14 * s), float(at.y - 14 * s), float(at.x + 14 * s), float(at.y + 14 * s)};
    return out;
}

// The double-headed arrow of a handle that moves along one line.
PolygonItem arrow_glyph(PaintPoint at, double s, bool horizontal, PaintRect* bounds) {
    // The outline runs once around the arrow from the tip at negative y: a shaft 2 wide, heads 7
    // wide and tips at 6.75 either way. It is symmetric in both axes, so a quarter turn in either
    // direction gives the same shape.
    static constexpr std::array<std::array<double, 2>, 14> kShape = {{{-0.5, -6.5}, {0, -6.75}, {0.5, -6.5},
                                                                      {3.5, -3},    {1, -3},     {1, 3},
                                                                      {3.5, 3},     {0.5, 6.5},  {0, 6.75},
                                                                      {-0.5, 6.5},  {-3.5, 3},   {-1, 3},
                                                                      {-1, -3},     {-3.5, -3}}};
    const double k = 1.3 * s;
    std::vector<GlyphPoint> shape;
    shape.reserve(kShape.size());
    for (const auto& [x, y] : kShape) shape.push_back({float(x), float(y)});
    PolygonItem p;
    // Upright across a horizontal line, turned a quarter along a vertical one.
    p.points = place_glyph_points(shape, !horizontal, float(s), at);
    p.fill = true;
    p.fill_colour = paint_colour(0xFFFFFF);
    p.stroke_colour = paint_colour(kGlyphBlue);
    p.stroke_width = float(1.2 * s);
    // The reported box is square because a quarter turn swaps the long and the short side; 6.75 is
    // the largest coordinate in the shape.
    const double reach = 6.75 * k;
    if (bounds)
        *bounds = PaintRect{float(at.x - reach), float(at.y - reach), float(at.x + reach), float(at.y + reach)};
    return p;
}

}  // namespace

std::vector<PaintItem> handle_target_glyph(const HandleTarget& target, PaintPoint at, double s, bool active,
                                           PaintRect* bounds) {
    // The case numbers are positions in the HandleTarget variant, so adding or moving an
    // alternative there means renumbering here and in the colour choice below. A wrong number on a
    // case that uses std::get would throw.
    switch (target.index()) {
        // Returns without writing to bounds, so a caller must look at the empty result or preset
        // the box before reading it.
        case 3: case 4: case 10: case 11: case 13: case 16: return {};
        case 15: return grab_glyph(at, s, bounds);
        case 7: return {arrow_glyph(at, s, std::get<AnnotationTarget>(target).horizontal, bounds)};
        case 6: {
            // The dot grows with the target's own size: size 4 at s = 1 gives a radius of 6. Its
            // colours are the reverse of the plain point's, blue inside a white ring.
            const double r = 1.5 * s * std::get<CornerRadiusTarget>(target).size;
            if (bounds) *bounds = PaintRect{float(at.x - r), float(at.y - r), float(at.x + r), float(at.y + r)};
            return {circle_glyph(at, r, paint_colour(kGlyphBlue), paint_colour(0xFFFFFF), 1.5 * s)};
        }
        default: break;
    }
    if (const std::optional<chart::Size> size = target_glyph_size(target)) {
        const std::size_t kind = target.index();
        // Only the kinds with a colour of their own darken when active; on the blue boxes the
        // deeper shadow alone shows that state.
        const std::uint32_t rgb = kind == 1                ? (active ? 0x5A1E00 : 0x7A2900)
                                  : kind == 2 || kind == 14 ? (active ? 0x218838 : 0x28A745)
                                                            : kGlyphBlue;
        return box_glyph(at, size->width, size->height, target_glyph_factor(target) * s, s, rgb, active, bounds);
    }
    // Bar gaps, scatter sizes and the pie's radius handles: a point.
    const double r = 6 * s;
    if (bounds) *bounds = PaintRect{float(at.x - r), float(at.y - r), float(at.x + r), float(at.y + r)};
    return {circle_glyph(at, r, paint_colour(0xFFFFFF), paint_colour(kGlyphBlue), 1.5 * s)};
}

std::vector<PaintItem> series_label_knob_paint(const PaintRect& box, double s, double angle_degrees, bool hovered) {
    const PaintColour blue = paint_colour(kGlyphBlue);
    RoundRectItem face;
    face.rect = box;
    face.radius = float(4 * s);
    face.fill = true;
    face.fill_colour = paint_colour(hovered ? 0xE6EFFF : 0xFFFFFF);
    face.stroke = true;
    face.stroke_colour = blue;
    face.stroke_width = float(1.5 * s);
    // Widened to double before adding, so that the sum is not rounded to float.
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double turn = angle_degrees * 3.14159265358979323846 / 180;
    // Pixel y grows downwards, so a positive angle turns the arrow clockwise: 0 points right, 90
    // points down.
    const double ux = std::cos(turn), uy = std::sin(turn), k = s;
    PolylineItem arrow;
    arrow.stroke_colour = blue;
    arrow.stroke_width = float(1.5 * s);
    // The shaft runs 4.5 s to either side of the centre. At angle 0 the tip is (cx + 4.5 s, cy)
    // and the arms of the head start at (cx + s, cy - 3.5 s) and (cx + s, cy + 3.5 s), 45 degrees
    // off the shaft.
    const PaintPoint tip = glyph_point(cx + 4.5 * k * ux, cy + 4.5 * k * uy);
    arrow.paths = {{glyph_point(cx - 4.5 * k * ux, cy - 4.5 * k * uy), tip},
                   {glyph_point(cx + k * (ux + 3.5 * uy), cy + k * (uy - 3.5 * ux)), tip,
                    glyph_point(cx + k * (ux - 3.5 * uy), cy + k * (uy + 3.5 * ux))}};
    return {face, arrow};
}

}  // namespace kg::addin::overlay
