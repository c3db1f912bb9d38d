/*
 * Builds path shapes command by command and changes shapes in place: mirrored, moved across or
 * scaled. Each of the three transforms visits the variant and picks a branch by the shape's type
 * at compile time; a type without a branch, such as PopClip, is left as it is. Mirroring and
 * moving call themselves on a group's inner shapes, after converting the distance into the group's
 * own units, while scaling touches only the group's factor. The caller's `sum` and `dx` are in the
 * units the shape has at that moment.
 */
#include "toolkit/paint/paint_list.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace kg::toolkit {

// Points a command does not use stay value-initialised: equality compares all three, so paths
// built by the same calls compare equal. Returning the path lets calls be chained.
PathShape& PathShape::move_to(Point p) {
    commands.push_back({PathCommand::Kind::Move, p, {}, {}});
    return *this;
}
PathShape& PathShape::line_to(Point p) {
    commands.push_back({PathCommand::Kind::Line, p, {}, {}});
    return *this;
}
PathShape& PathShape::cubic_to(Point c1, Point c2, Point end) {
    commands.push_back({PathCommand::Kind::Cubic, c1, c2, end});
    return *this;
}
PathShape& PathShape::close() {
    commands.push_back({PathCommand::Kind::Close, {}, {}, {}});
    return *this;
}

PathShape PathShape::polyline(const std::vector<Point>& points, Stroke stroke) {
    PathShape path;
    // The first point opens the figure. One point gives a lone Move, and no points give a path
    // without commands.
    for (std::size_t i = 0; i < points.size(); ++i) i == 0 ? path.move_to(points[i]) : path.line_to(points[i]);
    path.stroke = std::move(stroke);
    return path;
}

// `open` tells whether a figure is waiting for its Close, `any` whether one was ever started.
// Move, Line, Close gives true; a further Line opens a figure again and gives false. A Move while
// a figure is open ends the search, even straight after another Move. An empty path, or one of
// Close commands only, is not closed.
bool PathShape::closed() const {
    bool open = false;
    bool any = false;
    for (const PathCommand& c : commands) {
        if (c.kind == PathCommand::Kind::Move) {
            if (open) return false;
            open = true;
            any = true;
        } else if (c.kind == PathCommand::Kind::Close) {
            open = false;
        } else {
            open = true;
            any = true;
        }
    }
    return any && !open;
}

}  // namespace kg::toolkit

namespace kg::toolkit {
namespace {

// A rectangle's mirror keeps its width; an empty or odd one stays put.
Rect mirrored(const Rect& r, double sum) { return {sum - r.x - r.width, r.y, r.width, r.height}; }
Point mirrored(Point p, double sum) { return {sum - p.x, p.y}; }

}  // namespace

void mirror_horizontally(Shape& shape, double sum, FontSet& fonts) {
    if (!std::isfinite(sum)) return;
    std::visit(
        [&](auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, RectShape>) {
                s.rect = mirrored(s.rect, sum);
                // The values go in the order top left, top right, bottom right, bottom left, so
                // each corner takes the radius of its neighbour across.
                s.radii = {s.radii.top_right, s.radii.top_left, s.radii.bottom_left, s.radii.bottom_right};
            } else if constexpr (std::is_same_v<T, CircleShape>) {
                s.center = mirrored(s.center, sum);
            } else if constexpr (std::is_same_v<T, LineShape>) {
                s.from = mirrored(s.from, sum);
                s.to = mirrored(s.to, sum);
            } else if constexpr (std::is_same_v<T, PathShape>) {
                // All three points change whatever the command's kind, including those it does not
                // use.
                for (PathCommand& c : s.commands) {
                    c.p1 = mirrored(c.p1, sum);
                    c.p2 = mirrored(c.p2, sum);
                    c.p3 = mirrored(c.p3, sum);
                }
            } else if constexpr (std::is_same_v<T, MeshShape>) {
                // A mesh moves to its mirrored bounds, as text does: its
                // colours keep their left-to-right order.
                double lo = 1e300, hi = -1e300;
                for (const MeshVertex& v : s.vertices) lo = std::min(lo, v.at.x), hi = std::max(hi, v.at.x);
                // Without vertices `lo` stays above `hi`, and there are no bounds to mirror.
                if (lo > hi || !std::isfinite(lo) || !std::isfinite(hi)) return;
                // One shift for all vertices: bounds 10..30 with sum 100 move by 60 to 70..90.
                for (MeshVertex& v : s.vertices) v.at.x += sum - lo - hi;
            } else if constexpr (std::is_same_v<T, TextShape>) {
                auto laid = layout_text(fonts, s.font, s.text, s.layout);
                if (!laid || !std::isfinite(s.origin.x) || !std::isfinite(s.rotation)) return;
                const Size size = laid->size();
                const double c = std::cos(s.rotation), n = std::sin(s.rotation);
                double lo = 1e300, hi = -1e300;
                // The turned box's extent across, relative to the origin; with a rotation `lo` can
                // be negative.
                for (const Point p : {Point{0, 0}, Point{size.width, 0}, Point{size.width, size.height}, Point{0, size.height}}) {
                    const double x = p.x * c - p.y * n;
                    lo = std::min(lo, x), hi = std::max(hi, x);
                }
                // The box covers origin + lo to origin + hi, and its new left edge must be sum -
                // origin - hi. Unturned text 40 wide at 10, with sum 100, goes to 50 and covers
                // 50..90, the mirror of 10..50.
                s.origin.x = sum - s.origin.x - lo - hi;
                if (s.clip) s.clip = mirrored(*s.clip, sum);
            } else if constexpr (std::is_same_v<T, TextureShape>) {
                s.dest = mirrored(s.dest, sum);
            } else if constexpr (std::is_same_v<T, PushClip>) {
                s.rect = mirrored(s.rect, sum);
            } else if constexpr (std::is_same_v<T, ShapeGroup>) {
                // A zero scale must stop here, since the sum is divided by it below.
                if (!s.shapes || !(s.scale != 0)) return;
                // The list is const and may be shared with other groups, so the change is made on
                // a copy that replaces only this group's pointer.
                auto copy = std::make_shared<PaintList>(*s.shapes);
                // Inner coordinates are multiplied by the scale when painted. With scale 2 and sum
                // 100, an inner x of 10 (painted at 20) becomes 50 - 10 = 40, painted at 80.
                for (Shape& inner : copy->shapes) mirror_horizontally(inner, sum / s.scale, fonts);
                s.shapes = std::move(copy);
            }
        },
        shape);
}

// Needs no fonts, unlike mirroring: a text's shift does not depend on its size.
void move_horizontally(Shape& shape, double dx) {
    if (!std::isfinite(dx)) return;
    std::visit(
        [&](auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, RectShape> || std::is_same_v<T, PushClip>) {
                s.rect.x += dx;
            } else if constexpr (std::is_same_v<T, CircleShape>) {
                s.center.x += dx;
            } else if constexpr (std::is_same_v<T, LineShape>) {
                s.from.x += dx;
                s.to.x += dx;
            } else if constexpr (std::is_same_v<T, PathShape>) {
                for (PathCommand& c : s.commands) c.p1.x += dx, c.p2.x += dx, c.p3.x += dx;
            } else if constexpr (std::is_same_v<T, MeshShape>) {
                for (MeshVertex& v : s.vertices) v.at.x += dx;
            } else if constexpr (std::is_same_v<T, TextShape>) {
                s.origin.x += dx;
                if (s.clip) s.clip->x += dx;
            } else if constexpr (std::is_same_v<T, TextureShape>) {
                s.dest.x += dx;
            } else if constexpr (std::is_same_v<T, ShapeGroup>) {
                if (!s.shapes || !(s.scale != 0)) return;
                auto copy = std::make_shared<PaintList>(*s.shapes);
                // With scale 2, a move of 6 is 3 in the group's units.
                for (Shape& inner : copy->shapes) move_horizontally(inner, dx / s.scale);
                s.shapes = std::move(copy);
            }
        },
        shape);
}

// Mirroring a rectangle before scaling takes `sum`, after it `sum * f`. Colours, opacity and
// rotation do not depend on `f`.
void scale_shape(Shape& shape, double f) {
    const auto pt = [f](Point p) { return Point{p.x * f, p.y * f}; };
    const auto rc = [f](Rect r) { return Rect{r.x * f, r.y * f, r.width * f, r.height * f}; };
    // Dashes and their offset grow with the width, so the pattern keeps its proportions.
    const auto st = [f](Stroke& s) {
        s.width *= f;
        for (double& d : s.dashes) d *= f;
        s.dash_offset *= f;
    };
    std::visit(
        [&](auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, RectShape>) {
                s.rect = rc(s.rect);
                s.radii = {s.radii.top_left * f, s.radii.top_right * f, s.radii.bottom_right * f,
                           s.radii.bottom_left * f};
                if (s.stroke) st(*s.stroke);
            } else if constexpr (std::is_same_v<T, CircleShape>) {
                s.center = pt(s.center);
                s.radius *= f;
                if (s.stroke) st(*s.stroke);
            } else if constexpr (std::is_same_v<T, LineShape>) {
                s.from = pt(s.from);
                s.to = pt(s.to);
                st(s.stroke);
            } else if constexpr (std::is_same_v<T, PathShape>) {
                for (PathCommand& c : s.commands) {
                    c.p1 = pt(c.p1);
                    c.p2 = pt(c.p2);
                    c.p3 = pt(c.p3);
                }
                if (s.stroke) st(*s.stroke);
            } else if constexpr (std::is_same_v<T, MeshShape>) {
                for (MeshVertex& v : s.vertices) v.at = pt(v.at);
            } else if constexpr (std::is_same_v<T, TextShape>) {
                s.origin = pt(s.origin);
                s.font.size *= f;
                // The width limit follows the font size, keeping the ratio between them.
                s.layout.max_width *= f;
                if (s.clip) s.clip = rc(*s.clip);
            } else if constexpr (std::is_same_v<T, TextureShape>) {
                s.dest = rc(s.dest);
            } else if constexpr (std::is_same_v<T, PushClip>) {
                s.rect = rc(s.rect);
            } else if constexpr (std::is_same_v<T, ShapeGroup>) {
                // The shared list stays untouched and uncopied; nested groups follow through this
                // factor.
                s.scale *= f;
            }
        },
        shape);
}

}  // namespace kg::toolkit
