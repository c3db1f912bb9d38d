/*
 * Draws the user interface's small icons from vector shapes and keeps the finished shapes for
 * reuse. paint_icon looks in a per-thread cache keyed by kind, rectangle and colour; on a miss,
 * build_icon fits a 16 x 16 design square into the rectangle and draw picks that kind's function
 * from the drawing table. Those functions speak in design units through IconPainter, which scales
 * them to points and adds shapes to the painter, here a recording one. Two separate helpers turn a
 * name into an icon kind and an opaque colour into a translucent one that looks the same on white.
 */
#include "components/ui-desktop/icons/vector_icons.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ascii_text.h"

namespace kg::sheet::ui {
// Named so that a unity batch's other files keep their own short names.
namespace vector_icon_drawing {

using toolkit::Color;
using toolkit::Point;
using toolkit::Rect;

// Fixed colours that do not follow the caller's ink. A drawing that uses them keeps those parts
// unchanged when the icon is painted in another ink, while its outlines change.
const Color kBlue = Color::rgb(0x2B7CD3);
const Color kGreen = Color::rgb(0x107C41);
const Color kAmber = Color::rgb(0xF2C32E);
const Color kOrange = Color::rgb(0xE87D2B);
const Color kRed = Color::rgb(0xD13B2F);
const Color kLightBlue = Color::rgb(0xD6E6F7);
const Color kPurple = Color::rgb(0x8855C8);
const Color kWhite = Color::rgb(0xFFFFFF);
const Color kBoard = Color::rgb(0xC89B5C);
const Color kClip = Color::rgb(0x8A8A8A);

// Ink at 45 %: each premultiplied channel, alpha included, scaled by 0.45.
Color faded(Color ink) {
    // Scaling alpha together with the premultiplied channels lowers the opacity and leaves the hue
    // alone once straight() divides alpha out again.
    const std::uint32_t px = ink.premultiplied().argb32();
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // The added 0.5 makes the truncating cast round to nearest: an opaque alpha of 255 gives
        // 115.25, stored as 115.
        const double c = static_cast<double>((px >> shift) & 0xFF) * 0.45 + 0.5;
        out |= static_cast<std::uint32_t>(std::clamp(c, 0.0, 255.0)) << shift;
    }
    return toolkit::PremultipliedColor::from_argb32(out).straight();
}

using Pts = std::initializer_list<Point>;

// Maps design units onto the icon square and adds the shapes.
struct IconPainter {
    // Borrowed, not owned: the painter must outlive this object, which build_icon ensures by
    // keeping it on its own stack.
    const toolkit::Painter& p;
    // Top left corner of the icon square in points, and the points per design unit. A 24-point
    // square has u = 1.5.
    double left = 0, top = 0, u = 0;
    // The caller's colour and its faded form; build_icon sets both before a drawing runs.
    Color ink, dim;

    // With left = 18, top = 0 and u = 1.5, the design centre (8, 8) lands on (30, 12).
    Point at(Point d) const { return {left + d.x * u, top + d.y * u}; }
    // Strokes grow with the icon only between 16 and 32 points. A 1.15 line stays 1.15 wide in an
    // 8-point icon, becomes 1.725 at 24 points and stops at 2.3 from 32 points up, so small icons
    // keep visible lines and large ones do not turn heavy.
    double stroke_width(double design) const { return design * std::min(std::max(u, 1.0), 2.0); }

    // Strokes an open polyline, so a closed outline has to repeat its first point at the end. The
    // width is in design terms and passes through stroke_width; without a colour the ink is used.
    // The round caps reach half the stroke width beyond both end points.
    void line(Pts pts, double w = 1.15, std::optional<Color> c = {}) const {
        std::vector<Point> mapped;
        for (Point q : pts) mapped.push_back(at(q));
        toolkit::Stroke s = toolkit::solid_stroke(c.value_or(ink), stroke_width(w));
        s.cap = toolkit::LineCap::Round;
        s.join = toolkit::LineJoin::Round;
        p.add(toolkit::PathShape::polyline(mapped, s));
    }
    void faint(Pts pts, double w = 1.15) const { line(pts, w, dim); }
    // Fills a closed polygon without any outline. The last point joins the first by itself, so
    // callers do not repeat it, unlike with line().
    void poly(Pts pts, std::optional<Color> c = {}) const {
        toolkit::PathShape shape;
        bool first = true;
        for (Point q : pts) {
            if (first) shape.move_to(at(q));
            else shape.line_to(at(q));
            first = false;
        }
        shape.close();
        shape.fill = c.value_or(ink);
        p.add(std::move(shape));
    }
    // Position and size scale with the icon, but the corner radius and the outline stay at 1 point
    // at any size. An absent fill leaves what was painted before visible inside the frame.
    void rect(double x, double y, double w, double h, std::optional<Color> fill, std::optional<Color> outline) const {
        toolkit::RectShape r;
        r.rect = {left + x * u, top + y * u, w * u, h * u};
        r.radii = toolkit::CornerRadii::all(1);
        r.fill = fill;
        // Drawn inside, the outline does not widen the rectangle, so boxes placed side by side
        // keep the gap their numbers give.
        if (outline) r.stroke = toolkit::solid_stroke(*outline, 1, toolkit::StrokePosition::Inside);
        p.add(std::move(r));
    }
    void box(double x, double y, double w, double h) const { rect(x, y, w, h, std::nullopt, ink); }
    void white(double x, double y, double w, double h) const { rect(x, y, w, h, kWhite, ink); }
    void filled(double x, double y, double w, double h, Color c) const { rect(x, y, w, h, c, std::nullopt); }
    // The radius scales with the icon, the outline stays 1 point wide. Dots pass the ink as fill
    // and no outline; rings do the reverse.
    void circle(double cx, double cy, double r, std::optional<Color> fill, std::optional<Color> outline) const {
        toolkit::CircleShape c;
        c.center = at({cx, cy});
        c.radius = r * u;
        c.fill = fill;
        if (outline) c.stroke = toolkit::solid_stroke(*outline, 1);
        p.add(std::move(c));
    }
    // Centres the string on (x, y) in both directions. The size is in design units, so a size 12
    // letter in a 24-point icon asks for an 18-point font.
    void text(double x, double y, double size, const char* s, const char* family = "cell",
              std::optional<Color> c = {}) const {
        // An icon square of zero size makes u = 0; this keeps a font of size zero from being
        // requested.
        if (size * u <= 0) return;
        toolkit::FontRequest f;
        f.family = family;
        f.size = size * u;
        p.text(at({x, y}), toolkit::Align2::center_center(), s, f, c.value_or(ink));
    }
    // Strokes one cubic from a to d, with b and c as control points. Unlike line(), the width is
    // taken in points as given and does not pass through stroke_width, so a caller that wants it
    // to grow with the icon must scale it first.
    void curve(Point a, Point b, Point c, Point d, double w, Color col) const {
        // A fully transparent colour would add a shape that shows nothing.
        if (col.a <= 0) return;
        toolkit::PathShape shape;
        shape.move_to(at(a)).cubic_to(at(b), at(c), at(d));
        toolkit::Stroke s = toolkit::solid_stroke(col, w);
        s.cap = toolkit::LineCap::Round;
        shape.stroke = s;
        p.add(std::move(shape));
    }
    // A white sheet with a folded corner's worth of faded text lines.
    void sheet(double x, double y, double w, double h) const {
        white(x, y, w, h);
        // Rows start 2.5 below the top and stop short of the last 1.5. For the Document icon, y =
        // 1.5 and h = 13 give rows at 4, 6, 8, 10 and 12.
        for (double ly = y + 2.5; ly < y + h - 1.5; ly += 2) faint({{x + 1.5, ly}, {x + w - 1.5, ly}});
    }
    // A 3 x 3 cell grid: outline, inner lines faded.
    void cells(double x, double y, double w, double h) const {
        // The lines fall at one and two thirds: a 12-wide grid at x = 2 has them at 6 and 10. The
        // outline follows last, to cover their ends in full ink, and has no fill, so colours laid
        // down before the call stay visible in the cells.
        for (int i = 1; i < 3; ++i) {
            faint({{x + w * i / 3, y}, {x + w * i / 3, y + h}});
            faint({{x, y + h * i / 3}, {x + w, y + h * i / 3}});
        }
        box(x, y, w, h);
    }
    // In the four arrow helpers the first coordinate along the shaft is the tail and the second
    // the tip, where the head's two 2.5-unit strokes meet. The order is not checked: arrow_left
    // and arrow_up expect the second value to be the smaller one, or the head points back along
    // the shaft.
    void arrow_right(double x1, double x2, double y, std::optional<Color> c = {}) const {
        line({{x1, y}, {x2, y}}, 1.15, c);
        line({{x2 - 2.5, y - 2.5}, {x2, y}, {x2 - 2.5, y + 2.5}}, 1.15, c);
    }
    void arrow_left(double x1, double x2, double y, std::optional<Color> c = {}) const {
        line({{x1, y}, {x2, y}}, 1.15, c);
        line({{x2 + 2.5, y - 2.5}, {x2, y}, {x2 + 2.5, y + 2.5}}, 1.15, c);
    }
    void arrow_down(double x, double y1, double y2, std::optional<Color> c = {}) const {
        line({{x, y1}, {x, y2}}, 1.15, c);
        line({{x - 2.5, y2 - 2.5}, {x, y2}, {x + 2.5, y2 - 2.5}}, 1.15, c);
    }
    void arrow_up(double x, double y1, double y2, std::optional<Color> c = {}) const {
        line({{x, y1}, {x, y2}}, 1.15, c);
        line({{x - 2.5, y2 + 2.5}, {x, y2}, {x + 2.5, y2 + 2.5}}, 1.15, c);
    }
    // A row is {y, x1, x2}, with the height first: {6.5, 8, 14} is a line at height 6.5 from x = 8
    // to x = 14.
    void lines(std::initializer_list<std::array<double, 3>> rows, bool faded_rows = false) const {
        for (const auto& r : rows) line({{r[1], r[0]}, {r[2], r[0]}}, 1.15, faded_rows ? dim : ink);
    }
};

using K = IconKind;
using IconDrawer = void (*)(const IconPainter&, IconKind);

// Drawings that two kinds share, told apart by the kind they are given.
void draw_outside_borders(const IconPainter& d, IconKind kind) {
    // The faded cross comes first so that the full-ink frame covers its ends.
    d.faint({{8, 2.5}, {8, 13.5}});
    d.faint({{2.5, 8}, {13.5, 8}});
    d.line({{2.5, 2.5}, {13.5, 2.5}, {13.5, 13.5}, {2.5, 13.5}, {2.5, 2.5}},
           kind == K::ThickOutsideBorders ? 1.6 : 1.15);
}

void draw_indent(const IconPainter& d, IconKind kind) {
    // The two middle rows start at x = 8, which leaves the left side free for the triangle. Its
    // tip is at (5.5, 8), towards the text, for the increase and at (2, 8), away from it, for the
    // decrease.
    d.lines({{3, 2, 14}, {6.5, 8, 14}, {9.5, 8, 14}, {13, 2, 14}});
    if (kind == K::IncreaseIndent) d.poly({{2, 5.5}, {5.5, 8}, {2, 10.5}});
    else d.poly({{5.5, 5.5}, {2, 8}, {5.5, 10.5}});
}

void draw_magnifier(const IconPainter& d, IconKind) {
    const Color ink = d.ink;
    d.circle(6.5, 6.5, 4, std::nullopt, ink);
    d.line({{9.5, 9.5}, {14, 14}}, 1.6);
}

void draw_grid(const IconPainter& d, IconKind kind) {
    d.cells(2, 2, 12, 12);
    // The first cell spans 2 to 6. Starting the tint at 2.5 and ending it at 6 keeps most of the
    // outer outline uncovered, although the tint is painted after the grid.
    if (kind == K::GridAlt) d.filled(2.5, 2.5, 3.5, 3.5, kLightBlue);
}

void draw_line_chart(const IconPainter& d, IconKind kind) {
    d.line({{2, 2}, {2, 14}, {14, 14}});
    d.line({{3.5, 11}, {6.5, 7}, {9.5, 9.5}, {13.5, 4}}, 1.3, kind == K::LineChart ? kBlue : kGreen);
    if (kind == K::LineChartAlt) d.line({{3.5, 12.5}, {7.5, 11}, {13.5, 9}}, 1.3, kOrange);
}

void draw_sort(const IconPainter& d, IconKind kind) {
    // Just the letters change places; the arrow points down in both icons, so the order reads from
    // top to bottom.
    const bool up = kind == K::SortAscending;
    d.text(5, 4.5, 6, up ? "A" : "Z", "cell-bold");
    d.text(5, 11.5, 6, up ? "Z" : "A", "cell-bold");
    d.arrow_down(12, 2.5, 13.5, kBlue);
}

void draw_outline_group(const IconPainter& d, IconKind kind) {
    d.line({{3, 2.5}, {3, 13.5}});
    d.lines({{3.5, 6, 14}, {7, 6, 14}, {10.5, 6, 14}}, true);
    // The white box has to follow the vertical line, as its fill hides the stretch from 6 to 10.
    // Its centre is (3, 8), where the next line draws a minus sign and the Ungroup stroke turns it
    // into a plus.
    d.white(1, 6, 4, 4);
    d.line({{2, 8}, {4, 8}});
    if (kind == K::Ungroup) d.line({{3, 7}, {3, 9}});
}

void draw_go_to_band(const IconPainter& d, IconKind kind) {
    const bool header = kind == K::GoToHeader;
    d.white(3, 1.5, 10, 13);
    // The page runs from 1.5 to 14.5, so a 2.5-high band at 2 or at 11.5 sits half a unit inside
    // its top or bottom edge. The side inset is also 0.5, which keeps the page's outline visible.
    d.filled(3.5, header ? 2 : 11.5, 9, 2.5, kLightBlue);
    if (header) d.arrow_up(8, 10.5, 6, kBlue);
    else d.arrow_down(8, 4, 9, kBlue);
}

// Each icon's shapes in its 16 x 16 design square; a kind not listed
// (None) draws nothing.
struct IconDrawing {
    IconKind kind;
    // Receives the kind as well, so that one function can stand in two entries and tell them
    // apart. Lambdas used here must not capture anything, or they would not convert to this plain
    // function pointer.
    IconDrawer draw;
};
// The order of entries has no effect, because draw() files them by kind; if a kind were listed
// twice, the later entry would win. Inside a drawing the order does matter: later shapes lie over
// earlier ones, and many icons use a white or coloured fill to hide what is behind.
const IconDrawing kIconDrawings[] = {
    {K::Paste,
     [](const IconPainter& d, IconKind) {
         // Back to front: the board, the clip on its top edge, then the sheet, whose white fill
         // hides the board's lower right part.
         d.filled(3, 2.5, 9, 12, kBoard);
         d.filled(5, 1.5, 5, 2.5, kClip);
         d.white(6.5, 6, 7.5, 9);
         for (double y : {8.5, 10.5, 12.5}) d.faint({{8, y}, {12.5, y}});
     }},
    {K::Cut,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.circle(5, 12, 2, std::nullopt, ink);
         d.circle(11, 12, 2, std::nullopt, ink);
         // The blades start about 1.9 units from the ring centres, practically on the rims of
         // radius 2, so no line runs through the handles.
         d.line({{6.3, 10.6}, {11.5, 2}});
         d.line({{9.7, 10.6}, {4.5, 2}});
     }},
    {K::Copy,
     [](const IconPainter& d, IconKind) {
         d.white(2.5, 2.5, 7.5, 9);
         // The front page's fill hides the overlapped corner of the first; swapping the two lines
         // would put the other page in front.
         d.white(6, 5.5, 7.5, 9);
     }},
    {K::FormatPainter,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.rect(2.5, 2, 10, 4, kAmber, ink);
         d.line({{12.5, 4}, {14, 4}, {14, 8}, {8, 8}, {8, 10}});
         d.filled(7, 10, 2, 4.5, ink);
     }},
    {K::Bold, [](const IconPainter& d, IconKind) { d.text(8, 8.5, 12, "B", "cell-bold"); }},
    {K::Italic, [](const IconPainter& d, IconKind) { d.text(8, 8.5, 12, "I", "cell-italic"); }},
    {K::Underline,
     [](const IconPainter& d, IconKind) {
         d.text(8, 7.5, 11, "U");
         d.line({{3.5, 14}, {12.5, 14}}, 1.2);
     }},
    {K::Strikethrough,
     [](const IconPainter& d, IconKind) {
         d.text(8, 8, 11, "S");
         d.line({{2.5, 8.5}, {13.5, 8.5}}, 1.2, kRed);
     }},
    {K::Borders,
     [](const IconPainter& d, IconKind) {
         d.faint({{2.5, 2.5}, {13.5, 2.5}, {13.5, 13.5}, {2.5, 13.5}, {2.5, 2.5}});
         d.faint({{8, 2.5}, {8, 13.5}});
         d.faint({{2.5, 8}, {13.5, 8}});
         // The stressed bottom edge goes over the faded frame at the same height and is half a
         // unit longer on both sides.
         d.line({{2, 13.5}, {14, 13.5}}, 1.6);
     }},
    {K::AllBorders,
     [](const IconPainter& d, IconKind) {
         d.line({{2.5, 2.5}, {13.5, 2.5}, {13.5, 13.5}, {2.5, 13.5}, {2.5, 2.5}});
         d.line({{8, 2.5}, {8, 13.5}});
         d.line({{2.5, 8}, {13.5, 8}});
     }},
    {K::DottedSquare,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         // Gives six dots a side: 2.5, 4.7, 6.9, 9.1, 11.3 and 13.5. The limit is 13.6 and not
         // 13.5 because the repeated addition of 2.2 may end a hair above 13.5 and would then lose
         // the last dot. The corner dots are drawn twice, once by a row and once by a column.
         for (double x = 2.5; x <= 13.6; x += 2.2) {
             d.circle(x, 2.5, 0.55, ink, std::nullopt);
             d.circle(x, 13.5, 0.55, ink, std::nullopt);
             d.circle(2.5, x, 0.55, ink, std::nullopt);
             d.circle(13.5, x, 0.55, ink, std::nullopt);
         }
     }},
    {K::OutsideBorders, draw_outside_borders},
    {K::ThickOutsideBorders, draw_outside_borders},
    {K::FillColor,
     [](const IconPainter& d, IconKind) {
         d.line({{7, 2}, {13, 8}, {8, 13}, {3, 8}, {7, 4}});
         // Covers the lower half of the tilted bucket, from its widest height at 8 down to its
         // bottom point, over the outline already drawn.
         d.poly({{3, 8}, {13, 8}, {8, 13}}, kAmber);
         d.filled(2, 13.5, 12, 2, kAmber);
     }},
    {K::FontColor,
     [](const IconPainter& d, IconKind) {
         d.line({{4, 11.5}, {8, 2.5}, {12, 11.5}});
         d.line({{5.5, 8.5}, {10.5, 8.5}});
         d.filled(2, 13, 12, 2, kRed);
     }},
    {K::AlignTop,
     [](const IconPainter& d, IconKind) {
         d.line({{2, 2.5}, {14, 2.5}});
         d.arrow_down(8, 5, 13);
     }},
    {K::AlignMiddle,
     [](const IconPainter& d, IconKind) {
         d.line({{2, 8}, {14, 8}});
         d.arrow_down(8, 2, 6);
         d.arrow_up(8, 14, 10);
     }},
    {K::AlignBottom,
     [](const IconPainter& d, IconKind) {
         d.line({{2, 13.5}, {14, 13.5}});
         d.arrow_down(8, 3, 11);
     }},
    {K::AlignLeft, [](const IconPainter& d, IconKind) { d.lines({{3.5, 2, 14}, {6.5, 2, 10}, {9.5, 2, 14}, {12.5, 2, 10}}); }},
    {K::AlignCenter, [](const IconPainter& d, IconKind) { d.lines({{3.5, 2, 14}, {6.5, 4, 12}, {9.5, 2, 14}, {12.5, 4, 12}}); }},
    {K::AlignRight, [](const IconPainter& d, IconKind) { d.lines({{3.5, 2, 14}, {6.5, 6, 14}, {9.5, 2, 14}, {12.5, 6, 14}}); }},
    {K::Orientation,
     [](const IconPainter& d, IconKind) {
         d.text(6, 9, 8, "ab", "cell-italic");
         d.line({{9, 13}, {14, 3}});
         d.line({{11.5, 3.5}, {14, 3}, {14.5, 5.5}});
     }},
    {K::DecreaseIndent, draw_indent},
    {K::IncreaseIndent, draw_indent},
    {K::WrapText,
     [](const IconPainter& d, IconKind) {
         d.lines({{3.5, 2, 14}, {12.5, 2, 6}});
         d.line({{2, 8}, {11, 8}});
         // Continues the line above from its end at (11, 8), swings right to about x = 13.6 and
         // comes back to x = 11 at height 12.5, where the arrowhead takes over. Moving one of
         // these parts means moving its neighbours too.
         d.curve({11, 8}, {14.5, 8}, {14.5, 12.5}, {11, 12.5}, 1.1, kBlue);
         d.poly({{11.5, 10.5}, {9, 12.5}, {11.5, 14.5}}, kBlue);
     }},
    {K::MergeCenter,
     [](const IconPainter& d, IconKind) {
         d.box(1.5, 3.5, 13, 9);
         // The two tips stop at 7 and 9 and so face each other across a gap around the centre line
         // at 8.
         d.arrow_right(3.5, 7, 8);
         d.arrow_left(12.5, 9, 8);
     }},
    {K::Accounting,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.rect(1.5, 4, 13, 8, kLightBlue, ink);
         d.text(8, 8, 8, "$", "cell-bold", kGreen);
     }},
    {K::Percent, [](const IconPainter& d, IconKind) { d.text(8, 8.5, 12, "%"); }},
    {K::Comma, [](const IconPainter& d, IconKind) { d.text(8, 6.5, 14, ",", "cell-bold"); }},
    {K::IncreaseDecimal,
     [](const IconPainter& d, IconKind) {
         d.text(8, 5, 6.5, ".00");
         d.arrow_left(14, 3, 12, kBlue);
     }},
    {K::DecreaseDecimal,
     [](const IconPainter& d, IconKind) {
         d.text(8, 5, 6.5, ".0");
         d.arrow_right(2, 13, 12, kBlue);
     }},
    {K::ConditionalFormatting,
     [](const IconPainter& d, IconKind) {
         d.box(2, 2, 12, 12);
         d.filled(4, 4.5, 4, 2, kRed);
         d.filled(4, 7.5, 6.5, 2, kAmber);
         d.filled(4, 10.5, 8, 2, kGreen);
     }},
    {K::FormatAsTable,
     [](const IconPainter& d, IconKind) {
         // Both bands must come before cells(), whose lines then run over them; the other way
         // round the fills would hide parts of the grid.
         d.filled(2, 2.5, 12, 3, kBlue);
         d.filled(2, 8.5, 12, 2.5, kLightBlue);
         d.cells(2, 2.5, 12, 11);
     }},
    {K::CellStyles,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.rect(2, 2.5, 5.5, 5, kAmber, ink);
         d.rect(8.5, 2.5, 5.5, 5, kLightBlue, ink);
         d.rect(2, 8.5, 5.5, 5, kGreen, ink);
         d.rect(8.5, 8.5, 5.5, 5, kWhite, ink);
     }},
    {K::InsertCells,
     [](const IconPainter& d, IconKind) {
         d.cells(2, 2, 9, 9);
         d.line({{12.5, 9}, {12.5, 15}}, 1.3, kGreen);
         d.line({{9.5, 12}, {15.5, 12}}, 1.3, kGreen);
     }},
    {K::DeleteCells,
     [](const IconPainter& d, IconKind) {
         d.cells(2, 2, 9, 9);
         d.line({{10, 10}, {15, 15}}, 1.3, kRed);
         d.line({{15, 10}, {10, 15}}, 1.3, kRed);
     }},
    {K::FormatCells,
     [](const IconPainter& d, IconKind) {
         d.cells(2, 2, 9, 9);
         d.poly({{14.5, 8.5}, {15.5, 9.5}, {10, 15}, {8.5, 15.5}, {9, 14}}, kBlue);
     }},
    {K::Sum, [](const IconPainter& d, IconKind) { d.line({{12, 3}, {4, 3}, {8.5, 8}, {4, 13}, {12, 13}}, 1.3); }},
    {K::Fill,
     [](const IconPainter& d, IconKind) {
         d.box(4, 2, 8, 12);
         d.arrow_down(8, 4, 11, kBlue);
     }},
    {K::Clear,
     [](const IconPainter& d, IconKind) {
         d.poly({{9, 2.5}, {14, 7.5}, {9.5, 12}, {4.5, 7}}, kRed);
         // Shares the edge from (4.5, 7) to (9.5, 12) with the red part, so the two pieces meet
         // without a gap. Change those points in both polygons together.
         d.poly({{4.5, 7}, {9.5, 12}, {8, 13.5}, {5, 13.5}, {2.5, 11}}, kLightBlue);
         d.line({{8, 13.5}, {14, 13.5}});
     }},
    {K::SortFilter,
     [](const IconPainter& d, IconKind) {
         d.text(4.5, 4.5, 6, "A", "cell-bold");
         d.text(4.5, 11.5, 6, "Z", "cell-bold");
         d.poly({{8, 3}, {15, 3}, {12.5, 7}, {12.5, 13}, {10.5, 12}, {10.5, 7}});
     }},
    {K::FindSelect, draw_magnifier},
    {K::Search, draw_magnifier},
    {K::Undo,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         // The 1.2 width is in points and stays the same at any icon size, while the arrowhead
         // below is a polygon and scales.
         d.curve({3, 7}, {7, 2}, {14, 4}, {12.5, 12}, 1.2, ink);
         d.poly({{1.5, 4}, {5.5, 7}, {1.5, 9.5}});
     }},
    {K::Redo,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.curve({13, 7}, {9, 2}, {2, 4}, {3.5, 12}, 1.2, ink);
         d.poly({{14.5, 4}, {10.5, 7}, {14.5, 9.5}});
     }},
    {K::Save,
     [](const IconPainter& d, IconKind) {
         d.rect(2.5, 2.5, 11, 11, kBlue, std::nullopt);
         d.white(4.5, 2.5, 7, 4);
         d.filled(5, 9, 6, 4.5, kWhite);
     }},
    {K::Home,
     [](const IconPainter& d, IconKind) {
         d.line({{2, 8}, {8, 2.5}, {14, 8}});
         d.line({{4, 6.5}, {4, 13.5}, {12, 13.5}, {12, 6.5}});
         d.rect(6.8, 9.5, 2.4, 4, kAmber, std::nullopt);
     }},
    {K::MoreCommands,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         for (double x : {4.0, 8.0, 12.0}) d.circle(x, 8, 1.1, ink, std::nullopt);
     }},
    {K::DropDown, [](const IconPainter& d, IconKind) { d.line({{4.5, 6.5}, {8, 10}, {11.5, 6.5}}, 1.2); }},
    {K::ChevronUp, [](const IconPainter& d, IconKind) { d.line({{4.5, 9.5}, {8, 6}, {11.5, 9.5}}, 1.2); }},
    {K::ChevronLeft, [](const IconPainter& d, IconKind) { d.line({{9.5, 4.5}, {6, 8}, {9.5, 11.5}}, 1.2); }},
    {K::ChevronRight, [](const IconPainter& d, IconKind) { d.line({{6.5, 4.5}, {10, 8}, {6.5, 11.5}}, 1.2); }},
    {K::Close,
     [](const IconPainter& d, IconKind) {
         d.line({{4, 4}, {12, 12}}, 1.3);
         d.line({{12, 4}, {4, 12}}, 1.3);
     }},
    {K::Check, [](const IconPainter& d, IconKind) { d.line({{3, 8.5}, {6.5, 12}, {13, 4.5}}, 1.3); }},
    {K::InsertFunction, [](const IconPainter& d, IconKind) { d.text(8, 8, 11, "fx", "cell-italic"); }},
    {K::Plus,
     [](const IconPainter& d, IconKind) {
         d.line({{8, 3}, {8, 13}}, 1.3);
         d.line({{3, 8}, {13, 8}}, 1.3);
     }},
    {K::Minus, [](const IconPainter& d, IconKind) { d.line({{3, 8}, {13, 8}}, 1.3); }},
    {K::Grid, draw_grid},
    {K::GridAlt, draw_grid},
    {K::Document, [](const IconPainter& d, IconKind) { d.sheet(3, 1.5, 10, 13); }},
    {K::SplitBox,
     [](const IconPainter& d, IconKind) {
         d.box(2, 2, 12, 12);
         d.line({{8, 2}, {8, 14}});
         d.line({{2, 8}, {14, 8}});
     }},
    {K::Table,
     [](const IconPainter& d, IconKind) {
         d.filled(2, 2.5, 12, 3.5, kBlue);
         d.cells(2, 2.5, 12, 11);
     }},
    {K::PivotTable,
     [](const IconPainter& d, IconKind) {
         d.filled(2, 2, 12, 3, kLightBlue);
         d.filled(2, 2, 3, 12, kLightBlue);
         d.box(2, 2, 12, 12);
         d.line({{5, 2}, {5, 14}});
         d.line({{2, 5}, {14, 5}});
         d.line({{8, 11}, {11, 11}, {11, 8}}, 1.15, kBlue);
     }},
    {K::Chart,
     [](const IconPainter& d, IconKind) {
         d.line({{2, 14}, {14, 14}});
         d.filled(3, 8, 2.5, 6, kBlue);
         d.filled(6.8, 4, 2.5, 10, kGreen);
         d.filled(10.6, 6, 2.5, 8, kOrange);
     }},
    {K::ChangeChartType,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.line({{2, 14}, {14, 14}});
         d.filled(3, 8, 2.5, 6, kBlue);
         d.filled(6.8, 5, 2.5, 9, kGreen);
         d.curve({9.5, 3}, {12, 1.5}, {14.5, 3.5}, {13.5, 7}, 1.1, ink);
         d.poly({{12, 6.5}, {13.5, 8.5}, {15, 6.5}});
     }},
    {K::LineChart, draw_line_chart},
    {K::LineChartAlt, draw_line_chart},
    {K::PieChart,
     [](const IconPainter& d, IconKind) {
         d.circle(8, 8, 6, kBlue, std::nullopt);
         // The quarter slice is a polygon with one extra point in place of the arc: (12, 3.4) is
         // about 6.1 from the centre, close to the disc's radius of 6. Its straight edges leave a
         // thin blue rim.
         d.poly({{8, 8}, {8, 2}, {12, 3.4}, {14, 8}}, kOrange);
     }},
    {K::Scatter,
     [](const IconPainter& d, IconKind) {
         d.line({{2, 2}, {2, 14}, {14, 14}});
         d.circle(5, 10.5, 1.2, kBlue, std::nullopt);
         d.circle(8, 7, 1.2, kOrange, std::nullopt);
         d.circle(11, 9, 1.2, kGreen, std::nullopt);
         d.circle(12.5, 4, 1.2, kBlue, std::nullopt);
     }},
    {K::Picture,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.rect(2, 3, 12, 10, kLightBlue, ink);
         d.poly({{3, 12}, {7, 7}, {10, 10}, {11.5, 8.5}, {13, 12}}, kGreen);
         d.circle(11, 5.5, 1.2, kAmber, std::nullopt);
     }},
    {K::Shapes,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.circle(5.5, 5.5, 3.5, kLightBlue, ink);
         d.rect(7, 7, 7, 7, kAmber, ink);
     }},
    {K::Link,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.rect(1.5, 5.5, 7.5, 5, std::nullopt, ink);
         d.rect(7, 5.5, 7.5, 5, std::nullopt, ink);
         d.line({{5.5, 8}, {10.5, 8}}, 1.3);
     }},
    {K::Comment,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.rect(2, 2.5, 12, 8.5, kLightBlue, ink);
         // The tail starts at 10.5, above the bubble's lower edge at 11, so the two overlap and no
         // gap can open between them.
         d.poly({{4.5, 10.5}, {8, 10.5}, {4.5, 14}});
         d.lines({{5, 4.5, 11.5}, {8, 4.5, 9.5}}, true);
     }},
    {K::Note,
     [](const IconPainter& d, IconKind) {
         d.poly({{2.5, 2.5}, {13.5, 2.5}, {13.5, 10}, {10, 13.5}, {2.5, 13.5}}, kAmber);
         // Meets the slanted edge of the sheet at (13.5, 10) and (10, 13.5) and so completes the
         // triangle of the folded corner.
         d.line({{13.5, 10}, {10, 10}, {10, 13.5}});
         d.lines({{5.5, 4.5, 11.5}, {8, 4.5, 9.5}}, true);
     }},
    {K::Text,
     [](const IconPainter& d, IconKind) {
         d.box(2, 2.5, 12, 11);
         d.text(8, 8, 9, "A");
     }},
    {K::Symbol, [](const IconPainter& d, IconKind) { d.text(8, 8.5, 12, "\xCE\xA9"); }},  // Omega
    {K::Checkbox,
     [](const IconPainter& d, IconKind) {
         d.white(2.5, 2.5, 11, 11);
         d.line({{4.5, 8}, {7, 10.5}, {11.5, 5.5}}, 1.3, kBlue);
     }},
    {K::UseInFormula,
     [](const IconPainter& d, IconKind) {
         d.text(5, 8, 8, "fx", "cell-italic");
         d.filled(9.5, 5, 4.5, 6, kLightBlue);
         d.line({{11, 7}, {12.5, 8}, {11, 9}}, 1.1);
     }},
    {K::DefineName,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.rect(1.5, 4.5, 13, 7, kLightBlue, ink);
         d.text(8, 8, 6.5, "abc", "cell-bold");
     }},
    {K::Trace,
     [](const IconPainter& d, IconKind) {
         d.circle(3.5, 12, 1.5, kBlue, std::nullopt);
         d.circle(12.5, 4, 1.5, kBlue, std::nullopt);
         d.line({{4.5, 11}, {11.5, 5}}, 1.15, kBlue);
         d.poly({{9, 4.5}, {12, 4.5}, {11.5, 7.5}}, kBlue);
     }},
    {K::Calculator,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.white(3.5, 1.5, 9, 13);
         d.filled(5, 3, 6, 3, kLightBlue);
         for (double y : {8.0, 10.5, 13.0})
             for (double x : {6.0, 8.0, 10.0}) d.circle(x, y, 0.6, ink, std::nullopt);
     }},
    {K::Filter,
     [](const IconPainter& d, IconKind) {
         d.poly({{2, 3}, {14, 3}, {9.5, 8.5}, {9.5, 13.5}, {6.5, 12}, {6.5, 8.5}});
     }},
    {K::SortAscending, draw_sort},
    {K::SortDescending, draw_sort},
    {K::RemoveDuplicates,
     [](const IconPainter& d, IconKind) {
         d.cells(2, 2, 9, 9);
         d.filled(2.5, 5.5, 8, 2, kLightBlue);
         d.line({{10, 10}, {14.5, 14.5}}, 1.3, kRed);
         d.line({{14.5, 10}, {10, 14.5}}, 1.3, kRed);
     }},
    {K::TextToColumns,
     [](const IconPainter& d, IconKind) {
         d.box(1.5, 3, 5.5, 10);
         d.box(9, 3, 5.5, 10);
         d.arrow_right(5, 11, 8, kBlue);
     }},
    {K::Validation,
     [](const IconPainter& d, IconKind) {
         d.box(2, 2.5, 12, 9);
         d.line({{4, 7}, {6.5, 9.5}, {11.5, 4.5}}, 1.3, kGreen);
         d.circle(12.5, 12.5, 2.5, kRed, std::nullopt);
         d.line({{11.5, 11.5}, {13.5, 13.5}}, 1.1, kWhite);
     }},
    {K::Group, draw_outline_group},
    {K::Ungroup, draw_outline_group},
    {K::Subtotal,
     [](const IconPainter& d, IconKind) {
         d.lines({{3, 2, 14}, {6, 2, 14}}, true);
         d.line({{2, 9}, {14, 9}});
         d.text(8, 12.5, 6, "\xCE\xA3", "cell-bold", kBlue);  // Sigma
     }},
    {K::Lock,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.rect(3.5, 7, 9, 7, kAmber, ink);
         // An open line whose two feet end at y = 7, the top edge of the body, so that the shackle
         // and body touch.
         d.line({{5.5, 7}, {5.5, 4.5}, {8, 2.5}, {10.5, 4.5}, {10.5, 7}}, 1.2);
     }},
    {K::Spelling,
     [](const IconPainter& d, IconKind) {
         d.text(6, 5.5, 7, "abc", "cell-bold");
         d.line({{6, 11.5}, {8.5, 14}, {14, 8.5}}, 1.3, kGreen);
     }},
    {K::FreezePanes,
     [](const IconPainter& d, IconKind) {
         d.cells(2, 2, 12, 12);
         d.line({{2, 6}, {14, 6}}, 1.5, kBlue);
         d.line({{6, 2}, {6, 14}}, 1.5, kBlue);
     }},
    {K::Zoom,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.circle(6.5, 6.5, 4.5, std::nullopt, ink);
         d.line({{9.8, 9.8}, {14, 14}}, 1.6);
         d.line({{4.5, 6.5}, {8.5, 6.5}});
         d.line({{6.5, 4.5}, {6.5, 8.5}});
     }},
    {K::Theme,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.circle(8, 8, 6, kWhite, ink);
         d.circle(5.5, 6, 1.3, kRed, std::nullopt);
         d.circle(9, 4.5, 1.3, kAmber, std::nullopt);
         d.circle(11.5, 7.5, 1.3, kGreen, std::nullopt);
         d.circle(9.5, 11, 1.3, kBlue, std::nullopt);
     }},
    {K::PageLayout,
     [](const IconPainter& d, IconKind) {
         d.white(3, 1.5, 10, 13);
         d.faint({{3, 4}, {13, 4}});
         d.faint({{3, 12}, {13, 12}});
         d.faint({{5.5, 1.5}, {5.5, 14.5}});
         d.faint({{10.5, 1.5}, {10.5, 14.5}});
     }},
    {K::Windows,
     [](const IconPainter& d, IconKind) {
         d.white(2, 2, 9, 7);
         d.white(5, 6, 9, 7);
         d.filled(5, 6, 9, 1.8, kBlue);
     }},
    {K::TableWithArrow,
     [](const IconPainter& d, IconKind) {
         d.cells(2, 2, 9, 9);
         d.line({{9, 13.5}, {14, 13.5}, {14, 9}}, 1.15, kBlue);
         // The head's right corner is at x = 16, the very edge of the design square, so this icon
         // has no margin left on that side.
         d.poly({{12, 10}, {14, 7.5}, {16, 10}}, kBlue);
     }},
    {K::PdfDocument,
     [](const IconPainter& d, IconKind) {
         d.white(3, 1.5, 10, 13);
         d.filled(1.5, 7, 9, 4.5, kRed);
         d.text(6, 9.25, 3.6, "PDF", "cell-bold", kWhite);
     }},
    {K::Selection,
     [](const IconPainter& d, IconKind) {
         // The first point appears again at the end because line() does not close the outline
         // itself.
         d.line({{4, 2}, {4, 13}, {7, 10}, {9.5, 14.5}, {11, 13.5}, {8.5, 9.5}, {12.5, 9}, {4, 2}});
     }},
    {K::Console,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         // The dark ground is fixed and not taken from the ink, since the prompt on it is drawn in
         // white whatever the ink is.
         d.rect(1.5, 2.5, 13, 11, Color::rgb(0x202020), ink);
         d.line({{4, 6}, {6.5, 8}, {4, 10}}, 1.15, kWhite);
         d.line({{8, 10.5}, {11.5, 10.5}}, 1.15, kWhite);
     }},
    {K::Pen,
     [](const IconPainter& d, IconKind) {
         d.poly({{11, 2}, {14, 5}, {6, 13}, {3, 13}, {3, 10}}, kBlue);
         d.line({{9.5, 3.5}, {12.5, 6.5}}, 1.1, kWhite);
     }},
    {K::Share,
     [](const IconPainter& d, IconKind) {
         d.circle(12, 3.5, 1.8, kBlue, std::nullopt);
         d.circle(4, 8, 1.8, kBlue, std::nullopt);
         d.circle(12, 12.5, 1.8, kBlue, std::nullopt);
         d.line({{5.5, 7}, {10.5, 4.5}});
         d.line({{5.5, 9}, {10.5, 11.5}});
     }},
    {K::Settings,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         for (int i = 0; i < 8; ++i) {
             // Eight teeth, 45 degrees apart. For i = 1 the tooth runs from about (10.83, 10.83)
             // to (12.45, 12.45).
             const double a = i * 3.14159265358979 / 4;
             d.line({{8 + 4 * std::cos(a), 8 + 4 * std::sin(a)}, {8 + 6.3 * std::cos(a), 8 + 6.3 * std::sin(a)}}, 1.6);
         }
         // Must follow the teeth: they start at radius 4, inside this disc of radius 4.3, and its
         // white fill hides their inner ends.
         d.circle(8, 8, 4.3, kWhite, ink);
         d.circle(8, 8, 1.7, std::nullopt, ink);
     }},
    {K::ProgressRing,
     [](const IconPainter& d, IconKind) {
         d.circle(8, 8, 5.5, std::nullopt, d.dim);
         // Covers the top right quarter of the faded ring, from (8, 2.5) to (13.5, 8). As curve()
         // takes its width in points, the limits of stroke_width are repeated here: 1.5 points up
         // to a 16-point icon and 3 from 32 points on.
         d.curve({8, 2.5}, {11.5, 2.5}, {13.5, 5}, {13.5, 8}, 1.5 * std::min(std::max(d.u, 1.0), 2.0), kBlue);
     }},
    {K::SheetName,
     [](const IconPainter& d, IconKind) {
         d.white(2, 2, 12, 9);
         // The tab overlaps the sheet, whose lower edge is at 11, and its white fill hides that
         // edge where they cross.
         d.rect(4, 9.5, 7, 4, kWhite, kGreen);
         d.line({{5.5, 11.5}, {9.5, 11.5}}, 1.15, kGreen);
     }},
    {K::AllSheets,
     [](const IconPainter& d, IconKind) {
         d.white(4, 1.5, 10, 9);
         d.white(2, 4, 10, 9);
         d.rect(3.5, 11, 6, 3.5, kWhite, kGreen);
     }},
    {K::Book,
     [](const IconPainter& d, IconKind) {
         d.filled(2, 2, 12, 12, kGreen);
         // Leaves a green frame 2 units wide around the page.
         d.filled(4, 4, 8, 8, kWhite);
         d.line({{8, 4}, {8, 12}}, 1.15, kGreen);
         d.line({{4, 8}, {12, 8}}, 1.15, kGreen);
     }},
    {K::Folder,
     [](const IconPainter& d, IconKind) {
         d.poly({{1.5, 3}, {6, 3}, {7.5, 4.5}, {14.5, 4.5}, {14.5, 13}, {1.5, 13}}, kAmber);
         d.line({{1.5, 6.5}, {14.5, 6.5}}, 1.15, kOrange);
     }},
    {K::OpenFolder,
     [](const IconPainter& d, IconKind) {
         d.poly({{1.5, 3}, {6, 3}, {7.5, 4.5}, {13, 4.5}, {13, 7}, {1.5, 7}}, kOrange);
         // The front flap starts at 7, exactly where the back panel ends, and leans outward to x =
         // 15.
         d.poly({{1.5, 13}, {3.5, 7}, {15, 7}, {13, 13}}, kAmber);
     }},
    {K::GoToHeader, draw_go_to_band},
    {K::GoToFooter, draw_go_to_band},
    {K::PageNumber, [](const IconPainter& d, IconKind) { d.text(8, 8, 11, "#", "cell-bold"); }},
    {K::NumberOfPages,
     [](const IconPainter& d, IconKind) {
         d.white(4.5, 1.5, 9, 11);
         d.white(2.5, 3.5, 9, 11);
         d.text(7, 9, 7, "#", "cell-bold");
     }},
    {K::CurrentDate,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.white(2, 3, 12, 11);
         // The red header covers the top of the page's outline, so the two binder rings have to be
         // drawn after it.
         d.filled(2, 3, 12, 3, kRed);
         d.line({{5, 1.5}, {5, 4}});
         d.line({{11, 1.5}, {11, 4}});
         for (double y : {8.5, 11.5})
             for (double x : {5.0, 8.0, 11.0}) d.circle(x, y, 0.6, ink, std::nullopt);
     }},
    {K::CurrentTime,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.circle(8, 8, 6, kWhite, ink);
         // One line with its bend at the centre (8, 8) gives both hands and a round joint between
         // them.
         d.line({{8, 4}, {8, 8}, {11, 10}});
     }},
    {K::FileName,
     [](const IconPainter& d, IconKind) {
         d.white(3, 1.5, 10, 13);
         d.text(8, 9, 6, "ab", "cell-bold", kBlue);
     }},
    {K::Back,
     [](const IconPainter& d, IconKind) {
         d.line({{13, 8}, {3, 8}}, 1.3);
         d.line({{7.5, 3.5}, {3, 8}, {7.5, 12.5}}, 1.3);
     }},
    {K::PageOutline,
     [](const IconPainter& d, IconKind) {
         d.line({{4, 1.5}, {10, 1.5}, {13, 4.5}, {13, 14.5}, {4, 14.5}, {4, 1.5}});
     }},
    {K::Info,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.circle(8, 8, 6, std::nullopt, ink);
         d.circle(8, 5, 0.9, ink, std::nullopt);
         d.line({{8, 7.5}, {8, 11.5}}, 1.4);
     }},
    {K::Print,
     [](const IconPainter& d, IconKind) {
         const Color ink = d.ink;
         d.white(4.5, 1.5, 7, 4);
         d.rect(2, 5.5, 12, 6, kLightBlue, ink);
         // Lies over the printer body from 9.5 to its lower edge at 11.5 and sticks out below, as
         // a sheet leaving the machine.
         d.white(4.5, 9.5, 7, 5);
         d.faint({{6, 12}, {10, 12}});
     }},
};

// Runs the drawing for a kind, or does nothing when there is none. The lookup table is filled on
// the first call, which the language makes safe across threads, and afterwards a kind costs one
// array access instead of a search through the list.
void draw(const IconPainter& d, IconKind kind) {
    static const std::array<IconDrawer, kIconKindCount> by_kind = [] {
        // The braces set all entries to null, and null is how a kind without a drawing is
        // recognised below.
        std::array<IconDrawer, kIconKindCount> table{};
        // There is no range check here, so every kind in the list must be below kIconKindCount; a
        // larger one would write past the array.
        for (const IconDrawing& e : kIconDrawings) table[static_cast<std::size_t>(e.kind)] = e.draw;
        return table;
    }();
    const auto at = static_cast<std::size_t>(kind);
    if (at < by_kind.size() && by_kind[at] != nullptr) by_kind[at](d, kind);
}

}  // namespace vector_icon_drawing

namespace vector_icon_drawing {

// The shapes of the icons drawn lately, by everything they depend on: the
// kind, the rectangle (place and size, in points: the pixels follow from
// the frame's scale), the ink, and the fonts its letters are measured in.
// A window's idle frames draw the same icons at the same places, so they
// paint the kept shapes by reference instead of building them (an icon with
// letters copies its shapes, so a frame's texts stay where its list shows
// them). Per thread, as painters are; it starts over when full or when the
// fonts change (a frame still holding a group keeps it alive).
struct IconKey {
    // Compared exactly, field by field: an icon moved by a fraction of a point, or painted in a
    // slightly different colour, is another entry with shapes of its own.
    IconKind kind;
    double x, y, width, height;
    float r, g, b, a;
    friend bool operator==(const IconKey&, const IconKey&) = default;
};
struct IconKeyHash {
    std::size_t operator()(const IconKey& k) const noexcept {
        // The values' bits, mixed (zero's sign dropped, as == does): a
        // lookup a frame for every icon shown.
        std::uint64_t h = static_cast<std::uint64_t>(k.kind);
        // Takes the fields in a fixed order, so swapping x and y normally gives another hash. The
        // multiplier is odd, which makes the step reversible in 64 bits: two different states
        // never merge when the same bits are mixed in.
        const auto mix = [&h](std::uint64_t bits) { h = (h ^ bits) * 1099511628211ULL; };
        for (double v : {k.x, k.y, k.width, k.height}) mix(v == 0 ? 0 : std::bit_cast<std::uint64_t>(v));
        for (float v : {k.r, k.g, k.b, k.a}) mix(v == 0 ? 0 : std::bit_cast<std::uint32_t>(v));
        // Coordinates such as 10.0 and 12.0 differ only in their high bits, and a multiplication
        // carries only upwards. Folding the upper bits down lets them reach the low end of the
        // hash too.
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};
// Bounds the entries per thread. Reaching it empties the whole cache rather than dropping the
// oldest icons, which needs no record of use and costs one rebuild of the icons still shown.
constexpr std::size_t kIconCacheLimit = 2048;
struct KeptIcon {
    // Shared with the frames that paint it, hence const: a change to the list would alter frames
    // already recorded.
    std::shared_ptr<const toolkit::PaintList> shapes;
    // Found once when the icon is built, so that later paints need not search the shapes again.
    bool has_text = false;
};
struct IconCache {
    // Owning the font set, not just remembering its address, keeps the comparison in paint_icon
    // sound: a new set can never be created at the address of the one held here.
    std::shared_ptr<toolkit::FontSet> fonts;
    std::unordered_map<IconKey, KeptIcon, IconKeyHash> shapes;
};

// Centres the largest square that fits into the rectangle. For x = 10, y = 0, width 40 and height
// 24, the side is 24, left = 10 + 20 - 12 = 18, top = 0 and u = 1.5.
void build_icon(const toolkit::Painter& painter, toolkit::Rect rect, IconKind kind, toolkit::Color color) {
    // A negative width or height counts as zero. The points then all fall on one spot and text()
    // adds nothing.
    const double s = std::max(0.0, std::min(rect.width, rect.height));
    IconPainter d{painter, 0, 0, 0, color, color};
    d.left = rect.x + rect.width / 2 - s / 2;
    d.top = rect.y + rect.height / 2 - s / 2;
    d.u = s / 16;
    d.ink = color;
    d.dim = faded(color);
    draw(d, kind);
}

}  // namespace vector_icon_drawing

void paint_icon(const toolkit::Painter& painter, toolkit::Rect rect, IconKind kind, toolkit::Color color) {
    // Turned away before the cache is touched, so that a kind outside the range does not take up
    // an entry.
    if (static_cast<int>(kind) >= kIconKindCount) return;
    // One cache per thread, so neither the lookup nor the insertion needs a lock.
    thread_local vector_icon_drawing::IconCache cache;
    std::shared_ptr<toolkit::FontSet> fonts = painter.ctx().fonts_shared();
    // Tested before the insertion below, so the map never exceeds the limit and the reference
    // taken from it cannot be wiped by this clear. At 2048 entries the next call starts over, even
    // if its icon was among them.
    if (cache.fonts != fonts || cache.shapes.size() >= vector_icon_drawing::kIconCacheLimit) {
        cache.shapes.clear();
        cache.fonts = std::move(fonts);
    }
    const vector_icon_drawing::IconKey key{kind,    rect.x,  rect.y,  rect.width, rect.height,
                                           color.r, color.g, color.b, color.a};
    // One lookup serves both cases: it finds the kept icon or inserts an empty one, and fresh says
    // which.
    auto [it, fresh] = cache.shapes.try_emplace(key);
    vector_icon_drawing::KeptIcon& kept = it->second;
    if (fresh) {
        auto built = std::make_shared<toolkit::PaintList>();
        // Records the shapes into the new list instead of the frame, so even the first paint goes
        // through the same output steps below as later ones.
        vector_icon_drawing::build_icon(painter.recording_into(built->shapes), rect, kind, color);
        kept.has_text = std::any_of(built->shapes.begin(), built->shapes.end(), [](const toolkit::Shape& s) {
            return std::holds_alternative<toolkit::TextShape>(s);
        });
        kept.shapes = std::move(built);
    }
    // A kind without a drawing is kept as an empty list, so it is not built again on the next
    // paint and adds nothing to the frame.
    if (kept.shapes->shapes.empty()) return;
    if (kept.has_text) {
        // Adds the shapes one by one, so the frame gets its own copies and its texts stand
        // directly in its list.
        for (const toolkit::Shape& shape : kept.shapes->shapes) painter.add(shape);
        return;
    }
    // Hands over a reference to the whole list. The group shares ownership, so clearing the cache
    // later leaves a frame that still uses it intact.
    painter.add(toolkit::ShapeGroup{kept.shapes});
}

// Finds an icon by its plain name, ignoring ASCII case: "Line Chart" matches "line chart" and
// gives the kind numbered 63. Spaces are not trimmed, and a name that is not listed gives None,
// which paints nothing.
IconKind icon_kind_by_name(std::string_view name) {
    struct Entry {
        const char* name;
        std::uint8_t kind;
    };
    // The numbers are cast to IconKind unchecked, so they depend on the enum's numeric values. If
    // those values change, this table must change with them, as the compiler will not notice a
    // mismatch.
    static constexpr Entry kNames[] = {
        {"check", 50}, {"close", 49}, {"plus", 52}, {"minus", 58}, {"chart", 61}, {"line chart", 63},
        {"pie chart", 64}, {"scatter", 65}, {"table", 59}, {"sum", 37}, {"filter", 79}, {"lock", 88},
        {"comment", 69}, {"note", 70}, {"picture", 66}, {"book", 107}, {"folder", 108}, {"search", 102},
        {"calculator", 78}, {"link", 68}, {"pen", 100}, {"share", 101}, {"settings", 103}, {"home", 45},
        {"save", 44}, {"theme", 93}, {"shapes", 67}, {"text", 71}, {"trace", 77}, {"validation", 84},
    };
    // A linear search, ended by the first match; with a table this short nothing more is needed.
    for (const Entry& e : kNames)
        if (ascii_iequals(e.name, name)) return static_cast<IconKind>(e.kind);
    return IconKind::None;
}

// Finds the colour that, at alpha 89 of 255 (about 35 %) over white, looks like the given opaque
// one. The result is premultiplied, so no channel exceeds 89. For an input of 230 the channel is
// 64, and white showing through adds 166, which makes 230 again.
TranslucentColor translucent_color(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto channel = [](std::uint8_t c) {
        // Solves c = 255 - 0.35 * (255 - t) for t: 230 gives 183.57, rounded to 184. Inputs of 165
        // and below would need a negative t and are clamped to 0, so darker colours come out
        // lighter on white than asked, at about 166.
        const int t = static_cast<int>(std::lround(std::clamp(255.0 - (255.0 - c) / 0.35, 0.0, 255.0)));
        // Multiplies by 89 / 255 with rounding but no division: for t = 184, v is 16504, v >> 8 is
        // 64, and (16504 + 64) >> 8 gives 64.
        const int v = t * 89 + 128;
        return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
    };
    // The alpha has to stay equal to the 89 used in channel, or the channels would no longer be
    // premultiplied by it.
    return {channel(r), channel(g), channel(b), 89};
}

}  // namespace kg::sheet::ui
