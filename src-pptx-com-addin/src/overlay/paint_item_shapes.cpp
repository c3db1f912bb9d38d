#include "src-pptx-com-addin/src/overlay/paint_item_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin {

namespace {

namespace tk = toolkit;
namespace ov = overlay;

tk::Color paint_shapes_colour(const ov::PaintColour& c) { return {c.r, c.g, c.b, c.a}; }

// The box every point of the items lies in, grown by the widest stroke.
struct PaintShapesBox {
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    void add(double x, double y, double pad) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        left = std::min(left, x - pad);
        top = std::min(top, y - pad);
        right = std::max(right, x + pad);
        bottom = std::max(bottom, y + pad);
    }
};

tk::Stroke paint_shapes_stroke(const ov::PaintColour& c, float width, bool round) {
    tk::Stroke s;
    s.color = paint_shapes_colour(c);
    s.width = width;
    if (round) {
        s.cap = tk::LineCap::Round;
        s.join = tk::LineJoin::Round;
    }
    return s;
}

tk::PathShape paint_shapes_path(const std::vector<ov::PaintPath>& figures, bool closed, PaintShapesBox& box,
                                double pad) {
    tk::PathShape path;
    for (const ov::PaintPath& f : figures) {
        if (f.empty()) continue;
        path.move_to({f.front().x, f.front().y});
        for (const ov::PaintPoint& p : f) {
            path.line_to({p.x, p.y});
            box.add(p.x, p.y, pad);
        }
        if (closed) path.close();
    }
    return path;
}

struct PaintItemToShapes {
    OverlayPaint& out;
    PaintShapesBox& box;
    tk::Renderer* painter = nullptr;
    void rect(const ov::PaintRect& r, std::optional<tk::Color> fill, std::optional<tk::Stroke> stroke, double radius) {
        const double pad = stroke ? stroke->width : 0;
        box.add(r.left, r.top, pad);
        box.add(r.right, r.bottom, pad);
        out.list.add(tk::RectShape{.rect = tk::Rect{r.left, r.top, double(r.right) - r.left, double(r.bottom) - r.top},
                                   .radii = tk::CornerRadii::all(radius),
                                   .fill = fill,
                                   .stroke = std::move(stroke)});
    }
    void text(const std::string& s, const ov::PaintColour& c, float x, float y, float size, std::uint32_t weight,
              const std::string& family) {
        tk::FontRequest font;
        // A family the painter has not loaded is drawn in its first one
        // rather than not at all.
        if (!painter || painter->fonts().find_family(family)) font.family = family;
        font.size = size;
        font.weight = int(std::min<std::uint32_t>(weight, 1000));
        box.add(x, y, 0);
        box.add(x + size * 0.62 * double(s.size()), y + size * 1.3, 0);
        out.list.add(tk::TextShape{s, font, {}, {x, y}, paint_shapes_colour(c), 0, std::nullopt});
    }
    void operator()(const ov::RectItem& r) {
        rect(r.rect, r.fill ? std::optional(paint_shapes_colour(r.fill_colour)) : std::nullopt,
             paint_shapes_stroke(r.stroke_colour, r.stroke_width, false), 0);
    }
    void operator()(const ov::CircleItem& c) {
        box.add(c.centre.x - c.radius, c.centre.y - c.radius, 0);
        box.add(c.centre.x + c.radius, c.centre.y + c.radius, 0);
        tk::Stroke s = paint_shapes_stroke(c.stroke_colour, c.stroke_width, false);
        s.position = tk::StrokePosition::Inside;
        out.list.add(tk::CircleShape{{c.centre.x, c.centre.y}, c.radius, paint_shapes_colour(c.fill_colour), s});
    }
    // White text on a rounded pill 14 × scale wider and 6 × scale taller
    // than the text.
    void operator()(const ov::PillLabelItem& p) {
        const double k = p.scale, size = 11 * k;
        const std::pair<double, double> text = pill_label_text_size(p.text, k, painter);
        const double w = text.first + 14 * k, h = text.second + 6 * k;
        rect(ov::PaintRect{p.origin.x, p.origin.y, float(p.origin.x + w), float(p.origin.y + h)},
             paint_shapes_colour(p.background), std::nullopt, 4 * k);
        tk::FontRequest font;
        font.size = size;
        font.weight = 600;
        out.list.add(tk::TextShape{p.text, font, {}, {p.origin.x + 7 * k, p.origin.y + 3 * k}, tk::Color::rgb(0xFFFFFF), 0,
                                   std::nullopt});
    }
    void operator()(const ov::PolygonItem& p) {
        tk::PathShape path = paint_shapes_path({p.points}, true, box, p.stroke_width);
        if (p.fill) path.fill = paint_shapes_colour(p.fill_colour);
        path.stroke = paint_shapes_stroke(p.stroke_colour, p.stroke_width, false);
        out.list.add(std::move(path));
    }
    void operator()(const ov::PolylineItem& p) {
        if (p.glow) {
            // Five wider strokes at a fifth of the glow's alpha first.
            ov::PaintColour faint = p.glow_colour;
            faint.a /= 5;
            for (const double f : {4.0, 3.2, 2.4, 1.6, 0.8}) {
                const double w = p.stroke_width + f * p.glow_spread;
                tk::PathShape glow = paint_shapes_path(p.paths, p.closed, box, w);
                glow.stroke = paint_shapes_stroke(faint, float(w), true);
                out.list.add(std::move(glow));
            }
        }
        tk::PathShape path = paint_shapes_path(p.paths, p.closed, box, p.stroke_width);
        path.stroke = paint_shapes_stroke(p.stroke_colour, p.stroke_width, true);
        out.list.add(std::move(path));
    }
    void operator()(const ov::InsetPolygonItem& p) {
        tk::PathShape path = paint_shapes_path(p.polygons, true, box, p.stroke_width);
        path.stroke = paint_shapes_stroke(p.stroke_colour, p.stroke_width, false);
        out.list.add(std::move(path));
    }
    // The fill, then the stroke on the box shrunk by half its width.
    void operator()(const ov::RoundRectItem& r) {
        if (r.fill) rect(r.rect, paint_shapes_colour(r.fill_colour), std::nullopt, r.radius);
        if (!r.stroke || !(r.stroke_width > 0)) return;
        const float h = r.stroke_width / 2;
        rect(ov::PaintRect{r.rect.left + h, r.rect.top + h, r.rect.right - h, r.rect.bottom - h}, std::nullopt,
             paint_shapes_stroke(r.stroke_colour, r.stroke_width, false), std::max(r.radius - double(h), 0.0));
    }
    void operator()(const ov::TextItem& t) {
        if (!t.centre_x) return text(t.text, t.colour, t.x, t.y, t.font_size, t.weight, {});
        // Centred on its x and in its box's height, as laid out.
        tk::TextShape shape{t.text, {}, {}, {0, 0}, paint_shapes_colour(t.colour), 0, std::nullopt};
        shape.font.size = t.font_size;
        shape.font.weight = int(std::min<std::uint32_t>(t.weight, 1000));
        double width = ov::text_width_measured(t.text, t.font_size, ""), height = t.font_size * 1.2;
        if (painter)
            if (auto laid = painter->layout(shape); laid && *laid) {
                width = (*laid)->size().width;
                height = (*laid)->size().height;
            }
        shape.origin = {t.x - width / 2, t.y + (t.box_height - height) / 2};
        box.add(shape.origin.x, shape.origin.y, 0);
        box.add(shape.origin.x + width, shape.origin.y + height, 0);
        out.list.add(std::move(shape));
    }
    void operator()(const ov::SpacedTextItem& t) { text(t.text, t.colour, t.x, t.y, t.font_size, t.weight, {}); }
    void operator()(const ov::FontTextItem& t) { text(t.text, t.colour, t.x, t.y, t.font_size, t.weight, t.family); }
    void operator()(const ov::RectSetItem& s) {
        for (const ov::PaintRect& r : s.rects)
            rect(r, s.fill ? std::optional(paint_shapes_colour(s.fill_colour)) : std::nullopt,
                 s.stroke ? std::optional(paint_shapes_stroke(s.stroke_colour, s.stroke_width, false)) : std::nullopt, 0);
    }
    void operator()(const ov::VerticalTextItem&) {}
    void operator()(const ov::ImageItem&) {}
};

}  // namespace

std::pair<double, double> pill_label_text_size(const std::string& text, double scale, tk::Renderer* painter) {
    tk::FontRequest font;
    font.size = 11 * scale;
    font.weight = 600;
    if (painter)
        if (auto laid = painter->layout(tk::TextShape{text, font, {}, {0, 0}, tk::Color::rgb(0xFFFFFF), 0, std::nullopt}))
            return {(*laid)->size().width, (*laid)->size().height};
    return {ov::text_width_measured(text, font.size, "") * 1.08, font.size * 1.2};
}

void add_paint_items(const std::vector<ov::PaintItem>& items, OverlayPaint& out, tk::Renderer* painter) {
    PaintShapesBox box;
    PaintItemToShapes visit{out, box, painter};
    for (const ov::PaintItem& item : items) std::visit(visit, item);
    if (!(box.left <= box.right)) return;
    const auto clamp_px = [](double v) {
        return std::int32_t(std::clamp(v, -1.0e9, 1.0e9));
    };
    grow_paint_bounds(out.bounds, platform::window::Rect{clamp_px(std::floor(box.left)) - 1, clamp_px(std::floor(box.top)) - 1,
                                                         clamp_px(std::ceil(box.right)) + 1,
                                                         clamp_px(std::ceil(box.bottom)) + 1});
}

}  // namespace kg::addin
