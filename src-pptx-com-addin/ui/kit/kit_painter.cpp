/*
 * Turns a kit draw list into the toolkit's paint list and renders that to pixels. The conversion
 * walks the shapes in order and emits zero or more toolkit shapes for each, so later shapes stay
 * on top of earlier ones. It runs with or without a font set, while the painter class owns one set
 * that its measuring, conversion and renderer share. Layouts that measure through the painter
 * therefore get widths from the same fonts the texts are later drawn with.
 */
#include "src-pptx-com-addin/ui/kit/kit_painter.h"

#include "src-pptx-com-addin/ui/kit/frame_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "toolkit/fonts/text_layout.h"
#include "toolkit/paint/renderer.h"
#include "base/utf8.h"

namespace kg::addin::kit {

namespace tk = toolkit;

namespace {

tk::Color tk_colour(const KitColor& c) { return tk::Color{c.r, c.g, c.b, c.a}; }

tk::Stroke stroke_of(const KitColor& c, double width) {
    tk::Stroke s;
    s.color = tk_colour(c);
    s.width = width;
    return s;
}

tk::Rect rect_of(const KitRect& r) { return tk::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Without fonts (a window whose fonts did not load) a family is passed on
// as named and texts measure 0: nothing is painted then, but the list keeps
// every shape.
tk::FontRequest font_of(tk::FontSet* fonts, const TextShape& t) {
    // The family is set only when the font set knows it or there is no set to ask; otherwise the
    // request keeps its default family. Weights above 1000 are cut to 1000.
    tk::FontRequest f;
    f.size = t.size;
    f.weight = int(std::min<std::uint32_t>(t.weight, 1000));
    if (t.family && (!fonts || fonts->find_family(*t.family))) f.family = *t.family;
    return f;
}

// A failed measurement counts as 0, the same as having no fonts, so callers need no error path.
double width_of(tk::FontSet* fonts, const tk::FontRequest& font, std::string_view text) {
    if (!fonts) return 0.0;
    auto w = tk::text_width(*fonts, font, text);
    return w ? *w : 0.0;
}

double height_of(tk::FontSet* fonts, const tk::FontRequest& font) {
    if (!fonts) return 0.0;
    // A family that isn't found falls back to index 0, so a line height is still available for
    // centring.
    const auto family = fonts->find_family(font.family).value_or(0);
    return fonts->metrics(fonts->match_face(family, font.weight, false), font.size).line_height();
}

// Splits into UTF-8 sequences, one code point each, so a base letter and its combining accent
// become two entries.
std::vector<std::string> split_characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = kg::utf8_sequence_length(text, i);
        // A length of 0 takes a single byte as its own entry; without this the loop would never
        // advance on such input.
        const std::size_t n = len == 0 ? 1 : len;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void add_text(tk::PaintList& out, tk::FontSet* fonts, const TextShape& t) {
    // Written as a negated comparison so that a NaN size is dropped along with zero and negative
    // ones.
    if (t.text.empty() || !(t.size > 0)) return;
    const tk::FontRequest font = font_of(fonts, t);
    const double spacing = t.form == TextShape::Form::Spaced ? t.letter_spacing : 0.0;
    const auto characters_of_text = split_characters(t.text);
    // Spacing is counted once per character, the last included. Three characters measuring 30 with
    // spacing 2 give 36, so text centred on x = 100 starts at 82.
    double width = width_of(fonts, font, t.text) + spacing * double(characters_of_text.size());
    const double top = t.y + (t.box_height - height_of(fonts, font)) / 2;
    double x = t.centred ? t.x - width / 2 : t.x;
    // Unspaced text goes out as one shape, leaving the layout of neighbouring characters to the
    // toolkit. Only spaced text is placed character by character, each advanced by its own
    // measured width plus the spacing.
    if (spacing == 0) {
        out.add(tk::TextShape{t.text, font, {}, tk::Point{x, top}, tk_colour(t.color), 0, std::nullopt});
        return;
    }
    for (const std::string& character : characters_of_text) {
        out.add(tk::TextShape{character, font, {}, tk::Point{x, top}, tk_colour(t.color), 0, std::nullopt});
        x += width_of(fonts, font, character) + spacing;
    }
}

tk::PathShape figures_path(const std::vector<std::vector<KitPoint>>& figures, bool closed) {
    tk::PathShape path;
    for (const auto& figure : figures) {
        // An empty figure has no first point to move to, so it must be skipped before the access
        // below.
        if (figure.empty()) continue;
        path.move_to({figure[0].x, figure[0].y});
        for (std::size_t i = 1; i < figure.size(); ++i) path.line_to({figure[i].x, figure[i].y});
        if (closed) path.close();
    }
    return path;
}

// With `inside`, each stroke is clipped to the closed figures' inside, so
// that only its inner half shows.
void add_glow_and_stroke(tk::PaintList& out, tk::PathShape path, const std::optional<Glow>& glow, const KitColor& c,
                         double width, bool inside = false) {
    // Reuses the one path for every pass: each call replaces its stroke, clears the fill and adds
    // a copy to the list.
    auto stroke = [&](KitColor col, double w) {
        // An inside stroke lies wholly within the outline, so the doubled width the caller passes
        // is halved again. An inner outline of width 3 arrives as 6 and is drawn 3 wide; its glow
        // is halved likewise.
        tk::Stroke s = stroke_of(col, inside ? w / 2 : w);
        s.cap = tk::LineCap::Round;
        s.join = tk::LineJoin::Round;
        if (inside) s.position = tk::StrokePosition::Inside;
        path.stroke = s;
        path.fill.reset();
        out.add(path);
    };
    if (glow) {
        KitColor g = glow->color;
        g.a /= 5;
        // Five strokes at a fifth of the glow's alpha, widest first, overlap more and more towards
        // the line, which gives a soft falloff. With width 2 and glow size 5 they are 22, 18, 14,
        // 10 and 6 wide. The real stroke follows last so that it lies on top.
        for (double k : {4.0, 3.2, 2.4, 1.6, 0.8}) stroke(g, width + k * glow->size);
    }
    stroke(c, width);
}

}  // namespace

// The returned function keeps a reference to the font set, so the set must outlive it. It measures
// in the request's default family, as no family is passed in.
MeasureText measure_with(tk::FontSet& fonts) {
    return [&fonts](std::string_view text, double size, std::uint32_t weight) {
        tk::FontRequest f;
        f.size = size;
        f.weight = int(weight);
        return width_of(&fonts, f, text);
    };
}

tk::PaintList to_paint_list(const DrawList& list, tk::FontSet& fonts) { return to_paint_list(list, &fonts); }

tk::PaintList to_paint_list(const DrawList& list, tk::FontSet* fonts) {
    tk::PaintList out;
    for (const KitShape& shape : list) {
        if (const auto* r = std::get_if<RectShape>(&shape)) {
            out.add(tk::RectShape{rect_of(r->rect), {}, r->fill ? std::optional(tk_colour(*r->fill)) : std::nullopt,
                                  stroke_of(r->stroke, r->stroke_width)});
        } else if (const auto* c = std::get_if<CircleShape>(&shape)) {
            out.add(tk::CircleShape{{c->cx, c->cy}, c->r, tk_colour(c->fill), std::nullopt});
            // The outline's radius is reduced by half its width so that its outer edge meets the
            // fill's. Radius 10 with width 2 strokes along 9 and covers 8 to 10.
            if (c->stroke_width > 0)
                out.add(tk::CircleShape{{c->cx, c->cy}, c->r - c->stroke_width / 2, std::nullopt,
                                        stroke_of(c->stroke, c->stroke_width)});
        } else if (const auto* b = std::get_if<BadgeShape>(&shape)) {
            tk::FontRequest font;
            font.size = 11 * b->unit;
            font.weight = 600;
            // The badge grows with its text: at unit 1 a text 30 wide gives a box 44 wide, with 7
            // either side and 3 above and below. All these sizes scale with the unit.
            const double tw = width_of(fonts, font, b->text), th = height_of(fonts, font);
            out.add(tk::RectShape{tk::Rect{b->x, b->y, tw + 14 * b->unit, th + 6 * b->unit},
                                  tk::CornerRadii::all(4 * b->unit), tk_colour(b->fill), std::nullopt});
            out.add(tk::TextShape{b->text, font, {}, tk::Point{b->x + 7 * b->unit, b->y + 3 * b->unit},
                                  tk::Color{1, 1, 1, 1}, 0, std::nullopt});
        } else if (const auto* p = std::get_if<PolygonShape>(&shape)) {
            tk::PathShape path = figures_path({p->points}, true);
            if (p->fill) path.fill = tk_colour(*p->fill);
            if (p->stroke_width > 0) path.stroke = stroke_of(p->stroke, p->stroke_width);
            out.add(path);
        } else if (const auto* path = std::get_if<PathShape>(&shape)) {
            add_glow_and_stroke(out, figures_path(path->figures, path->closed), path->glow, path->stroke,
                                path->stroke_width);
        } else if (const auto* inner = std::get_if<InnerOutlineShape>(&shape)) {
            // The doubled stroke clipped to the figures' inside shows its inner half.
            add_glow_and_stroke(out, figures_path(inner->figures, true), Glow{inner->glow_color, inner->glow_size},
                                inner->stroke, 2 * inner->stroke_width, true);
        } else if (const auto* rr = std::get_if<RoundRectShape>(&shape)) {
            const tk::Rect box = rect_of(rr->rect);
            if (rr->fill) out.add(tk::RectShape{box, tk::CornerRadii::all(rr->radius), tk_colour(*rr->fill), std::nullopt});
            if (rr->stroke && rr->stroke_width > 0) {
                // The stroke is centred on its rectangle, so insetting by half the width keeps it
                // within the box. A box 100 wide with width 2 is stroked along a rectangle 98
                // wide, and the corner radius shrinks by 1 to match, never below 0.
                const double w = rr->stroke_width;
                const tk::Rect in{box.x + w / 2, box.y + w / 2, box.width - w, box.height - w};
                out.add(tk::RectShape{in, tk::CornerRadii::all(std::max(rr->radius - w / 2, 0.0)), std::nullopt,
                                      stroke_of(*rr->stroke, w)});
            }
        } else if (const auto* t = std::get_if<TextShape>(&shape)) {
            add_text(out, fonts, *t);
        } else if (const auto* set = std::get_if<RectSetShape>(&shape)) {
            // A rectangle each, so that overlapping ones (crossing guides)
            // fill their overlap too: one even-odd path would leave it empty.
            for (const KitRect& r : set->rects)
                out.add(tk::RectShape{rect_of(r), {}, set->fill ? std::optional(tk_colour(*set->fill)) : std::nullopt,
                                      set->stroke ? std::optional(stroke_of(*set->stroke, set->stroke_width))
                                                  : std::nullopt});
        } else if (const auto* v = std::get_if<VerticalTextShape>(&shape)) {
            tk::FontRequest font;
            // The text's origin becomes the bottom left corner of the turned box. A text 40 by 12
            // centred on (100, 100) starts at (94, 120) and runs up to y = 80.
            const double w = width_of(fonts, font, v->text), h = height_of(fonts, font);
            // Turned a quarter counter-clockwise about the centre.
            out.add(tk::TextShape{v->text, font, {}, tk::Point{v->cx - h / 2, v->cy + w / 2}, tk_colour(v->color),
                                  -std::numbers::pi / 2, std::nullopt});
        } else if (const auto* bm = std::get_if<BitmapShape>(&shape)) {
            // The byte count must match the dimensions exactly, because the copy below takes its
            // length from the source. Widening before multiplying keeps the product from wrapping
            // at 32 bits. A mismatch drops only this shape.
            if (!bm->pixels || bm->pixels->bgra.size() != std::size_t(bm->pixels->width) * bm->pixels->height * 4) continue;
            auto image = std::make_shared<tk::Image>(tk::Image::filled(int(bm->pixels->width), int(bm->pixels->height)));
            std::memcpy(image->pixels.data(), bm->pixels->bgra.data(), bm->pixels->bgra.size());
            out.add(tk::TextureShape{image, rect_of(bm->dest), 1.0f});
        }
    }
    return out;
}

// Members are initialised in this order by the braces in create(), so the two must stay in step.
struct KitPainter::Impl {
    std::shared_ptr<tk::FontSet> fonts;
    tk::Renderer renderer;
};

KitPainter::KitPainter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as the unique_ptr needs that to delete it.
KitPainter::~KitPainter() = default;

Result<std::unique_ptr<KitPainter>> KitPainter::create() {
    auto fonts = tk::FontSet::create(tk::installed_font_families());
    // Font failures are reported under one code, with the toolkit's own message kept.
    if (!fonts) return Error{"no_fonts", fonts.error().message};
    return std::unique_ptr<KitPainter>(new KitPainter(std::unique_ptr<Impl>(new Impl{*fonts, tk::Renderer(*fonts)})));
}

// The result refers to this painter's font set, so it should not be kept beyond the painter's
// life.
MeasureText KitPainter::measure() const { return measure_with(*impl_->fonts); }

toolkit::PaintList KitPainter::paint_list(const DrawList& list) { return to_paint_list(list, *impl_->fonts); }

toolkit::Renderer& KitPainter::renderer() { return impl_->renderer; }

Result<std::vector<std::uint32_t>> KitPainter::paint(const DrawList& list, int width, int height) {
    auto image = impl_->renderer.render(to_paint_list(list, *impl_->fonts), width, height);
    if (!image) return image.error();
    // The explicit move is needed: the pixels are a member of the result, and returning them
    // plainly would copy the whole buffer.
    return std::move(image->pixels);
}

}  // namespace kg::addin::kit
