// The canvas sanitising pass: every primitive clipped or clamped into the
// canvas, degenerate or non-finite ones dropped, widths and sizes capped,
// so no input makes the painter draw outside the chart or receive a NaN.
#include <algorithm>
#include <cmath>

#include "components/chart/chart_kinds.h"

namespace kg::sheet::chart {
namespace {

// sanitize_primitives hands each shape to the clean overload for its type, which repairs it in
// place or returns false to have it dropped. The overloads share the helpers for strokes, point
// lists and round shapes. Finite checks come before clamping, since std::clamp lets a NaN through,
// and rectangles and round shapes are tested for size after it, since clamping can shrink them to
// nothing. Width and height must not be negative, or the clamp bounds would be reversed.
bool finite(float v) { return std::isfinite(v); }

// An unusable stroke becomes none, so the shape loses its outline but is itself kept.
std::optional<ChartStroke> clean_stroke(const std::optional<ChartStroke>& s) {
    if (!s || !finite(s->width) || !(s->width > 0)) return std::nullopt;
    return ChartStroke{s->color, std::min(s->width, 50.0f)};
}

// A single non-finite point rejects the whole list. Earlier points are already clamped by then, so
// the caller has to drop the shape.
bool clean_points(std::vector<ChartPoint>& points, float W, float H) {
    for (ChartPoint& p : points) {
        if (!finite(p.x) || !finite(p.y)) return false;
        p.x = std::clamp(p.x, 0.0f, W);
        p.y = std::clamp(p.y, 0.0f, H);
    }
    return true;
}

// Centre clamped into the canvas, radius limited to the nearest edge.
bool clean_round(float& cx, float& cy, float& radius, float W, float H) {
    if (!finite(cx) || !finite(cy) || !finite(radius)) return false;
    cx = std::clamp(cx, 0.0f, W);
    cy = std::clamp(cy, 0.0f, H);
    // A centre at (30, 50) with radius 50 in a 200 by 100 canvas shrinks to radius 30. A centre on
    // an edge gives 0 and is dropped.
    radius = std::min({radius, cx, W - cx, cy, H - cy});
    return radius > 0;
}

bool clean(RectShape& r, float W, float H) {
    if (!finite(r.x) || !finite(r.y) || !finite(r.w) || !finite(r.h)) return false;
    // Taking min and max of both edges accepts negative sizes: x 50 with w -20 spans 30 to 50.
    const float left = std::clamp(std::min(r.x, r.x + r.w), 0.0f, W), right = std::clamp(std::max(r.x, r.x + r.w), 0.0f, W);
    const float top = std::clamp(std::min(r.y, r.y + r.h), 0.0f, H), bottom = std::clamp(std::max(r.y, r.y + r.h), 0.0f, H);
    if (!(right - left > 0) || !(bottom - top > 0)) return false;
    r.x = left, r.w = right - left, r.y = top, r.h = bottom - top;
    r.radius = finite(r.radius) ? std::clamp(r.radius, 0.0f, std::min(r.w, r.h) / 2) : 0.0f;
    r.stroke = clean_stroke(r.stroke);
    return true;
}
bool clean(PolylineShape& p, float W, float H) {
    if (p.points.size() < 2 || !finite(p.width) || !clean_points(p.points, W, H)) return false;
    p.width = std::clamp(p.width, 0.1f, 50.0f);
    return true;
}
bool clean(PolygonShape& p, float W, float H) {
    if (p.points.size() < 3 || !clean_points(p.points, W, H)) return false;
    p.stroke = clean_stroke(p.stroke);
    return true;
}
bool clean(SectorShape& s, float W, float H) {
    if (!finite(s.inner) || !finite(s.start) || !finite(s.end)) return false;
    if (!clean_round(s.cx, s.cy, s.outer, W, H)) return false;
    s.inner = std::clamp(s.inner, 0.0f, s.outer);
    s.stroke = clean_stroke(s.stroke);
    return true;
}
bool clean(CircleShape& c, float W, float H) {
    if (!clean_round(c.cx, c.cy, c.radius, W, H)) return false;
    c.stroke = clean_stroke(c.stroke);
    return true;
}
bool clean(TextShape& t, float W, float H) {
    if (t.text.empty() || !finite(t.x) || !finite(t.y) || !finite(t.font.size) || !finite(t.angle)) return false;
    t.x = std::clamp(t.x, 0.0f, W);
    t.y = std::clamp(t.y, 0.0f, H);
    t.font.size = std::clamp(t.font.size, 1.0f, 200.0f);
    return true;
}

}  // namespace

std::vector<ChartShape> sanitize_primitives(std::vector<ChartShape> shapes, float width, float height) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const bool keep = std::visit([&](auto& s) { return clean(s, width, height); }, shapes[i]);
        if (!keep) continue;
        // Survivors close up in place and keep their drawing order; the test avoids moving a shape
        // onto itself.
        if (kept != i) shapes[kept] = std::move(shapes[i]);
        ++kept;
    }
    shapes.resize(kept);
    return shapes;
}

}  // namespace kg::sheet::chart
