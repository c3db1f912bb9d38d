/*
 * Finds where both ends of an arrow's line meet their boxes and turns the result into paint items.
 * arrow_outline_attach picks the box for one end, arrow_attachment_route joins both attachments to
 * the input lines, and arrow_attachment_guide colours that route and adds the dots. If either end
 * finds no box, the whole outline is dropped.
 */
#include "src-pptx-com-addin/ui-model/overlay/paint/arrow_outline.h"

#include <algorithm>

namespace kg::addin::overlay {

namespace {

// For upright columns with g = 0.5, an end at (50, 30) fits a box spanning x 40 to 60 with its top
// at 30, and also one below it with its top at 80. The smaller top wins, giving the point (50, 30)
// and a half extent of 10. The comparisons are strict, so the first of two equal boxes is kept.
std::optional<ArrowAttachment> arrow_outline_attach(PaintPoint p, const std::vector<PaintRect>& boxes, bool horizontal,
                                                    float g) {
    const PaintRect* best = nullptr;
    for (const PaintRect& b : boxes) {
        if (horizontal) {
            if (b.right == b.left || !(p.x + g >= b.right) || !(b.top - g <= p.y && p.y <= b.bottom + g)) continue;
            if (!best || b.right > best->right) best = &b;
        } else {
            if (b.top == b.bottom || !(b.left - g <= p.x && p.x <= b.right + g) || !(p.y - g <= b.top)) continue;
            if (!best || b.top < best->top) best = &b;
        }
    }
    if (!best) return std::nullopt;
    if (horizontal) return ArrowAttachment{{best->right, (best->top + best->bottom) / 2}, (best->bottom - best->top) / 2};
    return ArrowAttachment{{(best->left + best->right) / 2, best->top}, (best->right - best->left) / 2};
}

}  // namespace

std::optional<ArrowRoute> arrow_attachment_route(const std::vector<PaintPath>& polylines,
                                                 const std::vector<PaintRect>& boxes, bool horizontal, float u) {
    const PaintPath* line = nullptr;
    for (const PaintPath& p : polylines)
        if (p.size() >= 2 && (!line || p.size() >= line->size())) line = &p;
    if (!line || boxes.empty()) return std::nullopt;
    // The floor keeps the tolerance at half a pixel or more: u = 0.5 gives 0.5, u = 1.5 gives
    // 0.75.
    const float g = std::max(u, 1.0f) / 2;
    const PaintPoint a = line->front(), b = line->back();
    const auto at_a = arrow_outline_attach(a, boxes, horizontal, g);
    const auto at_b = arrow_outline_attach(b, boxes, horizontal, g);
    if (!at_a || !at_b) return std::nullopt;

    ArrowRoute route;
    route.figures = polylines;
    route.start = *at_a;
    route.end = *at_b;
    // The input polylines stay at the front of the figures. The cap runs across the bar's
    // direction: vertical for horizontal bars, horizontal for columns.
    for (const auto& [end, at] : {std::pair{a, *at_a}, std::pair{b, *at_b}}) {
        route.figures.push_back({end, at.at});
        if (horizontal)
            route.figures.push_back({{at.at.x, at.at.y - at.half}, {at.at.x, at.at.y + at.half}});
        else
            route.figures.push_back({{at.at.x - at.half, at.at.y}, {at.at.x + at.half, at.at.y}});
    }
    float l = 1e30f, t = 1e30f, r = -1e30f, bt = -1e30f;
    for (const PaintPath& f : route.figures)
        for (const PaintPoint& p : f) l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), bt = std::max(bt, p.y);
    // The margin has to hold what is painted around the points: half of the 4 u stroke and its
    // glow, and dots of radius 3 u. Widening any of these in arrow_attachment_guide may call for a
    // larger margin here.
    route.bounds = PaintRect{l - 5 * u, t - 5 * u, r + 5 * u, bt + 5 * u};
    return route;
}

std::optional<ArrowOutline> arrow_attachment_guide(const std::vector<PaintPath>& polylines,
                                                   const std::vector<PaintRect>& bars, bool horizontal, float u) {
    std::optional<ArrowRoute> route = arrow_attachment_route(polylines, bars, horizontal, u);
    if (!route) return std::nullopt;
    ArrowOutline out;
    out.bounds = route->bounds;
    PolylineItem glow;
    // Moves only the figures out; the bounds are already copied, and the two attachments read
    // below stay intact.
    glow.paths = std::move(route->figures);
    glow.glow = true;
    glow.glow_colour = PaintColour{0, 123 / 255.0f, 1, 0.3f};
    glow.glow_spread = 2 * u;
    glow.stroke_colour = PaintColour{0, 91 / 255.0f, 1, 0.5f};
    glow.stroke_width = 4 * u;
    glow.closed = false;
    out.items.emplace_back(std::move(glow));
    for (const ArrowAttachment* at : {&route->start, &route->end})
        out.items.emplace_back(CircleItem{PaintColour{0, 91 / 255.0f, 1, 1}, PaintColour{0, 0, 0, 0}, at->at, 3 * u, 0});
    return out;
}

}  // namespace kg::addin::overlay
