/*
 * Converts polylines and bar rectangles to the overlay model's types, asks that model for the
 * attachment route, and turns the answer back into kit shapes. No route means no guide at all. The
 * path goes into the draw list before the two dots, so the dots are painted over the ends of the
 * line.
 */
#include "src-pptx-com-addin/ui/kit/arrow_guide.h"

#include "src-pptx-com-addin/ui-model/overlay/paint/arrow_outline.h"

namespace kg::addin::kit {

// The route is the overlay model's (`arrow_attachment_route`); here it
// becomes kit shapes.
std::optional<ArrowGuide> arrow_attachment_guide(const std::vector<std::vector<KitPoint>>& polylines,
                                                 const std::vector<KitRect>& bars, bool horizontal, float u) {
    std::vector<overlay::PaintPath> lines;
    lines.reserve(polylines.size());
    for (const auto& p : polylines) {
        overlay::PaintPath& line = lines.emplace_back();
        for (const KitPoint& q : p) line.push_back({q.x, q.y});
    }
    std::vector<overlay::PaintRect> boxes;
    boxes.reserve(bars.size());
    for (const KitRect& b : bars) boxes.push_back({b.left, b.top, b.right, b.bottom});
    const std::optional<overlay::ArrowRoute> route = overlay::arrow_attachment_route(lines, boxes, horizontal, u);
    if (!route) return std::nullopt;

    PathShape path;
    for (const overlay::PaintPath& f : route->figures) {
        std::vector<KitPoint>& figure = path.figures.emplace_back();
        for (const overlay::PaintPoint& q : f) figure.push_back({q.x, q.y});
    }
    // Every size scales with u: at u = 2 the glow size is 4, the stroke 8 wide and the dots 6 in
    // radius.
    path.glow = Glow{KitColor{0, 123 / 255.0f, 1, 0.3f}, 2 * u};
    path.stroke = KitColor{0, 91 / 255.0f, 1, 0.5f};
    path.stroke_width = 4 * u;
    path.closed = false;

    ArrowGuide guide;
    guide.bounds = KitRect{route->bounds.left, route->bounds.top, route->bounds.right, route->bounds.bottom};
    guide.shapes.push_back(std::move(path));
    // The pointers refer into `route`, which outlives the loop. The dots have an opaque fill and a
    // zero-width transparent stroke, so only the fill shows.
    for (const overlay::ArrowAttachment* at : {&route->start, &route->end})
        guide.shapes.push_back(
            CircleShape{KitColor{0, 91 / 255.0f, 1, 1}, KitColor{0, 0, 0, 0}, at->at.x, at->at.y, 3 * u, 0});
    return guide;
}

}  // namespace kg::addin::kit
