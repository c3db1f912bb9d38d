#include "toolkit/paint/renderer.h"

#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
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

struct Renderer::Impl {
    cairo_font_options_t* options = nullptr;
    std::vector<cairo_font_face_t*> faces;  // by face index; null until used
    std::unordered_map<std::uint64_t, cairo_scaled_font_t*> scaled;
    std::map<std::tuple<std::string, std::string, std::uint64_t, int, bool, std::uint64_t, bool, int, bool, int,
                        std::uint64_t, bool>,
             TextLayout>
        layouts;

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

std::size_t Renderer::cached_layouts() const { return impl_->layouts.size(); }

Result<const TextLayout*> Renderer::layout(const TextShape& t) {
    const LayoutOptions& o = t.layout;
    auto key = std::make_tuple(t.text, t.font.family, std::bit_cast<std::uint64_t>(t.font.size), t.font.weight,
                               t.font.italic, std::bit_cast<std::uint64_t>(o.max_width), o.wrap, o.max_lines,
                               o.ellipsis, static_cast<int>(o.align), std::bit_cast<std::uint64_t>(o.line_spacing),
                               o.kerning);
    if (auto it = impl_->layouts.find(key); it != impl_->layouts.end()) return &it->second;
    auto laid = layout_text(*fonts_, t.font, t.text, o);
    if (!laid) return laid.error();
    if (impl_->layouts.size() >= kMaxCachedLayouts) impl_->layouts.clear();
    return &impl_->layouts.emplace(std::move(key), std::move(*laid)).first->second;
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

Result<void> Renderer::paint(const PaintList& list, Image& target) {
    if (target.width <= 0 || target.height <= 0 ||
        target.pixels.size() != static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height))
        return Error{"paint_failed", "the target image has no pixels or a wrong pixel count"};
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, target.width, target.height, target.width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    int clips = 0;
    std::vector<cairo_glyph_t> run;
    for (const Shape& shape : list.shapes) {
        if (const auto* r = std::get_if<RectShape>(&shape)) {
            fill_and_stroke_rect(cr, *r);
        } else if (const auto* c = std::get_if<CircleShape>(&shape)) {
            fill_and_stroke_circle(cr, *c);
        } else if (const auto* l = std::get_if<LineShape>(&shape)) {
            if (!finite(l->from) || !finite(l->to)) continue;
            cairo_move_to(cr, l->from.x, l->from.y);
            cairo_line_to(cr, l->to.x, l->to.y);
            if (set_stroke(cr, l->stroke, l->stroke.width)) cairo_stroke(cr);
            cairo_new_path(cr);
        } else if (const auto* p = std::get_if<PathShape>(&shape)) {
            fill_and_stroke_path(cr, *p);
        } else if (const auto* m = std::get_if<MeshShape>(&shape)) {
            paint_mesh(cr, *m);
        } else if (const auto* t = std::get_if<TextShape>(&shape)) {
            if (!finite(t->origin) || !finite(t->rotation) || (t->clip && !finite(*t->clip))) continue;
            auto laid = layout(*t);
            if (!laid) continue;
            cairo_save(cr);
            if (t->clip) {
                cairo_rectangle(cr, t->clip->x, t->clip->y, t->clip->width, t->clip->height);
                cairo_clip(cr);
            }
            cairo_translate(cr, t->origin.x, t->origin.y);
            if (t->rotation != 0) cairo_rotate(cr, t->rotation);
            set_color(cr, t->color);
            const auto& glyphs = (*laid)->glyphs();
            // One run per face, in order.
            for (std::size_t i = 0; i < glyphs.size();) {
                const std::uint32_t face = glyphs[i].glyph.face;
                run.clear();
                for (; i < glyphs.size() && glyphs[i].glyph.face == face; ++i)
                    run.push_back({glyphs[i].glyph.glyph, glyphs[i].x, glyphs[i].y});
                cairo_set_scaled_font(cr, scaled_font(*impl_, fonts_, face, t->font.size));
                cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
            }
            cairo_restore(cr);
        } else if (const auto* tex = std::get_if<TextureShape>(&shape)) {
            paint_texture(cr, *tex);
        } else if (const auto* clip = std::get_if<PushClip>(&shape)) {
            cairo_save(cr);
            ++clips;
            if (finite(clip->rect)) {
                cairo_rectangle(cr, clip->rect.x, clip->rect.y, std::max(0.0, clip->rect.width),
                                std::max(0.0, clip->rect.height));
                cairo_clip(cr);
            }
        } else if (std::holds_alternative<PopClip>(shape)) {
            if (clips > 0) {
                cairo_restore(cr);
                --clips;
            }
        }
    }
    for (; clips > 0; --clips) cairo_restore(cr);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return Error{"paint_failed", cairo_status_to_string(status)};
    return {};
}

Result<Image> Renderer::render(const PaintList& list, int width, int height, Color background) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Error{"image_too_large", "an image must be 1 to 16384 pixels a side"};
    Image image = Image::filled(width, height, background.premultiplied().argb32());
    auto painted = paint(list, image);
    if (!painted) return painted.error();
    return image;
}

}  // namespace kg::toolkit
