#include "src-pptx-com-addin/ui/kit/arrow_guide.h"

#include <algorithm>

namespace kg::addin::kit {

namespace {

struct Attachment {
    KitPoint at;
    float half = 0;
};

std::optional<Attachment> attach(KitPoint p, const std::vector<KitRect>& bars, bool horizontal, float g) {
    const KitRect* best = nullptr;
    for (const KitRect& b : bars) {
        if (horizontal) {
            if (b.right == b.left || !(p.x + g >= b.right) || !(b.top - g <= p.y && p.y <= b.bottom + g)) continue;
            if (!best || b.right > best->right) best = &b;
        } else {
            if (b.top == b.bottom || !(b.left - g <= p.x && p.x <= b.right + g) || !(p.y - g <= b.top)) continue;
            if (!best || b.top < best->top) best = &b;
        }
    }
    if (!best) return std::nullopt;
    if (horizontal) return Attachment{{best->right, (best->top + best->bottom) / 2}, (best->bottom - best->top) / 2};
    return Attachment{{(best->left + best->right) / 2, best->top}, (best->right - best->left) / 2};
}

}  // namespace

std::optional<ArrowGuide> arrow_attachment_guide(const std::vector<std::vector<KitPoint>>& polylines,
                                                 const std::vector<KitRect>& bars, bool horizontal, float u) {
    const std::vector<KitPoint>* line = nullptr;
    for (const auto& p : polylines)
        if (p.size() >= 2 && (!line || p.size() >= line->size())) line = &p;
    if (!line || bars.empty()) return std::nullopt;
    const float g = std::max(u, 1.0f) / 2;
    const KitPoint a = line->front(), b = line->back();
    const auto at_a = attach(a, bars, horizontal, g), at_b = attach(b, bars, horizontal, g);
    if (!at_a || !at_b) return std::nullopt;

    PathShape path;
    path.figures = polylines;
    auto connect = [&](KitPoint end, const Attachment& at) {
        path.figures.push_back({end, at.at});
        if (horizontal)
            path.figures.push_back({{at.at.x, at.at.y - at.half}, {at.at.x, at.at.y + at.half}});
        else
            path.figures.push_back({{at.at.x - at.half, at.at.y}, {at.at.x + at.half, at.at.y}});
    };
    connect(a, *at_a);
    connect(b, *at_b);
    path.glow = Glow{KitColor{0, 123 / 255.0f, 1, 0.3f}, 2 * u};
    path.stroke = KitColor{0, 91 / 255.0f, 1, 0.5f};
    path.stroke_width = 4 * u;
    path.closed = false;

    ArrowGuide guide;
    float l = 1e30f, t = 1e30f, r = -1e30f, bt = -1e30f;
    for (const auto& f : path.figures)
        for (const KitPoint& p : f) l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), bt = std::max(bt, p.y);
    guide.bounds = KitRect{l - 5 * u, t - 5 * u, r + 5 * u, bt + 5 * u};
    guide.shapes.push_back(std::move(path));
    for (const Attachment* at : {&*at_a, &*at_b})
        guide.shapes.push_back(CircleShape{KitColor{0, 91 / 255.0f, 1, 1}, KitColor{0, 0, 0, 0}, at->at.x, at->at.y, 3 * u, 0});
    return guide;
}

}  // namespace kg::addin::kit
