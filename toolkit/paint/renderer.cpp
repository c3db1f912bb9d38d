#include "toolkit/paint/renderer.h"

#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kg::toolkit {
namespace {

// Text layouts kept between frames; the cache starts over when full.
constexpr std::size_t kMaxCachedLayouts = 8192;
constexpr int kMaxSide = 16384;

bool finite(double v) { return std::isfinite(v); }
bool finite(Point p) { return finite(p.x) && finite(p.y); }
bool finite(const Rect& r) { return finite(r.x) && finite(r.y) && finite(r.width) && finite(r.height); }

void set_color(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The radii reduced by one factor so that neighbouring corners never overlap.
CornerRadii fitted(const Rect& r, CornerRadii k) {
    auto positive = [](double v) { return finite(v) && v > 0 ? v : 0.0; };
    k = {positive(k.top_left), positive(k.top_right), positive(k.bottom_right), positive(k.bottom_left)};
    double f = 1;
    auto limit = [&](double side, double a, double b) {
        if (a + b > side && a + b > 0) f = std::min(f, side / (a + b));
    };
    limit(r.width, k.top_left, k.top_right);
    limit(r.width, k.bottom_left, k.bottom_right);
    limit(r.height, k.top_left, k.bottom_left);
    limit(r.height, k.top_right, k.bottom_right);
    return {k.top_left * f, k.top_right * f, k.bottom_right * f, k.bottom_left * f};
}

CornerRadii grown(CornerRadii k, double d) {
    // Square corners stay square; round ones follow the offset edge.
    auto g = [d](double r) { return r > 0 ? std::max(0.0, r + d) : 0.0; };
    return {g(k.top_left), g(k.top_right), g(k.bottom_right), g(k.bottom_left)};
}

void rounded_rect_path(cairo_t* cr, const Rect& r, const CornerRadii& radii) {
    const CornerRadii k = fitted(r, radii);
    constexpr double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right() - k.top_right, r.top() + k.top_right, k.top_right, -pi / 2, 0);
    cairo_arc(cr, r.right() - k.bottom_right, r.bottom() - k.bottom_right, k.bottom_right, 0, pi / 2);
    cairo_arc(cr, r.left() + k.bottom_left, r.bottom() - k.bottom_left, k.bottom_left, pi / 2, pi);
    cairo_arc(cr, r.left() + k.top_left, r.top() + k.top_left, k.top_left, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Applies a stroke's width, dashes, caps and joins; false when the stroke
// draws nothing.
bool set_stroke(cairo_t* cr, const Stroke& s, double width) {
    if (!finite(width) || !(width > 0) || !(s.color.a > 0)) return false;
    cairo_set_line_width(cr, width);
    static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                  CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_cap(cr, caps[static_cast<int>(s.cap) % 3]);
    cairo_set_line_join(cr, joins[static_cast<int>(s.join) % 3]);
    bool dashed = !s.dashes.empty() && s.dashes.size() <= 64 && finite(s.dash_offset);
    double total = 0;
    for (double d : s.dashes) {
        if (!finite(d) || d < 0) dashed = false;
        total += d;
    }
    if (dashed && total > 0)
        cairo_set_dash(cr, s.dashes.data(), static_cast<int>(s.dashes.size()), s.dash_offset);
    else
        cairo_set_dash(cr, nullptr, 0, 0);
    set_color(cr, s.color);
    return true;
}

}  // namespace

// The renderer's text cache, named here for the renderer's state.
namespace render_cache {

// The key of a kept text layout: everything of a text shape that the layout
// depends on (numbers compared by their bits).
struct LayoutKey {
    std::string text;
    std::string family;
    std::uint64_t size = 0;
    int weight = 0;
    bool italic = false;
    std::uint64_t max_width = 0;
    bool wrap = false;
    int max_lines = 0;
    bool ellipsis = false;
    int align = 0;
    std::uint64_t line_spacing = 0;
    bool kerning = false;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

LayoutKey layout_key(const TextShape& t) {
    const LayoutOptions& o = t.layout;
    return {t.text,
            t.font.family,
            std::bit_cast<std::uint64_t>(t.font.size),
            t.font.weight,
            t.font.italic,
            std::bit_cast<std::uint64_t>(o.max_width),
            o.wrap,
            o.max_lines,
            o.ellipsis,
            static_cast<int>(o.align),
            std::bit_cast<std::uint64_t>(o.line_spacing),
            o.kerning};
}

struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const {
        std::size_t h = std::hash<std::string>{}(k.text);
        const auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
        mix(std::hash<std::string>{}(k.family));
        mix(k.size);
        mix(static_cast<std::uint64_t>(k.weight) << 2 | (k.italic ? 1u : 0u) | (k.wrap ? 2u : 0u));
        mix(k.max_width);
        mix(static_cast<std::uint64_t>(k.max_lines) << 8 | static_cast<std::uint64_t>(k.align) << 2 |
            (k.ellipsis ? 1u : 0u) | (k.kerning ? 2u : 0u));
        mix(k.line_spacing);
        return h;
    }
};

// A kept layout and, once painted, the box its glyphs' ink covers (from the
// layout's top-left; empty for a text of blanks).
struct LayoutEntry {
    TextLayout layout;
    bool ink_known = false;
    Rect ink;
};

}  // namespace render_cache

using render_cache::LayoutEntry;
using render_cache::LayoutKey;
using render_cache::layout_key;

struct Renderer::Impl {
    cairo_font_options_t* options = nullptr;
    std::vector<cairo_font_face_t*> faces;  // by face index; null until used
    std::unordered_map<std::uint64_t, cairo_scaled_font_t*> scaled;
    std::unordered_map<LayoutKey, LayoutEntry, render_cache::LayoutKeyHash> layouts;
    LayoutKey probe;  // reused for lookups, so that a hit allocates nothing

    // The last frame of render_frame: its list, background and pixels.
    PaintList last_list;
    Color last_background;
    Image last_image;
    bool has_last = false;
    FrameStats stats;

    ~Impl() {
        for (auto& [key, font] : scaled) cairo_scaled_font_destroy(font);
        for (cairo_font_face_t* f : faces)
            if (f) cairo_font_face_destroy(f);
        if (options) cairo_font_options_destroy(options);
    }
};

namespace {
// Keeps the font set (and so the FreeType face) alive for as long as Cairo
// holds the font face made from it, which may be past the renderer's life.
const cairo_user_data_key_t kFontSetKey{};
void release_font_set(void* data) { delete static_cast<std::shared_ptr<FontSet>*>(data); }
}  // namespace

Renderer::Renderer(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)), impl_(std::make_unique<Impl>()) {
    impl_->options = cairo_font_options_create();
    cairo_font_options_set_antialias(impl_->options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(impl_->options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(impl_->options, CAIRO_HINT_METRICS_OFF);
    impl_->faces.assign(fonts_->face_count(), nullptr);
}

Renderer::~Renderer() = default;

std::size_t Renderer::cached_layouts_for_tests() const { return impl_->layouts.size(); }

namespace {

// The kept layout of a text shape (laid out now on a miss); null when the
// text does not lay out, with the error in `error`.
LayoutEntry* layout_entry(Renderer::Impl& impl, FontSet& fonts, const TextShape& t, Error* error = nullptr) {
    LayoutKey& k = impl.probe;
    const LayoutOptions& o = t.layout;
    k.text.assign(t.text);
    k.family.assign(t.font.family);
    k.size = std::bit_cast<std::uint64_t>(t.font.size);
    k.weight = t.font.weight;
    k.italic = t.font.italic;
    k.max_width = std::bit_cast<std::uint64_t>(o.max_width);
    k.wrap = o.wrap;
    k.max_lines = o.max_lines;
    k.ellipsis = o.ellipsis;
    k.align = static_cast<int>(o.align);
    k.line_spacing = std::bit_cast<std::uint64_t>(o.line_spacing);
    k.kerning = o.kerning;
    if (auto it = impl.layouts.find(k); it != impl.layouts.end()) return &it->second;
    auto laid = layout_text(fonts, t.font, t.text, o);
    if (!laid) {
        if (error) *error = laid.error();
        return nullptr;
    }
    if (impl.layouts.size() >= kMaxCachedLayouts) impl.layouts.clear();
    return &impl.layouts.emplace(layout_key(t), LayoutEntry{std::move(*laid), false, {}}).first->second;
}

}  // namespace

Result<const TextLayout*> Renderer::layout(const TextShape& t) {
    Error error;
    LayoutEntry* e = layout_entry(*impl_, *fonts_, t, &error);
    if (!e) return error;
    return &e->layout;
}

namespace {

cairo_scaled_font_t* scaled_font(Renderer::Impl& impl, const std::shared_ptr<FontSet>& fonts, std::uint32_t face,
                                 double size) {
    const std::uint64_t key = static_cast<std::uint64_t>(face) << 32 |
                              std::bit_cast<std::uint32_t>(static_cast<float>(size));
    if (auto it = impl.scaled.find(key); it != impl.scaled.end()) return it->second;
    if (!impl.faces[face]) {
        auto* ft = static_cast<FT_Face>(fonts->face(face).freetype_face());
        cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(ft, 0);
        auto* keep = new std::shared_ptr<FontSet>(fonts);
        if (cairo_font_face_set_user_data(f, &kFontSetKey, keep, release_font_set) != CAIRO_STATUS_SUCCESS)
            delete keep;
        impl.faces[face] = f;
    }
    cairo_matrix_t font_matrix;
    cairo_matrix_t ctm;
    cairo_matrix_init_scale(&font_matrix, size, size);
    cairo_matrix_init_identity(&ctm);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(impl.faces[face], &font_matrix, &ctm, impl.options);
    impl.scaled.emplace(key, scaled);
    return scaled;
}

// Strokes the current path of a closed outline inside or outside its edge:
// clipped to the outline (or to everything but it) at twice the width.
void stroke_beside_edge(cairo_t* cr, const Stroke& s, bool inside) {
    cairo_save(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    if (inside) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip_preserve(cr);
    } else {
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_rectangle(cr, x1 - 1, y1 - 1, x2 - x1 + 2, y2 - y1 + 2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_append_path(cr, path);
    }
    if (set_stroke(cr, s, s.width * 2)) cairo_stroke(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
    cairo_new_path(cr);
}

void fill_and_stroke_rect(cairo_t* cr, const RectShape& r) {
    if (!finite(r.rect) || r.rect.empty()) return;
    if (r.fill && r.fill->a > 0) {
        rounded_rect_path(cr, r.rect, r.radii);
        set_color(cr, *r.fill);
        cairo_fill(cr);
    }
    if (!r.stroke) return;
    const Stroke& s = *r.stroke;
    if (!finite(s.width) || !(s.width > 0)) return;
    const CornerRadii radii = fitted(r.rect, r.radii);
    double offset = 0;  // how far the stroke's centre line lies outside the edge
    if (s.position == StrokePosition::Inside) offset = -s.width / 2;
    if (s.position == StrokePosition::Outside) offset = s.width / 2;
    if (s.position == StrokePosition::Inside && s.width >= std::min(r.rect.width, r.rect.height)) {
        // The inner edge has closed up: the stroke covers the whole shape.
        rounded_rect_path(cr, r.rect, radii);
        set_color(cr, s.color);
        cairo_fill(cr);
        return;
    }
    rounded_rect_path(cr, r.rect.inflated(offset), grown(radii, offset));
    if (set_stroke(cr, s, s.width)) cairo_stroke(cr);
    cairo_new_path(cr);
}

void fill_and_stroke_circle(cairo_t* cr, const CircleShape& c) {
    if (!finite(c.center) || !finite(c.radius) || !(c.radius > 0)) return;
    constexpr double two_pi = 2 * std::numbers::pi;
    if (c.fill && c.fill->a > 0) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.center.x, c.center.y, c.radius, 0, two_pi);
        set_color(cr, *c.fill);
        cairo_fill(cr);
    }
    if (!c.stroke || !finite(c.stroke->width) || !(c.stroke->width > 0)) return;
    const Stroke& s = *c.stroke;
    double r = c.radius;
    if (s.position == StrokePosition::Inside) r -= s.width / 2;
    if (s.position == StrokePosition::Outside) r += s.width / 2;
    if (r <= 0) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.center.x, c.center.y, c.radius, 0, two_pi);
        set_color(cr, s.color);
        cairo_fill(cr);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.center.x, c.center.y, r, 0, two_pi);
    if (set_stroke(cr, s, s.width)) cairo_stroke(cr);
    cairo_new_path(cr);
}

bool build_path(cairo_t* cr, const PathShape& p) {
    for (const PathCommand& c : p.commands) {
        switch (c.kind) {
            case PathCommand::Kind::Move:
                if (!finite(c.p1)) return false;
                cairo_move_to(cr, c.p1.x, c.p1.y);
                break;
            case PathCommand::Kind::Line:
                if (!finite(c.p1)) return false;
                cairo_line_to(cr, c.p1.x, c.p1.y);
                break;
            case PathCommand::Kind::Cubic:
                if (!finite(c.p1) || !finite(c.p2) || !finite(c.p3)) return false;
                cairo_curve_to(cr, c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
                break;
            case PathCommand::Kind::Close:
                cairo_close_path(cr);
                break;
        }
    }
    return true;
}

void fill_and_stroke_path(cairo_t* cr, const PathShape& p) {
    if (p.commands.empty()) return;
    if (!build_path(cr, p)) {
        cairo_new_path(cr);
        return;
    }
    if (p.fill && p.fill->a > 0) {
        set_color(cr, *p.fill);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    if (p.stroke && p.stroke->position != StrokePosition::Centred && p.closed()) {
        stroke_beside_edge(cr, *p.stroke, p.stroke->position == StrokePosition::Inside);
        return;
    }
    if (p.stroke && set_stroke(cr, *p.stroke, p.stroke->width)) cairo_stroke_preserve(cr);
    cairo_new_path(cr);
}

void paint_mesh(cairo_t* cr, const MeshShape& m) {
    if (m.triangles.size() % 3 != 0 || m.triangles.empty()) return;
    for (std::uint32_t i : m.triangles)
        if (i >= m.vertices.size() || !finite(m.vertices[i].at)) return;
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
        const MeshVertex* v[3] = {&m.vertices[m.triangles[t]], &m.vertices[m.triangles[t + 1]],
                                  &m.vertices[m.triangles[t + 2]]};
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, v[0]->at.x, v[0]->at.y);
        cairo_mesh_pattern_line_to(mesh, v[1]->at.x, v[1]->at.y);
        cairo_mesh_pattern_line_to(mesh, v[2]->at.x, v[2]->at.y);
        for (unsigned k = 0; k < 4; ++k) {
            const Color& c = v[k % 3]->color;
            cairo_mesh_pattern_set_corner_color_rgba(mesh, k, c.r, c.g, c.b, c.a);
        }
        cairo_mesh_pattern_end_patch(mesh);
    }
    cairo_set_source(cr, mesh);
    cairo_paint(cr);
    cairo_pattern_destroy(mesh);
}

void paint_texture(cairo_t* cr, const TextureShape& t) {
    if (!t.image || !finite(t.dest) || t.dest.empty() || !(t.opacity > 0)) return;
    const Image& img = *t.image;
    if (img.width <= 0 || img.height <= 0 ||
        img.pixels.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height))
        return;
    // Cairo only reads the pixels of a source surface.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(img.bytes()), CAIRO_FORMAT_ARGB32, img.width, img.height, img.width * 4);
    cairo_save(cr);
    cairo_rectangle(cr, t.dest.x, t.dest.y, t.dest.width, t.dest.height);
    cairo_clip(cr);
    cairo_translate(cr, t.dest.x, t.dest.y);
    cairo_scale(cr, t.dest.width / img.width, t.dest.height / img.height);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, std::min(1.0f, t.opacity));
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

namespace {

bool inside(const Rect& inner, const Rect& outer) {
    return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

bool meets(const Rect& a, const Rect& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// The smallest rectangle around both; an empty one adds nothing.
Rect joined(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return unite(a, b);
}

Rect points_box(const Point* first, std::size_t n, std::size_t step = 1) {
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (std::size_t i = 0; i < n; i += step) {
        l = std::min(l, first[i].x), r = std::max(r, first[i].x);
        t = std::min(t, first[i].y), b = std::max(b, first[i].y);
    }
    if (l > r) return {};
    return {l, t, r - l, b - t};
}

// How far a stroke can reach beyond its centre line: half its width, the
// miter of a sharp corner (Cairo's limit of 10 widths) and a pixel of
// anti-aliasing.
double stroke_reach(const std::optional<Stroke>& s) {
    if (!s) return 1;
    return (std::isfinite(s->width) ? std::max(0.0, s->width) : 1e6) * 5 + 2;
}

constexpr Rect kEverywhere{-1e9, -1e9, 2e9, 2e9};

// The glyphs of a laid-out text in runs of one face, drawn at `at`.
void show_text(cairo_t* cr, Renderer::Impl& impl, const std::shared_ptr<FontSet>& fonts, const TextLayout& laid,
               double size, Point at, std::vector<cairo_glyph_t>& run) {
    const auto& glyphs = laid.glyphs();
    for (std::size_t i = 0; i < glyphs.size();) {
        const std::uint32_t face = glyphs[i].glyph.face;
        run.clear();
        for (; i < glyphs.size() && glyphs[i].glyph.face == face; ++i)
            run.push_back({glyphs[i].glyph.glyph, glyphs[i].x + at.x, glyphs[i].y + at.y});
        cairo_set_scaled_font(cr, scaled_font(impl, fonts, face, size));
        cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
    }
}

// The box the glyphs' ink of a layout covers, from its top-left, grown by
// two pixels for anti-aliasing and the rounding of glyph positions.
Rect ink_box(Renderer::Impl& impl, const std::shared_ptr<FontSet>& fonts, LayoutEntry& e, double size,
             std::vector<cairo_glyph_t>& run) {
    if (e.ink_known) return e.ink;
    Rect ink;
    const auto& glyphs = e.layout.glyphs();
    for (std::size_t i = 0; i < glyphs.size();) {
        const std::uint32_t face = glyphs[i].glyph.face;
        run.clear();
        for (; i < glyphs.size() && glyphs[i].glyph.face == face; ++i)
            run.push_back({glyphs[i].glyph.glyph, glyphs[i].x, glyphs[i].y});
        cairo_text_extents_t ext;
        cairo_scaled_font_glyph_extents(scaled_font(impl, fonts, face, size), run.data(), static_cast<int>(run.size()),
                                        &ext);
        if (ext.width > 0 && ext.height > 0)
            ink = joined(ink, Rect{run[0].x + ext.x_bearing, run[0].y + ext.y_bearing, ext.width, ext.height});
    }
    e.ink = ink.empty() ? Rect{} : ink.inflated(2);
    e.ink_known = true;
    return e.ink;
}

// Paints shapes through a Cairo context. With an area, shapes wholly
// outside it are passed over (the context is clipped to it).
struct ShapePainter {
    Renderer::Impl& impl;
    const std::shared_ptr<FontSet>& fonts;
    cairo_t* cr;
    std::optional<Rect> area;
    std::vector<cairo_glyph_t> run{};

    // Shapes of one kind and look that follow each other are drawn as one:
    // glyphs of one scaled font and colour in one call, lines of one solid
    // opaque stroke as one path, plain opaque rectangles of one colour as
    // one fill. Anything else first draws what is pending.
    enum class Batch : std::uint8_t { None, Glyphs, Lines, Fills };
    Batch batch = Batch::None;
    std::vector<cairo_glyph_t> glyphs{};
    cairo_scaled_font_t* glyph_font = nullptr;
    Color batch_color{};
    Stroke line_stroke{};

    void flush() {
        switch (batch) {
            case Batch::None: return;
            case Batch::Glyphs:
                set_color(cr, batch_color);
                cairo_set_scaled_font(cr, glyph_font);
                cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
                glyphs.clear();
                break;
            case Batch::Lines:
                if (set_stroke(cr, line_stroke, line_stroke.width)) cairo_stroke(cr);
                cairo_new_path(cr);
                break;
            case Batch::Fills:
                set_color(cr, batch_color);
                cairo_fill(cr);
                break;
        }
        batch = Batch::None;
    }

    // Unclipped, unturned glyphs of a layout at `at`, added to the pending ones.
    void queue_text(const TextLayout& laid, double size, Point at, const Color& color) {
        const auto& placed = laid.glyphs();
        for (std::size_t i = 0; i < placed.size();) {
            const std::uint32_t face = placed[i].glyph.face;
            cairo_scaled_font_t* font = scaled_font(impl, fonts, face, size);
            if (batch != Batch::Glyphs || font != glyph_font || !(color == batch_color)) {
                flush();
                batch = Batch::Glyphs;
                glyph_font = font;
                batch_color = color;
            }
            for (; i < placed.size() && placed[i].glyph.face == face; ++i)
                glyphs.push_back({placed[i].glyph.glyph, placed[i].x + at.x, placed[i].y + at.y});
        }
    }

    static bool plain(const Stroke& s) {
        return s.dashes.empty() && s.color.a >= 1 && finite(s.width) && s.width > 0;
    }

    // A line of a plain stroke, added to the pending path; false when the
    // line is not one that can wait.
    bool queue_line(const LineShape& l) {
        if (!plain(l.stroke) || !finite(l.from) || !finite(l.to)) return false;
        if (batch != Batch::Lines || !(l.stroke == line_stroke)) {
            flush();
            batch = Batch::Lines;
            line_stroke = l.stroke;
        }
        cairo_move_to(cr, l.from.x, l.from.y);
        cairo_line_to(cr, l.to.x, l.to.y);
        return true;
    }

    bool queue_fill(const RectShape& r) {
        if (r.stroke || !r.fill || !(r.fill->a >= 1) || !(r.radii == CornerRadii{}) || !finite(r.rect) ||
            r.rect.empty())
            return false;
        if (batch != Batch::Fills || !(*r.fill == batch_color)) {
            flush();
            batch = Batch::Fills;
            batch_color = *r.fill;
        }
        cairo_rectangle(cr, r.rect.x, r.rect.y, r.rect.width, r.rect.height);
        return true;
    }

    LayoutEntry* text_entry(const TextShape& t) {
        if (!finite(t.origin) || !finite(t.rotation) || (t.clip && !finite(*t.clip))) return nullptr;
        return layout_entry(impl, *fonts, t);
    }

    // Where a text's ink can fall on the target (before any clip shape).
    Rect text_bounds(const TextShape& t, LayoutEntry& e) {
        Rect box = ink_box(impl, fonts, e, t.font.size, run);
        if (box.empty()) return {};
        if (t.rotation != 0) {
            const double c = std::cos(t.rotation), s = std::sin(t.rotation);
            const Point corners[4] = {{box.left(), box.top()}, {box.right(), box.top()}, {box.right(), box.bottom()},
                                      {box.left(), box.bottom()}};
            Point turned[4];
            for (int i = 0; i < 4; ++i)
                turned[i] = {corners[i].x * c - corners[i].y * s, corners[i].x * s + corners[i].y * c};
            box = points_box(turned, 4).inflated(1);
        }
        box.x += t.origin.x;
        box.y += t.origin.y;
        return t.clip ? intersect(box, *t.clip) : box;
    }

    // A rectangle that holds every pixel the shape can change.
    Rect bounds(const Shape& shape) {
        if (const auto* r = std::get_if<RectShape>(&shape)) {
            if (!finite(r->rect)) return {};
            return r->rect.inflated(r->stroke ? stroke_reach(r->stroke) : 1);
        }
        if (const auto* c = std::get_if<CircleShape>(&shape)) {
            if (!finite(c->center) || !finite(c->radius)) return {};
            const double reach = std::abs(c->radius) + stroke_reach(c->stroke);
            return {c->center.x - reach, c->center.y - reach, 2 * reach, 2 * reach};
        }
        if (const auto* l = std::get_if<LineShape>(&shape)) {
            const Point ends[2] = {l->from, l->to};
            if (!finite(l->from) || !finite(l->to)) return {};
            return points_box(ends, 2).inflated(stroke_reach(l->stroke));
        }
        if (const auto* p = std::get_if<PathShape>(&shape)) {
            std::vector<Point> points;
            for (const PathCommand& c : p->commands) {
                if (c.kind == PathCommand::Kind::Close) continue;
                if (!finite(c.p1)) return {};
                points.push_back(c.p1);
                if (c.kind == PathCommand::Kind::Cubic) {
                    if (!finite(c.p2) || !finite(c.p3)) return {};
                    points.push_back(c.p2);
                    points.push_back(c.p3);
                }
            }
            return points_box(points.data(), points.size()).inflated(stroke_reach(p->stroke));
        }
        if (const auto* m = std::get_if<MeshShape>(&shape)) {
            std::vector<Point> points;
            for (const MeshVertex& v : m->vertices)
                if (finite(v.at)) points.push_back(v.at);
            return points_box(points.data(), points.size()).inflated(2);
        }
        if (const auto* t = std::get_if<TextShape>(&shape)) {
            LayoutEntry* e = text_entry(*t);
            return e ? text_bounds(*t, *e) : Rect{};
        }
        if (const auto* tex = std::get_if<TextureShape>(&shape)) return finite(tex->dest) ? tex->dest.inflated(2) : Rect{};
        if (const auto* clip = std::get_if<PushClip>(&shape)) return finite(clip->rect) ? clip->rect : kEverywhere;
        if (const auto* g = std::get_if<ShapeGroup>(&shape)) return group_bounds(*g);
        return {};
    }

    // Every inner shape's box, scaled (a pixel more each way: a text's or a
    // stroke's reach need not scale exactly with its coordinates).
    Rect group_bounds(const ShapeGroup& g) {
        if (!g.shapes || !std::isfinite(g.scale)) return {};
        Rect all;
        for (const Shape& inner : g.shapes->shapes) {
            if (std::holds_alternative<PushClip>(inner) || std::holds_alternative<PopClip>(inner)) continue;
            const Rect b = bounds(inner);
            if (b.empty()) continue;
            const Rect scaled = Rect{b.x * g.scale, b.y * g.scale, b.width * g.scale, b.height * g.scale}.inflated(1);
            all = all.empty() ? scaled : joined(all, scaled);
        }
        return all;
    }

    // Whether a shape can touch the area being painted.
    bool wanted(const Shape& shape) {
        if (!area) return true;
        const Rect b = bounds(shape);
        return !b.empty() && meets(b, *area);
    }

    void text(const TextShape& t) {
        LayoutEntry* e = text_entry(t);
        if (!e) return;
        // A clip that holds all of the ink changes nothing: leave it out.
        bool clip = t.clip.has_value();
        if (t.rotation == 0) {
            Rect ink = ink_box(impl, fonts, *e, t.font.size, run);
            if (ink.empty()) return;
            ink.x += t.origin.x;
            ink.y += t.origin.y;
            if (clip && inside(ink, *t.clip)) clip = false;
            else if (clip && !meets(ink, *t.clip)) return;
            if (area && !meets(clip ? intersect(ink, *t.clip) : ink, *area)) return;
        } else if (area && !meets(text_bounds(t, *e), *area)) {
            return;
        }
        if (!clip && t.rotation == 0) {
            queue_text(e->layout, t.font.size, t.origin, t.color);
            return;
        }
        flush();
        set_color(cr, t.color);
        cairo_save(cr);
        if (clip) {
            cairo_rectangle(cr, t.clip->x, t.clip->y, t.clip->width, t.clip->height);
            cairo_clip(cr);
        }
        cairo_translate(cr, t.origin.x, t.origin.y);
        if (t.rotation != 0) cairo_rotate(cr, t.rotation);
        show_text(cr, impl, fonts, e->layout, t.font.size, {0, 0}, run);
        cairo_restore(cr);
    }

    void paint(const PaintList& list) {
        int clips = 0;
        for (const Shape& shape : list.shapes) paint_shape(shape, clips);
        flush();
        for (; clips > 0; --clips) cairo_restore(cr);
    }

    // A group's shapes, each as if it stood in the list in the group's
    // place: at its own scale as they are, else a scaled copy of each.
    void paint_group(const ShapeGroup& g) {
        if (!g.shapes) return;
        int clips = 0;  // a group's clips are left out
        for (const Shape& inner : g.shapes->shapes) {
            if (std::holds_alternative<PushClip>(inner) || std::holds_alternative<PopClip>(inner)) continue;
            if (g.scale == 1) {
                paint_shape(inner, clips);
                continue;
            }
            Shape scaled = inner;
            scale_shape(scaled, g.scale);
            paint_shape(scaled, clips);
        }
    }

    void paint_shape(const Shape& shape, int& clips) {
        if (const auto* t = std::get_if<TextShape>(&shape)) {
            text(*t);
            return;
        }
        if (const auto* g = std::get_if<ShapeGroup>(&shape)) {
            if (wanted(shape)) paint_group(*g);
            return;
        }
        if (!std::holds_alternative<PushClip>(shape) && !std::holds_alternative<PopClip>(shape) && !wanted(shape))
            return;
        if (const auto* l = std::get_if<LineShape>(&shape); l && queue_line(*l)) return;
        if (const auto* r = std::get_if<RectShape>(&shape); r && queue_fill(*r)) return;
        flush();
        if (const auto* clip = std::get_if<PushClip>(&shape)) {
            cairo_save(cr);
            ++clips;
            if (finite(clip->rect)) {
                cairo_rectangle(cr, clip->rect.x, clip->rect.y, std::max(0.0, clip->rect.width),
                                std::max(0.0, clip->rect.height));
                cairo_clip(cr);
            }
            return;
        }
        if (std::holds_alternative<PopClip>(shape)) {
            if (clips > 0) {
                cairo_restore(cr);
                --clips;
            }
            return;
        }
        if (const auto* r = std::get_if<RectShape>(&shape)) {
            fill_and_stroke_rect(cr, *r);
        } else if (const auto* c = std::get_if<CircleShape>(&shape)) {
            fill_and_stroke_circle(cr, *c);
        } else if (const auto* l = std::get_if<LineShape>(&shape)) {
            if (!finite(l->from) || !finite(l->to)) return;
            cairo_move_to(cr, l->from.x, l->from.y);
            cairo_line_to(cr, l->to.x, l->to.y);
            if (set_stroke(cr, l->stroke, l->stroke.width)) cairo_stroke(cr);
            cairo_new_path(cr);
        } else if (const auto* p = std::get_if<PathShape>(&shape)) {
            fill_and_stroke_path(cr, *p);
        } else if (const auto* m = std::get_if<MeshShape>(&shape)) {
            paint_mesh(cr, *m);
        } else if (const auto* tex = std::get_if<TextureShape>(&shape)) {
            paint_texture(cr, *tex);
        }
    }
};

Result<void> paint_into(Renderer::Impl& impl, const std::shared_ptr<FontSet>& fonts, const PaintList& list,
                        Image& target, std::optional<Rect> area) {
    if (target.width <= 0 || target.height <= 0 ||
        target.pixels.size() != static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height))
        return Error{"paint_failed", "the target image has no pixels or a wrong pixel count"};
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, target.width, target.height, target.width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    if (area) {
        cairo_rectangle(cr, area->x, area->y, area->width, area->height);
        cairo_clip(cr);
    }
    ShapePainter painter{impl, fonts, cr, area};
    painter.paint(list);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return Error{"paint_failed", cairo_status_to_string(status)};
    return {};
}

// The rectangles a frame paints again: each changed shape's box joins the
// rectangle it overlaps, or one it makes barely larger, else starts its own
// (a formula bar, a column of cells and a status bar changed in one frame
// are three small areas, not one as large as the window). Past kMaxRects
// the two whose joining adds least are joined. `add` says false once the
// rectangles cover more than `largest`.
class ChangedAreas {
public:
    explicit ChangedAreas(double largest) : largest_(largest) {}

    bool add(Rect box) {
        if (box.empty()) return true;
        for (;;) {
            // The rectangle the box joins for the least added area, if that
            // costs no more than keeping them apart.
            std::size_t into = rects_.size();
            for (std::size_t i = 0; i < rects_.size(); ++i) {
                if (joined_cost(rects_[i], box) <= kSlack) {
                    into = i;
                    break;
                }
            }
            if (into == rects_.size()) break;
            box = joined(rects_[into], box);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(into));  // the larger box may meet others
        }
        rects_.push_back(box);
        if (rects_.size() > kMaxRects) {
            std::size_t best_i = 0, best_j = 1;
            double best = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < rects_.size(); ++i)
                for (std::size_t j = i + 1; j < rects_.size(); ++j)
                    if (const double c = joined_cost(rects_[i], rects_[j]); c < best) best = c, best_i = i, best_j = j;
            const Rect both = joined(rects_[best_i], rects_[best_j]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(best_j));
            rects_[best_i] = both;
        }
        double covered = 0;
        for (const Rect& r : rects_) covered += area_of(r);
        return covered <= largest_;
    }
    std::vector<Rect> rects() && { return std::move(rects_); }

private:
    static constexpr std::size_t kMaxRects = 8;
    // Pixels a join may add and still be taken: painting a few more pixels
    // costs less than another pass over the list.
    static constexpr double kSlack = 4096;
    static double area_of(const Rect& r) { return r.width * r.height; }
    static double joined_cost(const Rect& a, const Rect& b) { return area_of(joined(a, b)) - area_of(a) - area_of(b); }

    double largest_;
    std::vector<Rect> rects_;
};

// Where two frames' lists differ: the shapes between their common start
// and common end that differ, old and new, and a run of shapes added or
// taken away, as a few rectangles (none when nothing differs). None when
// the whole picture must be painted again (the clip stack differs in a way
// rectangles cannot hold, or they would cover most of it).
std::optional<std::vector<Rect>> changed_area(ShapePainter& measure, const PaintList& before, const PaintList& after,
                                              double largest) {
    const auto& a = before.shapes;
    const auto& b = after.shapes;
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t head = 0;
    while (head < n && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < n - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    const auto is_clip = [](const Shape& s) {
        return std::holds_alternative<PushClip>(s) || std::holds_alternative<PopClip>(s);
    };
    // Between the equal head and tail, the shorter list's shapes are
    // compared in place with the longer one's, except for one run of the
    // longer list's extra shapes (added, or taken away), put where it leaves
    // the most shapes equal: an editor opened or closed, a selection outline
    // dropped, while the cells beside it change in place.
    const bool grew = b.size() >= a.size();
    const auto& shorter = grew ? a : b;
    const auto& longer = grew ? b : a;
    const std::size_t d = longer.size() - shorter.size();
    const std::size_t middle = shorter.size() - tail - head;  // the shorter list's shapes between
    // Shapes added or taken away may hold clips only in pairs that close
    // within the run: the shapes after it keep the clips they had.
    const auto run_is_closed = [&](std::size_t at) {
        int depth = 0;
        for (std::size_t i = at; i < at + d; ++i) {
            if (std::holds_alternative<PushClip>(longer[i])) ++depth;
            else if (std::holds_alternative<PopClip>(longer[i]) && --depth < 0) return false;
        }
        return depth == 0;
    };
    std::size_t split = middle;  // the run starts after this many shapes between
    if (d > 0 && middle > 0) {
        // Equal pairs before each split point, and from it on.
        std::vector<std::uint32_t> equal_after(middle + 1, 0);
        for (std::size_t i = middle; i-- > 0;)
            equal_after[i] = equal_after[i + 1] + (shorter[head + i] == longer[head + i + d] ? 1 : 0);
        // The first split leaving the most equal; its run is checked once
        // below (a run that does not close paints the picture whole).
        std::size_t best = 0;
        std::uint32_t equal_before = 0;
        for (std::size_t k = 0; k <= middle; ++k) {
            const std::size_t equal = equal_before + equal_after[k];
            if (k == 0 || equal > best) {
                best = equal;
                split = k;
            }
            if (k < middle && shorter[head + k] == longer[head + k]) ++equal_before;
        }
    }
    if (d > 0 && !run_is_closed(head + split)) return std::nullopt;
    ChangedAreas areas(largest);
    for (std::size_t i = 0; i < middle; ++i) {
        const Shape& x = shorter[head + i];
        const Shape& y = longer[head + i + (i < split ? 0 : d)];
        if (x == y) continue;
        // A clip changed in place may change its rectangle (the shapes inside
        // it paint within the old and the new one), but a clip may not
        // become another kind of shape.
        if ((is_clip(x) || is_clip(y)) && x.index() != y.index()) return std::nullopt;
        if (!areas.add(measure.bounds(x)) || !areas.add(measure.bounds(y))) return std::nullopt;
    }
    // The clips of the run paint nothing themselves: the shapes inside them
    // are what they add.
    for (std::size_t i = head + split; i < head + split + d; ++i)
        if (!is_clip(longer[i]) && !areas.add(measure.bounds(longer[i]))) return std::nullopt;
    return std::move(areas).rects();
}

}  // namespace

Result<void> Renderer::paint(const PaintList& list, Image& target) {
    return paint_into(*impl_, fonts_, list, target, std::nullopt);
}

Result<Image> Renderer::render(const PaintList& list, int width, int height, Color background) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Error{"image_too_large", "an image must be 1 to 16384 pixels a side"};
    Image image = Image::filled(width, height, background.premultiplied().argb32());
    auto painted = paint(list, image);
    if (!painted) return painted.error();
    return image;
}

Result<const Image*> Renderer::render_frame(const PaintList& list, int width, int height, Color background) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Error{"image_too_large", "an image must be 1 to 16384 pixels a side"};
    Impl& m = *impl_;
    std::optional<std::vector<Rect>> areas;
    const bool same_frame = m.has_last && m.last_image.width == width && m.last_image.height == height &&
                            m.last_background == background;
    if (same_frame) {
        ShapePainter measure{m, fonts_, nullptr, std::nullopt};
        // Beyond most of the picture, painting it whole costs the same.
        areas = changed_area(measure, m.last_list, list, 0.6 * width * height);
        if (areas) {
            // Whole pixels, within the picture.
            std::vector<Rect> whole;
            for (const Rect& area : *areas) {
                const double l = std::max(0.0, std::floor(area.left())), t = std::max(0.0, std::floor(area.top()));
                const double r = std::min<double>(width, std::ceil(area.right()));
                const double b = std::min<double>(height, std::ceil(area.bottom()));
                if (r > l && b > t) whole.push_back(Rect{l, t, r - l, b - t});
            }
            areas = std::move(whole);
        }
    }
    const std::uint32_t clear = background.premultiplied().argb32();
    if (!areas) {
        ++m.stats.full;
        if (m.last_image.width != width || m.last_image.height != height) m.last_image = Image::filled(width, height, clear);
        else std::fill(m.last_image.pixels.begin(), m.last_image.pixels.end(), clear);
        m.has_last = false;
        if (auto painted = paint_into(m, fonts_, list, m.last_image, std::nullopt); !painted) return painted.error();
    } else if (areas->empty()) {
        ++m.stats.unchanged;
    } else {
        ++m.stats.partial;
        m.has_last = false;
        // Each area is cleared and painted whole: where two overlap, the
        // later one paints the same pixels again.
        for (const Rect& area : *areas) {
            const int l = static_cast<int>(area.left()), t = static_cast<int>(area.top());
            const int r = static_cast<int>(area.right()), b = static_cast<int>(area.bottom());
            for (int y = t; y < b; ++y) {
                std::uint32_t* row = m.last_image.pixels.data() + static_cast<std::size_t>(y) * width;
                std::fill(row + l, row + r, clear);
            }
            if (auto painted = paint_into(m, fonts_, list, m.last_image, area); !painted) return painted.error();
        }
    }
    m.last_list = list;
    m.last_background = background;
    m.has_last = true;
    return &m.last_image;
}

void Renderer::prepare_frame(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    Impl& m = *impl_;
    if (m.last_image.width != width || m.last_image.height != height) {
        m.last_image = Image::filled(width, height);
        m.has_last = false;
    }
}

Image Renderer::take_frame_image() {
    impl_->has_last = false;
    return std::move(impl_->last_image);
}

void Renderer::reuse_frame_image(Image image) {
    impl_->last_image = std::move(image);
    impl_->has_last = false;
}

Renderer::FrameStats Renderer::frame_stats() const { return impl_->stats; }

}  // namespace kg::toolkit
