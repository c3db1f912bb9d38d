/*
 * Draws line icons from coordinates on a 24-unit design grid. paint_ribbon_icon builds a pen for
 * the target rectangle, joins it with the painter in a Drawer, and draw() issues the shapes for
 * the kind number. Paths and boxes are snapped to physical pixels by the pen, while rings and dots
 * are placed unsnapped. Shapes are added back to front, and the icons with panel-filled boxes
 * depend on that order.
 */
#include "components/ui-desktop/icons/ribbon_icons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "components/ui-desktop/theme/ui_palette.h"

namespace kg::sheet::ui {

using toolkit::Color;
using toolkit::Point;
using toolkit::Rect;

IconPen IconPen::for_rect(Rect rect, double pixels_per_point, Color color) {
    IconPen pen;
    // A zero, negative or NaN density falls back to 1, which keeps the divisions by p valid.
    const double p = pixels_per_point > 0 ? pixels_per_point : 1;
    const double side = std::max(0.0, std::min(rect.width, rect.height));
    pen.pixels_per_point = p;
    // Rounding in physical pixels and dividing back puts the corner on a whole pixel; map() relies
    // on this when it snaps only the offset.
    pen.origin_x = std::round((rect.x + rect.width / 2 - side / 2) * p) / p;
    pen.origin_y = std::round((rect.y + rect.height / 2 - side / 2) * p) / p;
    pen.unit = side / 24;
    // The stroke is 2 design units in whole pixels, never less than one. A 16-point square has
    // unit 0.667: at 1 pixel per point 1.33 rounds to 1, at 1.5 pixels per point it is 2.
    pen.stroke_pixels = std::max(1, static_cast<int>(std::lround(2 * pen.unit * p)));
    pen.color = color;
    return pen;
}

Point IconPen::map(double x, double y) const {
    // A stroke is centred on its path, so an odd width needs a pixel's centre to fill whole
    // pixels. With unit 0.667 at 1 pixel per point, v = 6 falls on pixel 4: a 1-pixel stroke goes
    // to 4.5 and covers 4 to 5, while a 2-pixel stroke stays at 4 and covers 3 to 5.
    const auto snap = [&](double v) {
        const double px = (v * unit) * pixels_per_point;
        return stroke_pixels % 2 == 1 ? (std::floor(px) + 0.5) / pixels_per_point : std::round(px) / pixels_per_point;
    };
    // The origin already lies on whole pixels, so snapping the offset snaps the point.
    return {origin_x + snap(x), origin_y + snap(y)};
}

// Both end points are included, so 20 to 72 degrees gives ceil(5.2) = 6 segments and 7 points.
// Angles grow clockwise on screen because y points down; an `end` below `start` runs the other
// way.
std::vector<Point> icon_pen_arc_points(double cx, double cy, double radius, double start, double end) {
    const int n = std::max(2, static_cast<int>(std::ceil(std::abs(end - start) / 10)));
    std::vector<Point> out;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = (start + (end - start) * i / n) * std::numbers::pi / 180;
        out.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return out;
}

namespace ribbon_icon_drawing {

using Design = std::vector<Point>;

// Fades a colour to 45 % of its opacity. All four premultiplied channels are scaled alike, so
// converting back to straight colour keeps the hue apart from rounding; an opaque alpha of 255
// becomes 115.
Color secondary(Color c) {
    const std::uint32_t px = c.premultiplied().argb32();
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= static_cast<std::uint32_t>(std::lround(((px >> shift) & 0xFF) * 0.45)) << shift;
    return toolkit::PremultipliedColor::from_argb32(out).straight();
}

// Chains point runs into one path, so lines and arcs are stroked as a single shape.
Design operator+(Design a, const Design& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Design arc(double cx, double cy, double r, double a0, double a1) { return icon_pen_arc_points(cx, cy, r, a0, a1); }

// Turns design coordinates into painter shapes. It refers to the painter without owning it, so it
// must not outlive it; the pen is a copy, which lets one icon alter its own.
struct Drawer {
    const toolkit::Painter& p;
    IconPen pen;
    Color panel;

    void path(const Design& pts, bool closed, Color c) const {
        // The path below starts from mapped[0], which needs at least one point.
        if (pts.empty()) return;
        const double w = pen.stroke_width();
        std::vector<Point> mapped;
        for (Point q : pts) mapped.push_back(pen.map(q.x, q.y));
        // Discs as wide as the stroke round off the ends and corners. One-pixel strokes go without
        // them.
        if (pen.stroke_pixels >= 2)
            for (Point m : mapped) p.circle_filled(m, w / 2, c);
        toolkit::PathShape shape;
        shape.move_to(mapped[0]);
        for (std::size_t i = 1; i < mapped.size(); ++i) shape.line_to(mapped[i]);
        if (closed) shape.close();
        shape.stroke = toolkit::solid_stroke(c, w);
        p.add(std::move(shape));
    }
    void open(const Design& pts) const { path(pts, false, pen.color); }
    void closed(const Design& pts) const { path(pts, true, pen.color); }
    void faded(const Design& pts) const { path(pts, false, secondary(pen.color)); }
    void rect(double x1, double y1, double x2, double y2, double r, std::optional<Color> fill = {}) const {
        // Both corners are snapped and the size is taken from their difference, so all four edges
        // sit on the pixel grid, though the size may differ slightly from the exact scaled one.
        const Point a = pen.map(x1, y1), b = pen.map(x2, y2);
        toolkit::RectShape shape;
        shape.rect = {a.x, a.y, b.x - a.x, b.y - a.y};
        shape.radii = toolkit::CornerRadii::all(std::clamp(std::round(r * pen.unit), 0.0, 255.0));
        shape.fill = fill;
        shape.stroke = toolkit::solid_stroke(pen.color, pen.stroke_width());
        p.add(std::move(shape));
    }
    void pill(double x1, double y1, double x2, double y2, Color c) const {
        const Point a = pen.map(x1, y1), b = pen.map(x2, y2);
        toolkit::RectShape shape;
        shape.rect = {a.x, a.y, b.x - a.x, b.y - a.y};
        // Half the shorter side as radius makes the short ends round.
        shape.radii = toolkit::CornerRadii::all(
            std::clamp(std::round(std::min(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 2), 0.0, 255.0));
        shape.fill = c;
        p.add(std::move(shape));
    }
    // Every bar starts at x = 7, so only its right end and its height vary.
    void bar(double y1, double x2, double y2) const {
        const Point a = pen.map(7, y1), b = pen.map(x2, y2);
        toolkit::RectShape shape;
        shape.rect = {a.x, a.y, b.x - a.x, b.y - a.y};
        shape.radii = toolkit::CornerRadii::all(std::round(pen.unit / 2));
        shape.fill = pen.color;
        p.add(std::move(shape));
    }
    // Maps without snapping, so ring() and dot() keep their exact centre and radius.
    Point centre(double x, double y) const { return {pen.origin_x + x * pen.unit, pen.origin_y + y * pen.unit}; }
    void ring(double x, double y, double r) const {
        toolkit::CircleShape c;
        c.center = centre(x, y);
        c.radius = r * pen.unit;
        c.stroke = toolkit::solid_stroke(pen.color, pen.stroke_width());
        p.add(std::move(c));
    }
    void dot(double x, double y, double r) const { p.circle_filled(centre(x, y), r * pen.unit, pen.color); }
    // The 3 x 3 grid of Insert, Delete and Format.
    void cell_grid() const {
        // The grid ends at 15 units, leaving the lower right corner for the sign that each icon
        // using it adds.
        rect(3.5, 3.5, 15, 15, 1.5);
        faded({{9.25, 3.5}, {9.25, 15}});
        faded({{3.5, 9.25}, {15, 9.25}});
    }
    // Draws four lines, reading one start and one end for each; both lists must hold at least four
    // values, as their lengths are not checked.
    void rows(std::initializer_list<double> from, std::initializer_list<double> to) const {
        const double ys[] = {5, 10, 15, 20};
        auto f = from.begin();
        auto t = to.begin();
        for (int i = 0; i < 4; ++i, ++f, ++t) open({{*f, ys[i]}, {*t, ys[i]}});
    }
};

// The numbers are the callers' icon kinds, so renumbering a case changes which icon a button
// shows. An unknown kind draws nothing.
void draw(const Drawer& d, int kind) {
    switch (kind) {
    case 0:  // Transpose
        d.pill(8, 2.5, 21.5, 7.5, d.pen.color);
        d.pill(2.5, 8, 7.5, 21.5, secondary(d.pen.color));
        d.open(arc(8, 8, 11, 20, 72));
        // The arrowhead's middle point is the arc's end: 8 + 11 cos 72° = 11.40 and 8 + 11 sin 72°
        // = 18.46. Changing the arc means recomputing these points.
        d.open({{15.57, 20.15}, {11.40, 18.46}, {13.78, 14.65}});
        break;
    case 1:  // Undo
        d.open(Design{{4, 9}, {14.5, 9}} + arc(14.5, 14, 5, -90, 90) + Design{{14.5, 19}, {9, 19}});
        d.open({{8.5, 4.5}, {4, 9}, {8.5, 13.5}});
        break;
    case 2:  // Redo
        // Running from -90 down to -270 takes the arc round the left side; Undo's -90 to 90 takes
        // it round the right. Both end at y = 14 + 5 = 19, where the lower line begins.
        d.open(Design{{20, 9}, {9.5, 9}} + arc(9.5, 14, 5, -90, -270) + Design{{9.5, 19}, {15, 19}});
        d.open({{15.5, 4.5}, {20, 9}, {15.5, 13.5}});
        break;
    case 3:  // Paste
        d.rect(5, 4.5, 19, 21, 2);
        // Filled with the panel colour and drawn after the board, so it hides the board's top edge
        // behind it.
        d.rect(9, 2.5, 15, 6.5, 1, d.panel);
        d.open({{9, 12}, {15, 12}});
        d.open({{9, 16}, {13, 16}});
        break;
    case 4:  // Cut
        d.ring(6.5, 17.5, 3);
        d.ring(17.5, 17.5, 3);
        d.open({{8.5, 15.2}, {17, 3.5}});
        d.open({{15.5, 15.2}, {7, 3.5}});
        break;
    case 5:  // Copy
        d.rect(4, 4, 15, 15, 2);
        // The front sheet's fill covers the corner of the one behind; without it both outlines
        // would cross.
        d.rect(9, 9, 20, 20, 2, d.panel);
        break;
    case 6:  // Increase Font Size
    case 7:  // Decrease Font Size
        d.open({{3, 20}, {8.5, 6}, {14, 20}});
        d.open({{5.2, 15}, {11.8, 15}});
        d.open({{16, 7}, {22, 7}});
        // The two kinds differ only in this upright stroke, which turns the minus into a plus.
        if (kind == 6) d.open({{19, 4}, {19, 10}});
        break;
    case 8: {  // Bold, with a heavier pen
        Drawer heavy = d;
        // Only the copy's stroke changes. A 2-pixel stroke becomes lround(2.8) = 3, and map() then
        // snaps to pixel centres instead of edges; a 1-pixel stroke stays at 1.
        heavy.pen.stroke_pixels = static_cast<int>(std::lround(1.4 * d.pen.stroke_pixels));
        heavy.open(Design{{7, 4.5}, {12.5, 4.5}} + arc(12.5, 8.25, 3.75, -90, 90) + Design{{12.5, 12}, {7, 12}});
        heavy.open(Design{{7, 12}, {13.5, 12}} + arc(13.5, 15.75, 3.75, -90, 90) +
                   Design{{13.5, 19.5}, {7, 19.5}, {7, 4.5}});
        break;
    }
    case 9:  // Italic
        d.open({{10, 4.5}, {18, 4.5}});
        d.open({{6, 19.5}, {14, 19.5}});
        d.open({{14, 4.5}, {10, 19.5}});
        break;
    case 10:  // Underline
        // From 180 to 0 degrees the arc passes through 90, straight down, and so closes the bottom
        // of the U.
        d.open(Design{{7, 4}, {7, 10.5}} + arc(12, 10.5, 5, 180, 0) + Design{{17, 10.5}, {17, 4}});
        d.open({{5, 20.5}, {19, 20.5}});
        break;
    case 11:  // Strikethrough
        // The two arcs meet at (12, 12): the upper ends at 8 + 4, the lower starts at 16 - 4, and
        // the strike line runs through that point.
        d.open(arc(12, 8, 4, -15, -270));
        d.open(arc(12, 16, 4, -90, 165));
        d.open({{4, 12}, {20, 12}});
        break;
    case 12:  // Borders
        d.faded({{4, 20}, {4, 4}, {20, 4}, {20, 20}});
        d.faded({{12, 4}, {12, 20}});
        d.faded({{4, 12}, {20, 12}});
        // Drawn last and in full colour, so the bottom border stands out from the faded ones.
        d.open({{3, 20}, {21, 20}});
        break;
    case 13:  // Fill Color
        d.closed({{11, 3.5}, {19, 11.5}, {12, 18.5}, {4, 10.5}});
        d.open({{4, 10.5}, {19, 11.5}});
        d.dot(20.5, 17, 1.8);
        break;
    case 14:  // Font Color
        d.open({{5.5, 19}, {12, 3.5}, {18.5, 19}});
        d.open({{8, 13.5}, {16, 13.5}});
        break;
    case 15:  // Top Align
        d.rect(8, 7, 16, 16, 1.5);
        d.open({{3, 3.5}, {21, 3.5}});
        break;
    case 16:  // Middle Align
        d.rect(8, 6, 16, 18, 1.5);
        d.open({{3, 12}, {8, 12}});
        d.open({{16, 12}, {21, 12}});
        break;
    case 17:  // Bottom Align
        d.rect(8, 8, 16, 17, 1.5);
        d.open({{3, 20.5}, {21, 20.5}});
        break;
    case 18: d.rows({4, 4, 4, 4}, {20, 14, 20, 14}); break;  // Align Left
    case 19: d.rows({4, 7, 4, 7}, {20, 17, 20, 17}); break;  // Center
    case 20: d.rows({4, 10, 4, 10}, {20, 20, 20, 20}); break;  // Align Right
    case 21:  // Wrap Text
        d.open({{4, 6}, {20, 6}});
        d.open(Design{{4, 12}, {16.5, 12}} + arc(16.5, 15.25, 3.25, -90, 90) + Design{{16.5, 18.5}, {13, 18.5}});
        d.open({{15, 16.5}, {13, 18.5}, {15, 20.5}});
        d.open({{4, 18.5}, {9, 18.5}});
        break;
    case 22:  // Conditional Formatting
        d.rect(3.5, 3.5, 20.5, 20.5, 2.5);
        d.bar(7, 11, 9.5);
        d.bar(10.75, 14, 13.25);
        d.bar(14.5, 17, 17);
        break;
    case 23:  // Accounting Number Format
        d.rect(2.5, 6.5, 21.5, 17.5, 2);
        d.ring(12, 12, 2.75);
        d.dot(6, 12, 1.1);
        d.dot(18, 12, 1.1);
        break;
    case 24:  // Percent Style
        d.open({{18.5, 5.5}, {5.5, 18.5}});
        d.ring(7, 7, 2.5);
        d.ring(17, 17, 2.5);
        break;
    case 25:  // Comma Style
        d.dot(11, 11.5, 3);
        // The tail's arc starts at (8 + 6, 13) = (14, 13), exactly where the short line ends.
        d.open(Design{{14, 11.5}, {14, 13}} + arc(8, 13, 6, 0, 70));
        break;
    case 26:  // Increase Decimal
        d.dot(3.5, 14, 1.5);
        // A full turn gives 36 segments, each point snapped by the pen, unlike the circle that
        // ring() draws.
        d.closed(arc(9.5, 9.5, 2.6, 0, 360));
        d.closed(arc(17, 9.5, 2.6, 0, 360));
        d.open({{20, 20}, {8, 20}});
        d.open({{10.5, 17.5}, {8, 20}, {10.5, 22.5}});
        break;
    case 27:  // Decrease Decimal
        d.dot(3.5, 14, 1.5);
        d.closed(arc(9.5, 9.5, 2.6, 0, 360));
        d.open({{6, 20}, {18, 20}});
        d.open({{15.5, 17.5}, {18, 20}, {15.5, 22.5}});
        break;
    case 28:  // Insert
        d.cell_grid();
        d.open({{18.5, 14.5}, {18.5, 21.5}});
        d.open({{15, 18}, {22, 18}});
        break;
    case 29:  // Delete
        d.cell_grid();
        d.open({{15.5, 15}, {21, 20.5}});
        d.open({{21, 15}, {15.5, 20.5}});
        break;
    case 30:  // Format
        d.cell_grid();
        d.open({{13, 19.5}, {22, 19.5}});
        d.open({{15, 17.5}, {13, 19.5}, {15, 21.5}});
        d.open({{20, 17.5}, {22, 19.5}, {20, 21.5}});
        break;
    case 31: d.open({{18, 5}, {6, 5}, {12.5, 12}, {6, 19}, {18, 19}}); break;  // AutoSum
    case 32:  // Fill
        d.open({{12, 3.5}, {12, 15}});
        d.open({{7.5, 10.5}, {12, 15}, {16.5, 10.5}});
        d.open({{5, 20}, {19, 20}});
        break;
    case 33:  // Clear
        d.closed({{14, 3.5}, {21, 10.5}, {12.5, 19}, {8, 19}, {3.5, 14.5}});
        d.open({{9, 9}, {16, 16}});
        d.open({{12.5, 20.5}, {20.5, 20.5}});
        break;
    case 34: d.closed({{3.5, 4.5}, {20.5, 4.5}, {14, 12.5}, {14, 18.5}, {10, 20.5}, {10, 12.5}}); break;  // Sort & Filter
    case 35:  // Find
        d.ring(10.5, 10.5, 6.5);
        d.open({{15.5, 15.5}, {20.5, 20.5}});
        break;
    case 36:  // the folded "Font" group
        d.open({{3, 20}, {9, 4}, {15, 20}});
        d.open({{5.3, 14}, {12.7, 14}});
        d.closed(arc(18, 16.5, 3.5, 0, 360));
        d.open({{21.5, 13}, {21.5, 20}});
        break;
    case 37:  // the folded "Cells" group
        d.rect(3.5, 3.5, 20, 20, 1.5);
        d.open({{11.75, 3.5}, {11.75, 20}});
        d.open({{3.5, 11.75}, {20, 11.75}});
        break;
    case 38: d.open({{6, 9.5}, {12, 15.5}, {18, 9.5}}); break;  // chevron
    default: break;
    }
}

}  // namespace ribbon_icon_drawing

void paint_ribbon_icon(const toolkit::Painter& painter, Rect rect, int kind, Color color, Color panel) {
    // A new icon needs both a case in draw() and a larger kRibbonIconCount; with the case alone it
    // is turned away here.
    if (kind < 0 || kind >= kRibbonIconCount) return;
    const ribbon_icon_drawing::Drawer d{painter, IconPen::for_rect(rect, painter.ctx().pixels_per_point(), color),
                                        panel};
    ribbon_icon_drawing::draw(d, kind);
}

void paint_data_sheet_button_icon(const toolkit::Painter& painter, Rect rect, int kind, Color color) {
    paint_ribbon_icon(painter, rect, kind, color, ui_palette(painter.ctx()).icon_paper);
}

}  // namespace kg::sheet::ui
