#include "src-pptx-com-addin/ui/icons/icon_painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "base/numbers.h"

namespace kg::addin::ui {

namespace {

// One glyph per chart type code (the codes of `parse_chart_type_code`).
std::size_t icon_chart_type_count() {
    std::size_t n = 0;
    while (!toolbar::chart_type_name(std::uint8_t(n)).empty()) ++n;
    return n;
}

// The glyphs are drawn on a grid 16 units high (one unit is one pixel at
// 16 pixels), as wide as their aspect ratio: 16 or 20 units. Shapes keep to
// whole units where they can, so that the 16-pixel icon has crisp edges, and
// parts of one glyph are kept apart by gaps of at least one unit, because
// the icon has a single colour.
struct Op {
    enum class Kind { rect, polygon, polyline, circle, sector, ring_sector } kind;
    std::array<double, 16> v{};  // rect: x y w h; circle: cx cy r;
                                 // sector: cx cy r from to (degrees clockwise from 12 o'clock);
                                 // ring_sector: cx cy outer inner from to;
                                 // polygon / polyline: points x y ... (n points in `count`)
    int count = 0;
    double width = 0;  // polyline: line width
};

Op rect(double x, double y, double w, double h) { return {Op::Kind::rect, {x, y, w, h}}; }
Op circle(double cx, double cy, double r) { return {Op::Kind::circle, {cx, cy, r}}; }
Op sector(double cx, double cy, double r, double from, double to) {
    return {Op::Kind::sector, {cx, cy, r, from, to}};
}
Op ring_sector(double cx, double cy, double outer, double inner, double from, double to) {
    return {Op::Kind::ring_sector, {cx, cy, outer, inner, from, to}};
}
Op polygon(std::initializer_list<double> xy) {
    Op op{Op::Kind::polygon};
    const std::size_t n = std::min(xy.size(), op.v.size());
    std::copy_n(xy.begin(), n, op.v.begin());
    op.count = int(n / 2);
    return op;
}
Op polyline(double width, std::initializer_list<double> xy) {
    Op op = polygon(xy);
    op.kind = Op::Kind::polyline;
    op.width = width;
    return op;
}

struct Glyph {
    double aspect;  // width / height
    std::vector<Op> ops;
};

// The axes of the line and point charts: the left and bottom edges.
void add_axes(std::vector<Op>& ops) {
    ops.push_back(rect(0, 0, 1, 16));
    ops.push_back(rect(0, 15, 16, 1));
}

std::vector<Glyph> make_glyphs() {
    std::vector<Glyph> g(icon_chart_type_count());
    // stackedBar: three columns of different heights, each of two or three
    // segments.
    g[0] = {1.0,
            {rect(1, 12, 4, 4), rect(1, 7, 4, 4), rect(6, 11, 4, 5), rect(6, 7, 4, 3), rect(6, 2, 4, 4),
             rect(11, 13, 4, 3), rect(11, 9, 4, 3)}};
    // stackedBar100: three full-height columns split at different heights.
    g[1] = {1.0,
            {rect(1, 11, 4, 5), rect(1, 5, 4, 5), rect(1, 0, 4, 4), rect(6, 9, 4, 7), rect(6, 4, 4, 4),
             rect(6, 0, 4, 3), rect(11, 13, 4, 3), rect(11, 6, 4, 6), rect(11, 0, 4, 5)}};
    // clusteredBar: two pairs of side-by-side columns.
    g[2] = {1.25, {rect(1, 6, 3, 10), rect(5, 2, 3, 14), rect(12, 9, 3, 7), rect(16, 4, 3, 12)}};
    // line: a zigzag line over the axes.
    g[3] = {1.0, {}};
    add_axes(g[3].ops);
    g[3].ops.push_back(polyline(1.5, {3, 11, 7, 5, 10, 9, 15, 2}));
    // stackedArea: two bands, one on the other, with wavy tops. Bands are
    // two units apart, so that the gap still shows at 16 pixels.
    g[4] = {1.0,
            {polygon({0, 16, 0, 11, 5, 9, 10, 11, 16, 7, 16, 16}),
             polygon({0, 9, 5, 7, 10, 9, 16, 5, 16, 1, 10, 5, 5, 3, 0, 6})}};
    // stackedArea100: three bands filling the square, split along wavy lines.
    g[5] = {1.0,
            {polygon({0, 0, 16, 0, 16, 3.5, 10, 5.5, 5, 2.5, 0, 4.5}),
             polygon({0, 6.5, 5, 4.5, 10, 7.5, 16, 5.5, 16, 10, 10, 11, 5, 9, 0, 11}),
             polygon({0, 13, 5, 11, 10, 13, 16, 12, 16, 16, 0, 16})}};
    // waterfall: a start column, floating steps up and down, a total column.
    g[6] = {1.25,
            {rect(0, 6, 3, 10), rect(4, 2, 3, 4), rect(8, 2, 3, 6), rect(12, 8, 3, 3), rect(16, 11, 3, 5)}};
    // mekko: full-height columns of different widths, split at different
    // heights.
    g[7] = {1.25,
            {rect(0, 0, 8, 5), rect(0, 6, 8, 5), rect(0, 12, 8, 4), rect(9, 0, 4, 8), rect(9, 9, 4, 7),
             rect(14, 0, 6, 3), rect(14, 4, 6, 6), rect(14, 11, 6, 5)}};
    // barMekko: stacked columns of different widths and heights.
    g[8] = {1.25,
            {rect(0, 5, 8, 4), rect(0, 10, 8, 6), rect(9, 1, 4, 6), rect(9, 8, 4, 8), rect(14, 8, 6, 3),
             rect(14, 12, 6, 4)}};
    // combo: columns with a line and its markers above them.
    g[9] = {1.25,
            {rect(1, 10, 3, 6), rect(6, 8, 3, 8), rect(11, 11, 3, 5), rect(16, 7, 3, 9),
             polyline(1.5, {2.5, 5.5, 7.5, 3, 12.5, 6, 17.5, 2}), circle(2.5, 5.5, 1.5), circle(7.5, 3, 1.5),
             circle(12.5, 6, 1.5), circle(17.5, 2, 1.5)}};
    // pie: a disc with its upper right quarter pulled out.
    g[10] = {1.0, {sector(7, 9, 6.5, 90, 360), sector(8.5, 7.5, 6.5, 0, 90)}};
    // donut: a ring of three segments.
    g[11] = {1.0, {ring_sector(8, 8, 7.5, 3.5, 0, 130), ring_sector(8, 8, 7.5, 3.5, 140, 250),
                   ring_sector(8, 8, 7.5, 3.5, 260, 350)}};
    // scatter: dots over the axes.
    g[12] = {1.0, {}};
    add_axes(g[12].ops);
    for (auto [x, y] : {std::pair{4.5, 11.5}, {6.5, 6.5}, {9.5, 9.5}, {11.5, 3.5}, {13.5, 8.5}})
        g[12].ops.push_back(circle(x, y, 1.5));
    // bubble: circles of three sizes over the axes.
    g[13] = {1.0, {}};
    add_axes(g[13].ops);
    g[13].ops.push_back(circle(5, 9.5, 2.5));
    g[13].ops.push_back(circle(10.5, 5, 3.5));
    g[13].ops.push_back(circle(12.5, 12, 1.5));
    return g;
}

const std::vector<Glyph>& glyphs() {
    static const std::vector<Glyph> all = make_glyphs();
    return all;
}

const Glyph* glyph_of(std::uint16_t icon_id) {
    if ((icon_id & 0xFF) != kChartTypeIconKind) return nullptr;
    const std::size_t code = icon_id >> 8;
    return code < glyphs().size() ? &glyphs()[code] : nullptr;
}

// Degrees clockwise from 12 o'clock to Cairo's radians (clockwise from 3
// o'clock on a y-down surface).
double cairo_angle(double degrees) { return (degrees - 90) * std::numbers::pi / 180; }

void trace(cairo_t* cr, const Op& op) {
    const auto& v = op.v;
    switch (op.kind) {
    case Op::Kind::rect:
        cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
        cairo_fill(cr);
        break;
    case Op::Kind::circle:
        cairo_new_sub_path(cr);
        cairo_arc(cr, v[0], v[1], v[2], 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        break;
    case Op::Kind::sector:
        cairo_move_to(cr, v[0], v[1]);
        cairo_arc(cr, v[0], v[1], v[2], cairo_angle(v[3]), cairo_angle(v[4]));
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Op::Kind::ring_sector:
        cairo_new_sub_path(cr);
        cairo_arc(cr, v[0], v[1], v[2], cairo_angle(v[4]), cairo_angle(v[5]));
        cairo_arc_negative(cr, v[0], v[1], v[3], cairo_angle(v[5]), cairo_angle(v[4]));
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Op::Kind::polygon:
    case Op::Kind::polyline:
        for (int i = 0; i < op.count; ++i) {
            if (i == 0)
                cairo_move_to(cr, v[0], v[1]);
            else
                cairo_line_to(cr, v[std::size_t(2 * i)], v[std::size_t(2 * i + 1)]);
        }
        if (op.kind == Op::Kind::polygon) {
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, op.width);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_stroke(cr);
        }
        break;
    }
}

std::uint32_t channel_byte(float c) {
    if (std::isnan(c)) return 0;
    return std::uint32_t(std::lround(std::clamp(double(c), 0.0, 1.0) * 255));
}

std::shared_ptr<const IconPixels> paint(const Glyph& glyph, std::uint16_t icon_id, std::uint32_t height,
                                        std::uint32_t argb) {
    const std::uint32_t width = icon_pixel_width(icon_id, height);
    // The shape's cover in an 8-bit alpha image, then the colour on it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, int(width), int(height));
    cairo_t* cr = cairo_create(surface);
    const double scale = double(height) / 16;
    cairo_scale(cr, scale, scale);
    for (const Op& op : glyph.ops) trace(cr, op);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    std::shared_ptr<IconPixels> out;
    if (ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        out = std::make_shared<IconPixels>();
        out->width = width;
        out->height = height;
        out->pixels.resize(std::size_t(width) * height);
        const std::uint32_t alpha = argb >> 24;
        const std::uint32_t rgb = argb & 0xFFFFFF;
        for (std::uint32_t y = 0; y < height; ++y) {
            const unsigned char* row = data + std::ptrdiff_t(y) * stride;
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t a = (row[x] * alpha + 127) / 255;
                out->pixels[std::size_t(y) * width + x] = (a << 24) | rgb;
            }
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace

std::uint32_t icon_pixel_width(std::uint16_t icon_id, std::uint32_t height) {
    const Glyph* glyph = glyph_of(icon_id);
    const double aspect = glyph ? glyph->aspect : 1.0;
    return std::max<std::uint32_t>(1, saturating_cast<std::uint32_t>(std::round(aspect * double(height))));
}

std::shared_ptr<const IconPixels> paint_icon_pixels(std::uint16_t icon_id, std::uint32_t height,
                                                    std::array<float, 4> colour) {
    const Glyph* glyph = glyph_of(icon_id);
    if (!glyph || height == 0 || height > kMaxIconHeight) return nullptr;
    const std::uint32_t argb = channel_byte(colour[3]) << 24 | channel_byte(colour[0]) << 16 |
                               channel_byte(colour[1]) << 8 | channel_byte(colour[2]);
    // Few icons are asked for (one menu's worth); the bound keeps a caller
    // looping over colours or heights from growing the cache without end.
    constexpr std::size_t kMaxCached = 64;
    thread_local std::map<std::tuple<std::uint16_t, std::uint32_t, std::uint32_t>, std::shared_ptr<const IconPixels>>
        cache;
    const auto key = std::tuple{icon_id, height, argb};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto pixels = paint(*glyph, icon_id, height, argb);
    if (!pixels) return nullptr;
    if (cache.size() >= kMaxCached) cache.clear();
    cache.emplace(key, pixels);
    return pixels;
}

}  // namespace kg::addin::ui
