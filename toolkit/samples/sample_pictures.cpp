/*
 * Builds two paint lists from hard-coded coordinates: a sheet of labelled panels showing
 * rectangles, circles, lines, paths, meshes, text and textures, and a spreadsheet-like frame whose
 * cell contents are computed from a seed. Small helpers make a text or a stroke with common
 * defaults, which the panels amend before adding the shape. Shapes are added back to front, so the
 * order of the add calls decides what covers what. Nothing is random or read from outside, so
 * equal arguments give equal lists.
 */
#include "toolkit/samples/sample_pictures.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace kg::toolkit {
namespace {

constexpr double kPi = std::numbers::pi;

// Sets only text, font, origin and colour; layout, rotation and clip keep their defaults, and
// callers that need them change the returned shape.
TextShape label(std::string text, Point at, double size = 13, Color color = Color::rgb(0x202124)) {
    TextShape t;
    t.text = std::move(text);
    t.font = {"Liberation Sans", size, 400, false};
    t.origin = at;
    t.color = color;
    return t;
}

// Dashes, cap and join keep their defaults. Callers set them on the shape after assigning the
// stroke.
Stroke stroke(std::uint32_t rgb, double width, StrokePosition position = StrokePosition::Centred) {
    Stroke s;
    s.color = Color::rgb(rgb);
    s.width = width;
    s.position = position;
    return s;
}

// A thin red outline of the geometric edge, to show where a stroke lies.
void edge_marker(PaintList& list, const Rect& r, double radius) {
    // No fill is set, so the marker leaves what it is drawn over visible. Its 1 px stroke is
    // centred, half a pixel on each side of the edge.
    RectShape edge;
    edge.rect = r;
    edge.radii = CornerRadii::all(radius);
    edge.stroke = stroke(0xE53935, 1);
    list.add(edge);
}

void rect_panel(PaintList& list) {
    list.add(label("Rounded rectangles: per-corner radii; stroke inside, centred, outside (red: the edge)", {20, 14}));
    RectShape a;
    a.rect = {30, 44, 120, 80};
    a.radii = {0, 12, 30, 6};
    a.fill = Color::rgb(0x4285F4);
    list.add(a);
    const StrokePosition positions[] = {StrokePosition::Inside, StrokePosition::Centred, StrokePosition::Outside};
    const char* names[] = {"inside", "centred", "outside"};
    for (int i = 0; i < 3; ++i) {
        RectShape r;
        // A step of 140 with a width of 100 leaves 40 px between boxes (x = 190, 330, 470), enough
        // for the 10 px stroke that lies wholly outside the third one.
        r.rect = {190.0 + i * 140, 50, 100, 70};
        r.radii = CornerRadii::all(14);
        r.fill = Color::rgb(0xE8F0FE);
        r.stroke = stroke(0x1A73E8, 10, positions[i]);
        list.add(r);
        // Added after the box, since the wide stroke would otherwise cover the red line.
        edge_marker(list, r.rect, 14);
        list.add(label(names[i], {215.0 + i * 140, 128}, 12));
    }
    RectShape dashed;
    dashed.rect = {620, 50, 120, 70};
    dashed.radii = {20, 0, 20, 0};
    dashed.stroke = stroke(0x188038, 3);
    // The stroke of this shape is optional, so it must be assigned before its dashes are reached
    // through the arrow. The pattern is 10 on, 5 off, 2 on, 5 off, repeating every 22 px.
    dashed.stroke->dashes = {10, 5, 2, 5};
    list.add(dashed);
    RectShape translucent;
    translucent.rect = {780, 40, 150, 90};
    // A radius of 45 is half the height of 90, so the left and right ends become half circles.
    translucent.radii = CornerRadii::all(45);
    translucent.fill = Color::rgb(0xFBBC04, 0.6f);
    translucent.stroke = stroke(0xEA4335, 2);
    list.add(translucent);
}

void circle_panel(PaintList& list) {
    list.add(label("Circles: fill; ring inside, centred, outside; dashed ring", {20, 160}));
    const StrokePosition positions[] = {StrokePosition::Inside, StrokePosition::Centred, StrokePosition::Outside};
    for (int i = 0; i < 3; ++i) {
        CircleShape c;
        // Centres are 120 px apart; with the 8 px stroke outside, a circle reaches 44 px from its
        // centre, so neighbours stay 32 px or more apart.
        c.center = {80.0 + i * 120, 225};
        c.radius = 36;
        c.fill = Color::rgb(0xFCE8E6);
        c.stroke = stroke(0xD93025, 8, positions[i]);
        list.add(c);
        CircleShape edge;
        edge.center = c.center;
        edge.radius = 36;
        edge.stroke = stroke(0x202124, 1);
        list.add(edge);
    }
    CircleShape dashed;
    dashed.center = {440, 225};
    dashed.radius = 36;
    dashed.stroke = stroke(0x9334E6, 4);
    dashed.stroke->dashes = {8, 6};
    dashed.stroke->cap = LineCap::Round;
    list.add(dashed);
}

void line_panel(PaintList& list) {
    list.add(label("Lines, polylines and Bézier paths with dashes", {520, 160}));
    const LineCap caps[] = {LineCap::Butt, LineCap::Round, LineCap::Square};
    for (int i = 0; i < 3; ++i) {
        LineShape l;
        l.from = {540, 190.0 + i * 18};
        l.to = {680, 190.0 + i * 18};
        l.stroke = stroke(0x202124, 7);
        l.stroke.cap = caps[i];
        // Square caps lengthen each dash by half the stroke width at both ends: with a width of 7,
        // the 8 px gaps shrink to 1 px.
        if (i == 2) l.stroke.dashes = {12, 8};
        list.add(l);
    }
    list.add(PathShape::polyline({{700, 250}, {730, 190}, {760, 240}, {790, 195}, {820, 245}},
                                 [] {
                                     Stroke s = stroke(0x1E8E3E, 3);
                                     s.join = LineJoin::Round;
                                     s.dashes = {6, 3};
                                     return s;
                                 }()));
    PathShape wave;
    // The two control points lie on opposite sides of the line between the ends, which bends the
    // single cubic into an S.
    wave.move_to({840, 250}).cubic_to({860, 160}, {900, 300}, {930, 190});
    wave.stroke = stroke(0xE37400, 4);
    wave.stroke->cap = LineCap::Round;
    list.add(wave);
}

void path_panel(PaintList& list) {
    list.add(label("Closed Bézier paths: fill with inside and outside strokes; even-odd star", {20, 290}));
    const StrokePosition positions[] = {StrokePosition::Inside, StrokePosition::Outside};
    for (int i = 0; i < 2; ++i) {
        const double x = 40.0 + i * 150;
        PathShape blob;
        // Three cubics go from the left point over the top to the right one, down to the tip at (x
        // + 50, 410), and back to the start.
        blob.move_to({x, 360}).cubic_to({x, 310}, {x + 100, 310}, {x + 100, 360});
        blob.cubic_to({x + 100, 400}, {x + 60, 380}, {x + 50, 410}).cubic_to({x + 40, 380}, {x, 400}, {x, 360});
        // The last curve already ends at the start, but closing makes that point a join instead of
        // two open ends.
        blob.close();
        blob.fill = Color::rgb(0xCEEAD6);
        blob.stroke = stroke(0x137333, 8, positions[i]);
        list.add(blob);
        PathShape edge = blob;
        // The copy keeps the geometry exactly; without dropping its fill it would paint over the
        // inside stroke.
        edge.fill.reset();
        edge.stroke = stroke(0xE53935, 1);
        list.add(edge);
    }
    PathShape star;
    for (int k = 0; k < 5; ++k) {
        // Starts at the top, (420, 315), and advances 144° a step, so each edge skips a
        // neighbouring corner. The outline crosses itself and winds twice around the middle, where
        // the fill rule matters.
        const double angle = -kPi / 2 + k * 4 * kPi / 5;
        const Point p{420 + 50 * std::cos(angle), 365 + 50 * std::sin(angle)};
        k == 0 ? star.move_to(p) : star.line_to(p);
    }
    star.close();
    star.fill = Color::rgb(0xFBBC04);
    star.stroke = stroke(0xB06000, 2);
    star.stroke->join = LineJoin::Round;
    list.add(star);
}

void mesh_panel(PaintList& list) {
    list.add(label("Meshes: triangles with a colour per vertex", {520, 290}));
    MeshShape hexagon;
    const Point centre{620, 370};
    // The centre must be vertex 0 and the rim vertices 1 to 6, because the triangles below refer
    // to them by index.
    hexagon.vertices.push_back({centre, Color::rgb(0xFFFFFF)});
    const std::uint32_t rgb[] = {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF};
    for (int k = 0; k < 6; ++k) {
        const double angle = k * kPi / 3;
        hexagon.vertices.push_back({{centre.x + 60 * std::cos(angle), centre.y + 60 * std::sin(angle)},
                                    Color::rgb(rgb[k])});
    }
    for (std::uint32_t k = 0; k < 6; ++k) {
        // Each triangle joins the centre to two neighbouring rim vertices. The modulo closes the
        // ring: k = 0 gives {0, 1, 2} and k = 5 gives {0, 6, 1}.
        hexagon.triangles.insert(hexagon.triangles.end(), {0, 1 + k, 1 + (k + 1) % 6});
    }
    list.add(hexagon);
    MeshShape fade;
    fade.vertices = {{{720, 320}, Color::rgb(0x1A73E8)},
                     {{920, 320}, Color::rgb(0x1A73E8, 0)},
                     {{720, 420}, Color::rgb(0xD93025)},
                     {{920, 420}, Color::rgb(0xD93025, 0.2f)}};
    // Two triangles share the diagonal from vertex 1 (top right) to vertex 2 (bottom left) and
    // together cover the rectangle.
    fade.triangles = {0, 1, 2, 1, 3, 2};
    list.add(fade);
}

void text_panel(PaintList& list) {
    list.add(label("Text: scripts with per-character fallback (Liberation Sans, then Carlito, DejaVu Sans)", {20, 440}));
    const char* lines[] = {
        "Latin: The quick brown fox jumps over the lazy dog — AVATAR Wave",
        "Ελληνικά: Γειά σου κόσμε, αβγδεζηθ ΑΒΓΔ",
        "Кириллица: Привет, мир! Съешь же ещё этих булок",
        "ქართული (Georgian, from DejaVu Sans): გამარჯობა მსოფლიო",
        "Above U+FFFF: \U0001F600 \U0001D5A8\U0001D5BC\U0001D5C6 \U00010300 (DejaVu Sans) and one no font has: \U0001F9E0",
    };
    // The bound must match the number of strings in the array above.
    for (int i = 0; i < 5; ++i) list.add(label(lines[i], {30, 462.0 + i * 24}, 16));
    TextShape bold = label("Bold 20 px Carlito", {30, 590}, 20, Color::rgb(0x1A73E8));
    // Replaces the whole font request from the helper, so the size has to be given again.
    bold.font = {"Carlito", 20, 700, false};
    list.add(bold);
    TextShape italic = label("Italic 11.5 px serif", {230, 596}, 11.5, Color::rgb(0x5F6368));
    italic.font = {"Liberation Serif", 11.5, 400, true};
    list.add(italic);

    // Wrapping, ellipsis and alignment in a box.
    RectShape box;
    box.rect = {560, 456, 180, 96};
    box.stroke = stroke(0xDADCE0, 1);
    list.add(box);
    TextShape wrapped = label("Wrapped text in a 180 px box, centred, cut at three lines with an ellipsis at the end",
                              {560, 458}, 14);
    // The layout width equals the box width and the origin shares its left edge, so centring in
    // the layout also centres in the box.
    wrapped.layout = {.max_width = 180, .wrap = true, .max_lines = 3, .ellipsis = true, .align = TextAlign::Center};
    list.add(wrapped);
    TextShape right = label("Right-aligned", {560, 530}, 14, Color::rgb(0x188038));
    // The same 180 px from x = 560 put the end of this text at 740, the box's right edge.
    right.layout = {.max_width = 180, .align = TextAlign::Right};
    list.add(right);

    // Rotation and clipping.
    TextShape up = label("Rotated -90°", {790, 600}, 15, Color::rgb(0x9334E6));
    // Rotations are in radians.
    up.rotation = -kPi / 2;
    list.add(up);
    TextShape tilted = label("Rotated 30°", {820, 470}, 15, Color::rgb(0xE37400));
    tilted.rotation = kPi / 6;
    list.add(tilted);
    RectShape clip_box;
    clip_box.rect = {560, 580, 120, 24};
    clip_box.fill = Color::rgb(0xF1F3F4);
    list.add(clip_box);
    TextShape clipped = label("Clipped to its grey box: this text runs on", {562, 582}, 15);
    // Takes the rectangle from the grey box itself, so moving the box moves the clip as well.
    clipped.clip = clip_box.rect;
    list.add(clipped);
}

std::shared_ptr<const Image> sample_texture() {
    auto image = std::make_shared<Image>(Image::filled(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Integer division groups the pixels into 4 x 4 squares that alternate: (0, 0) is
            // dark, (4, 0) gives 1 + 0 and is light.
            const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            // Red grows with x and green with y. The largest value is 15 * 16 = 240, so neither
            // spills into the next channel; the light pixel (4, 0) becomes 0x4000C0.
            const Color c = dark ? Color::rgb(0x3C4043) : Color::rgb(static_cast<std::uint32_t>(x * 16) << 16 |
                                                                      static_cast<std::uint32_t>(y * 16) << 8 | 0xC0);
            // The image holds premultiplied ARGB32, so the colour is converted before it is
            // stored.
            image->at(x, y) = c.premultiplied().argb32();
        }
    }
    return image;
}

void texture_panel(PaintList& list) {
    list.add(label("Textures: a 16 x 16 image stretched (bilinear), full and half opacity", {20, 630}));
    // The three shapes share this one image through the pointer, and the list keeps it alive after
    // the function returns.
    const auto image = sample_texture();
    list.add(TextureShape{image, {30, 652, 120, 60}, 1});
    list.add(TextureShape{image, {170, 652, 60, 60}, 0.5f});
    list.add(TextureShape{image, {250, 660, 32, 32}, 1});
}

}  // namespace

PaintList sample_sheet() {
    PaintList list;
    RectShape page;
    page.rect = {0, 0, kSampleSheetWidth, kSampleSheetHeight};
    page.fill = Color::rgb(0xFFFFFF);
    // The opaque page has to come first, or it would hide the panels. They use absolute sheet
    // coordinates, so their order matters only where they overlap.
    list.add(page);
    rect_panel(list);
    circle_panel(list);
    line_panel(list);
    path_panel(list);
    mesh_panel(list);
    text_panel(list);
    texture_panel(list);
    return list;
}

// Layers the page, header bands, gridlines and texts in that order. The seed affects only cell
// contents, never positions or the number of shapes, so frames with different seeds differ just in
// their cells' text and colour.
PaintList sample_frame(unsigned seed) {
    constexpr int kColumns = 22;
    constexpr int kRows = 48;
    constexpr double kHeaderWidth = 32;
    constexpr double kHeaderHeight = 20;
    constexpr double kCellWidth = 64;
    constexpr double kCellHeight = 18;
    const FontRequest cell_font{"Carlito", 14.67, 400, false};
    const FontRequest header_font{"Liberation Sans", 11, 400, false};
    static const char* const kWords[] = {"North", "South", "Revenue", "Costs", "Margin", "Q1", "Q2", "Total",
                                         "Région", "Ελλάδα", "Москва", "n/a"};

    PaintList list;
    RectShape page;
    page.rect = {0, 0, kSampleFrameWidth, kSampleFrameHeight};
    page.fill = Color::rgb(0xFFFFFF);
    list.add(page);
    RectShape header_row;
    header_row.rect = {0, 0, kSampleFrameWidth, kHeaderHeight};
    header_row.fill = Color::rgb(0xF1F3F4);
    list.add(header_row);
    RectShape header_column;
    header_column.rect = {0, kHeaderHeight, kHeaderWidth, kSampleFrameHeight - kHeaderHeight};
    header_column.fill = Color::rgb(0xF1F3F4);
    list.add(header_column);

    // Gridlines on pixel centres, one path.
    PathShape grid;
    // The inclusive bound draws the closing line too. For c = 0, x is 31.5, so the 1 px stroke
    // fills pixel column 31 and the first cell begins cleanly at 32.
    for (int c = 0; c <= kColumns; ++c) {
        const double x = kHeaderWidth + c * kCellWidth - 0.5;
        grid.move_to({x, 0}).line_to({x, kHeaderHeight + kRows * kCellHeight});
    }
    for (int r = 0; r <= kRows; ++r) {
        const double y = kHeaderHeight + r * kCellHeight - 0.5;
        grid.move_to({0, y}).line_to({kSampleFrameWidth, y});
    }
    grid.stroke = stroke(0xDADCE0, 1);
    list.add(grid);

    for (int c = 0; c < kColumns; ++c) {
        TextShape h;
        // Works for up to 26 columns; the 22 here run from A to V.
        h.text = std::string(1, static_cast<char>('A' + c));
        h.font = header_font;
        h.origin = {kHeaderWidth + c * kCellWidth, 3};
        h.layout = {.max_width = kCellWidth, .align = TextAlign::Center};
        h.color = Color::rgb(0x5F6368);
        list.add(h);
    }
    for (int r = 0; r < kRows; ++r) {
        TextShape h;
        h.text = std::to_string(r + 1);
        h.font = header_font;
        h.origin = {0, kHeaderHeight + r * kCellHeight + 2};
        h.layout = {.max_width = kHeaderWidth - 4, .align = TextAlign::Right};
        h.color = Color::rgb(0x5F6368);
        list.add(h);
        for (int c = 0; c < kColumns; ++c) {
            // Mixes row, column and seed into 0 to 100002. Unsigned arithmetic wraps for a huge
            // seed instead of overflowing. With seed 0, row 0 and column 1, v is 104729 - 100003 =
            // 4726.
            const unsigned v = (static_cast<unsigned>(r) * 7919u + static_cast<unsigned>(c) * 104729u + seed * 31u) % 100003u;
            // One pixel less each way keeps the clip off the gridlines: the first cell spans x =
            // 32 to 95, and the next line fills 95 to 96.
            const Rect cell{kHeaderWidth + c * kCellWidth, kHeaderHeight + r * kCellHeight, kCellWidth - 1,
                            kCellHeight - 1};
            TextShape t;
            t.font = cell_font;
            t.color = Color::rgb(0x202124);
            t.clip = cell;
            // Every fourth column, starting with the first, holds words; the rest hold numbers.
            if (c % 4 == 0) {
                // The modulus must match the length of the word table.
                t.text = kWords[v % 12];
                if (v % 5 == 0) t.text += " total";
                t.origin = {cell.x + 3, cell.y};
            } else {
                const unsigned whole = v % 10000;
                std::string digits = std::to_string(whole);
                // The whole part is at most 9999, so one separator is enough; 999 stays as it is.
                if (digits.size() > 3) digits.insert(digits.size() - 3, ",");
                // Adding 10 keeps the fraction at two digits, 10 to 99. For v = 4726 the text is
                // "4,726.56".
                t.text = digits + "." + std::to_string(10 + v % 90);
                t.origin = {cell.x, cell.y};
                // The text ends 60 px into the cell, 3 px before its clip does.
                t.layout = {.max_width = kCellWidth - 4, .align = TextAlign::Right};
                if (v % 7 == 0) t.color = Color::rgb(0xC5221F);
            }
            list.add(t);
        }
    }
    return list;
}

// Counts headers as well as cells: a list from sample_frame gives 22 + 48 + 48 * 22 = 1126, while
// its three rectangles and the grid path are left out.
std::size_t sample_frame_text_count(const PaintList& frame) {
    std::size_t n = 0;
    for (const Shape& s : frame.shapes) n += std::holds_alternative<TextShape>(s) ? 1 : 0;
    return n;
}

}  // namespace kg::toolkit
