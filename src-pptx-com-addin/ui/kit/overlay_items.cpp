/*
 * Turns the overlay's paint items into the kit's draw list in a single pass that keeps their
 * order. Small helpers convert colours, rectangles and paths, and a visitor picks the target shape
 * by item type. Most items become exactly one shape; an inset polygon becomes one shape per figure
 * and so writes to the list itself. The paint-list function runs the same conversion first and
 * hands the result on together with the caller's fonts.
 */
#include "src-pptx-com-addin/ui/kit/overlay_items.h"

#include "src-pptx-com-addin/ui/kit/kit_painter.h"

namespace kg::addin::kit {
namespace {

namespace ov = overlay;

KitColor overlay_items_colour(const ov::PaintColour& c) { return {c.r, c.g, c.b, c.a}; }
KitRect overlay_items_rect(const ov::PaintRect& r) { return {r.left, r.top, r.right, r.bottom}; }
std::vector<KitPoint> overlay_items_points(const ov::PaintPath& path) {
    std::vector<KitPoint> out;
    out.reserve(path.size());
    for (const ov::PaintPoint& p : path) out.push_back({p.x, p.y});
    return out;
}
// Each path stays a figure of its own, so separate parts are not joined by a line. An empty path
// gives an empty figure rather than being dropped, which keeps the figure count equal to the path
// count.
std::vector<std::vector<KitPoint>> overlay_items_figures(const std::vector<ov::PaintPath>& paths) {
    std::vector<std::vector<KitPoint>> out;
    out.reserve(paths.size());
    for (const ov::PaintPath& p : paths) out.push_back(overlay_items_points(p));
    return out;
}
// An item carries a colour even when its flag is off, while a kit shape marks an absent fill or
// stroke by an empty optional. The flag decides, so the colour of a switched-off part is dropped
// here.
std::optional<KitColor> overlay_items_optional(bool present, const ov::PaintColour& c) {
    return present ? std::optional(overlay_items_colour(c)) : std::nullopt;
}

// The visit calls the two-argument form. For most items that is the template, which pushes the
// result of the matching one-argument overload; a new item type therefore needs an overload here,
// or the visit does not compile.
struct OverlayItemsToKit {
    KitShape operator()(const ov::RectItem& r) const {
        return RectShape{overlay_items_optional(r.fill, r.fill_colour), overlay_items_rect(r.rect),
                         overlay_items_colour(r.stroke_colour), r.stroke_width};
    }
    KitShape operator()(const ov::CircleItem& c) const {
        return CircleShape{overlay_items_colour(c.fill_colour), overlay_items_colour(c.stroke_colour), c.centre.x,
                           c.centre.y, c.radius, c.stroke_width};
    }
    KitShape operator()(const ov::PillLabelItem& p) const {
        return BadgeShape{p.text, overlay_items_colour(p.background), p.origin.x, p.origin.y, p.scale};
    }
    KitShape operator()(const ov::PolygonItem& p) const {
        return PolygonShape{overlay_items_points(p.points), overlay_items_colour(p.stroke_colour),
                            overlay_items_optional(p.fill, p.fill_colour), p.stroke_width};
    }
    KitShape operator()(const ov::PolylineItem& p) const {
        return PathShape{overlay_items_figures(p.paths),
                         p.glow ? std::optional(Glow{overlay_items_colour(p.glow_colour), p.glow_spread}) : std::nullopt,
                         overlay_items_colour(p.stroke_colour), p.stroke_width, p.closed};
    }
    // The overlay draws an inward outline as its figures' plain outlines
    // (the stroke centred on the edge, no glow); `InnerOutlineShape` is the
    // kit's own element mark.
    void operator()(const ov::InsetPolygonItem& p, DrawList& out) const {
        // An item with three figures adds three shapes and one with none adds nothing, so a
        // position in the draw list need not match a position in the item list.
        for (const ov::PaintPath& figure : p.polygons)
            out.push_back(PolygonShape{overlay_items_points(figure), overlay_items_colour(p.stroke_colour), std::nullopt,
                                       p.stroke_width});
    }
    KitShape operator()(const ov::RoundRectItem& r) const {
        return RoundRectShape{overlay_items_optional(r.fill, r.fill_colour),
                              overlay_items_optional(r.stroke, r.stroke_colour), r.stroke_width,
                              overlay_items_rect(r.rect), r.radius};
    }
    KitShape operator()(const ov::TextItem& t) const {
        TextShape out;
        out.text = t.text;
        out.color = overlay_items_colour(t.colour);
        out.x = t.x, out.y = t.y, out.box_height = t.box_height, out.size = t.font_size;
        out.weight = t.weight;
        out.centred = t.centre_x;
        return out;
    }
    KitShape operator()(const ov::SpacedTextItem& t) const {
        // Goes through the plain text overload so that the shared fields are mapped in one place.
        // The braces fill `TextItem` by position, so a change to its field order must be followed
        // here and in the font overload.
        TextShape out = std::get<TextShape>((*this)(ov::TextItem{t.text, t.colour, t.x, t.y, t.box_height,
                                                                t.font_size, t.weight, t.centre_x}));
        out.letter_spacing = t.letter_spacing;
        out.form = TextShape::Form::Spaced;
        return out;
    }
    KitShape operator()(const ov::FontTextItem& t) const {
        TextShape out = std::get<TextShape>((*this)(ov::TextItem{t.text, t.colour, t.x, t.y, t.box_height,
                                                                t.font_size, t.weight, t.centre_x}));
        out.family = t.family;
        out.form = TextShape::Form::Font;
        return out;
    }
    KitShape operator()(const ov::RectSetItem& s) const {
        RectSetShape out;
        for (const ov::PaintRect& r : s.rects) out.rects.push_back(overlay_items_rect(r));
        out.stroke = overlay_items_optional(s.stroke, s.stroke_colour);
        out.stroke_width = s.stroke_width;
        out.fill = overlay_items_optional(s.fill, s.fill_colour);
        return out;
    }
    // The inset polygon overload is not a template and matches as exactly, so overload resolution
    // prefers it to this one.
    template <class Item>
    void operator()(const Item& item, DrawList& out) const {
        out.push_back((*this)(item));
    }
    KitShape operator()(const ov::VerticalTextItem& t) const {
        return VerticalTextShape{t.text, overlay_items_colour(t.colour), t.centre.x, t.centre.y};
    }
    KitShape operator()(const ov::ImageItem& i) const {
        auto pixels = std::make_shared<BitmapPixels>();
        pixels->width = i.width;
        pixels->height = i.height;
        // Without a pixel buffer the bitmap still gets its size and its rectangle, but no pixel
        // data.
        if (i.pixels) pixels->bgra = *i.pixels;
        return BitmapShape{std::move(pixels), overlay_items_rect(i.rect)};
    }
};

}  // namespace

DrawList kit_shapes_of_paint_items(const std::vector<overlay::PaintItem>& items) {
    DrawList out;
    // One slot per item is only a first estimate; inset polygons with several figures make the
    // list grow beyond it.
    out.reserve(items.size());
    for (const overlay::PaintItem& item : items)
        std::visit([&out](const auto& i) { OverlayItemsToKit{}(i, out); }, item);
    return out;
}

toolkit::PaintList overlay_paint_list(const std::vector<overlay::PaintItem>& items, toolkit::FontSet* fonts) {
    return to_paint_list(kit_shapes_of_paint_items(items), fonts);
}

}  // namespace kg::addin::kit
