/*
 * Turns one element mark into a single shape to draw. The style selects a rectangle, a glowing
 * path or an inner outline, and the emphasis flag selects blue or grey-based colours. The halo
 * styles follow the element's own outline when its form suits them and otherwise fall back to the
 * mark's rectangle.
 */
#include "src-pptx-com-addin/ui/kit/element_highlight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kg::addin::kit {

namespace {

KitColor rgba(int r, int g, int b, float a) { return KitColor{r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Without a view the points are taken over unchanged, apart from the narrowing to float.
std::vector<std::vector<KitPoint>> to_pixels(const std::vector<overlay::Polyline>& figures, const overlay::OverlayView* view) {
    std::vector<std::vector<KitPoint>> out;
    for (const overlay::Polyline& figure : figures) {
        std::vector<KitPoint> points;
        for (const overlay::OverlayPoint& p : figure) {
            const overlay::OverlayPoint px = view ? view->to_px(p) : p;
            points.push_back(KitPoint{float(px.x), float(px.y)});
        }
        out.push_back(std::move(points));
    }
    return out;
}

// The first corner is not repeated at the end, so a path made from this needs `closed` set to draw
// its fourth side.
std::vector<std::vector<KitPoint>> rect_outline(const KitRect& r) {
    return {{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}};
}

}  // namespace

KitShape element_highlight(const ElementMark& m) {
    const float u = float(m.unit);
    const KitColor line = m.emphasis ? rgba(0, 91, 255, 1) : rgba(97, 97, 97, 1);
    const KitColor box_line = m.emphasis ? rgba(0, 99, 255, 1) : rgba(97, 97, 97, 1);
    const KitColor halo = m.emphasis ? rgba(0, 123, 255, 1) : rgba(127, 128, 255, 1);
    auto with_alpha = [](KitColor c, float a) {
        c.a = a;
        return c;
    };
    // Both levels of m.outline must hold something. With a null result, `polyline` and `closed`
    // are both false, which leads to the rectangle below.
    const overlay::ElementOutline* outline = m.outline && *m.outline ? &**m.outline : nullptr;
    const bool polyline = outline && outline->form == overlay::ElementOutline::Form::Polylines;
    const bool closed = outline && outline->form == overlay::ElementOutline::Form::Polygons;
    switch (m.style) {
        case HighlightStyle::TintedBox:
            return RectShape{with_alpha(line, 0.175f), m.rect, with_alpha(line, 0.5f), 1.5f * u};
        case HighlightStyle::PlainBox: {
            // Insets push the edges outwards in the order left, top, right, bottom. An inset of 4
            // at scale 2 moves its edge by 0.75 × 2 × 4 = 6 pixels.
            const double k = 0.75 * m.scale;
            const KitRect r{float(m.rect.left - k * m.insets[0]), float(m.rect.top - k * m.insets[1]),
                            float(m.rect.right + k * m.insets[2]), float(m.rect.bottom + k * m.insets[3])};
            return RectShape{std::nullopt, r, box_line, 1.5f * u};
        }
        case HighlightStyle::HaloLine: {
            PathShape path;
            // Stays 0 except for polylines, whose own thickness is added so the highlight is wider
            // than the line it covers. With u = 1, scale 2 and a line width of 3, the stroke is 2
            // + 6 = 8.
            double w = 0;
            if (polyline) {
                path.figures = to_pixels(outline->subpaths, m.view);
                path.closed = false;
                w = outline->line_width;
            } else {
                path.figures = closed ? to_pixels(outline->subpaths, m.view) : rect_outline(m.rect);
                path.closed = true;
            }
            path.glow = Glow{with_alpha(halo, m.emphasis ? 0.3f : 0.4f), (m.emphasis ? 2.0f : 2.5f) * u};
            path.stroke = with_alpha(line, 0.5f);
            path.stroke_width = float(2 * u + m.scale * w);
            return path;
        }
        // Leaves the switch for the code below, which builds the one shape type not returned
        // above.
        case HighlightStyle::HaloShape: break;
    }
    InnerOutlineShape shape;
    // A circle marker takes precedence over any outline. Its 32 points are 11.25 degrees apart,
    // and half the shorter side as radius keeps the circle inside the rectangle.
    if (m.circle_marker) {
        const float cx = (m.rect.left + m.rect.right) / 2, cy = (m.rect.top + m.rect.bottom) / 2;
        const float radius = std::min(m.rect.right - m.rect.left, m.rect.bottom - m.rect.top) / 2;
        std::vector<KitPoint> circle;
        for (int k = 0; k < 32; ++k) {
            const double a = 2 * std::numbers::pi * k / 32;
            circle.push_back(KitPoint{float(cx + radius * std::cos(a)), float(cy + radius * std::sin(a))});
        }
        shape.figures = {circle};
    } else {
        // An open polyline has no inside to outline, so it gets the rectangle here, unlike in
        // HaloLine.
        shape.figures = closed ? to_pixels(outline->subpaths, m.view) : rect_outline(m.rect);
    }
    shape.stroke = with_alpha(line, 0.5f);
    shape.glow_color = with_alpha(halo, 0.2975f);
    shape.glow_base_width = 10 * u;
    shape.glow_size = 2.5f * u;
    shape.stroke_width = 2.5f * u;
    return shape;
}

}  // namespace kg::addin::kit
