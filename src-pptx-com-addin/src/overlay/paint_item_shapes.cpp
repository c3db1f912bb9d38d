/*
 * Turns overlay paint items into toolkit shapes and works out the screen area they cover. The
 * items are walked twice: the kit's conversion yields the shapes, then a visitor adds each item's
 * extent to one shared box, which is rounded outward and united with the bounds already in the
 * paint result. The two passes are independent, so a change in how an item is drawn needs the
 * matching change in its extent here.
 */
#include "src-pptx-com-addin/src/overlay/paint_item_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/ui/kit/overlay_items.h"

namespace kg::addin {

namespace {

namespace tk = toolkit;
namespace ov = overlay;

// The box every point of the items lies in, grown by the widest stroke.
struct PaintShapesBox {
    // Starts inverted (left +infinity, right -infinity), so the first finite point sets all four
    // sides and left > right means nothing was added.
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    void add(double x, double y, double pad) {
        // One NaN or infinite coordinate drops the whole point, so it can't stretch the box.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        left = std::min(left, x - pad);
        top = std::min(top, y - pad);
        right = std::max(right, x + pad);
        bottom = std::max(bottom, y + pad);
    }
};

// What each item covers: its points grown by its stroke, a text's box at
// the painter's size when it is centred, else from its characters.
struct PaintItemReach {
    PaintShapesBox& box;
    tk::Renderer* painter = nullptr;
    void rect(const ov::PaintRect& r, double pad) {
        box.add(r.left, r.top, pad);
        box.add(r.right, r.bottom, pad);
    }
    void figures(const std::vector<ov::PaintPath>& paths, double pad) {
        for (const ov::PaintPath& f : paths)
            for (const ov::PaintPoint& p : f) box.add(p.x, p.y, pad);
    }
    void text(const std::string& s, float x, float y, float size) {
        box.add(x, y, 0);
        // size() counts bytes, so non-ASCII UTF-8 text is estimated wider. Ten bytes at size 10
        // give 62 × 13.
        box.add(x + size * 0.62 * double(s.size()), y + size * 1.3, 0);
    }
    void operator()(const ov::RectItem& r) { rect(r.rect, r.stroke_width); }
    void operator()(const ov::CircleItem& c) {
        box.add(c.centre.x - c.radius, c.centre.y - c.radius, 0);
        box.add(c.centre.x + c.radius, c.centre.y + c.radius, 0);
    }
    // The pill is 14 × scale wider and 6 × scale taller than its text.
    void operator()(const ov::PillLabelItem& p) {
        const double k = p.scale;
        const std::pair<double, double> size = pill_label_text_size(p.text, k, painter);
        // A 40 × 16 text at scale 1.5 gives a pill of 61 × 25.
        rect(ov::PaintRect{p.origin.x, p.origin.y, float(p.origin.x + size.first + 14 * k),
                           float(p.origin.y + size.second + 6 * k)},
             0);
    }
    void operator()(const ov::PolygonItem& p) { figures({p.points}, p.stroke_width); }
    void operator()(const ov::PolylineItem& p) {
        // The widest of the glow's five strokes and the line itself.
        const double glow = p.glow ? p.stroke_width + 4 * double(p.glow_spread) : p.stroke_width;
        // With stroke 2 and spread 3 the glow pads by 14; the max keeps a negative spread from
        // shrinking the pad below the stroke.
        figures(p.paths, std::max<double>(glow, p.stroke_width));
    }
    void operator()(const ov::InsetPolygonItem& p) { figures(p.polygons, p.stroke_width); }
    void operator()(const ov::RoundRectItem& r) {
        if (r.fill) rect(r.rect, 0);
        if (!r.stroke || !(r.stroke_width > 0)) return;
        const float h = r.stroke_width / 2;
        // The outline's path runs half a stroke inside the rectangle, yet is padded by the full
        // stroke: left 10 with stroke 2 gives 11 - 2 = 9.
        rect(ov::PaintRect{r.rect.left + h, r.rect.top + h, r.rect.right - h, r.rect.bottom - h}, r.stroke_width);
    }
    void operator()(const ov::TextItem& t) {
        if (!t.centre_x) return text(t.text, t.x, t.y, t.font_size);
        // Centred on its x and in its box's height, as laid out.
        tk::TextShape shape{t.text, {}, {}, {0, 0}, {}, 0, std::nullopt};
        shape.font.size = t.font_size;
        // Capped while still unsigned, so a huge weight can't turn negative in the cast.
        shape.font.weight = int(std::min<std::uint32_t>(t.weight, 1000));
        double width = ov::text_width_measured(t.text, t.font_size, ""), height = t.font_size * 1.2;
        if (painter)
            if (auto laid = painter->layout(shape); laid && *laid) {
                // Replaces the estimates only when layout succeeds; otherwise they stand.
                width = (*laid)->size().width;
                height = (*laid)->size().height;
            }
        // For x 100, y 10, box height 20 and a 40 × 12 text, the box spans 80 to 120 and 14 to 26.
        const double x = t.x - width / 2, y = t.y + (t.box_height - height) / 2;
        box.add(x, y, 0);
        box.add(x + width, y + height, 0);
    }
    void operator()(const ov::SpacedTextItem& t) { text(t.text, t.x, t.y, t.font_size); }
    void operator()(const ov::FontTextItem& t) { text(t.text, t.x, t.y, t.font_size); }
    void operator()(const ov::RectSetItem& s) {
        for (const ov::PaintRect& r : s.rects) rect(r, s.stroke ? s.stroke_width : 0);
    }
    // std::visit needs an overload for every alternative; these two add nothing to the bounds.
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
    // Also reached when the painter's layout fails.
    return {ov::text_width_measured(text, font.size, "") * 1.08, font.size * 1.2};
}

void add_paint_items(const std::vector<ov::PaintItem>& items, OverlayPaint& out, tk::Renderer* painter) {
    // The shapes as the kit paints them: the one conversion of paint items.
    for (tk::Shape& shape : kit::overlay_paint_list(items, painter ? &painter->fonts() : nullptr).shapes)
        out.list.add(std::move(shape));
    PaintShapesBox box;
    PaintItemReach reach{box, painter};
    for (const ov::PaintItem& item : items) std::visit(reach, item);
    // Without a finite point the box is still inverted, so the bounds stay as they were.
    if (!(box.left <= box.right)) return;
    const auto clamp_px = [](double v) {
        // Clamped first because casting an out-of-range double is undefined; 1e9 also leaves room
        // for the extra pixel.
        return std::int32_t(std::clamp(v, -1.0e9, 1.0e9));
    };
    // Rounds outward plus one pixel: 10.4 to 20.2 becomes 9 to 22.
    grow_paint_bounds(out.bounds, platform::window::Rect{clamp_px(std::floor(box.left)) - 1, clamp_px(std::floor(box.top)) - 1,
                                                         clamp_px(std::ceil(box.right)) + 1,
                                                         clamp_px(std::ceil(box.bottom)) + 1});
}

}  // namespace kg::addin
