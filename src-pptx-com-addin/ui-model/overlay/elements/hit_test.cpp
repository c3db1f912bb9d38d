/*
 * Finds the element under a point in one pass: element_at_point keeps the elements that
 * element_contains_point accepts, ranks them by hit_group and then by box area, and finally swaps
 * a label background or leader for its label. An element's hit line takes precedence over its
 * polygon, and its box is the fallback. The returned pointer points into the caller's list, so it
 * holds only until that list changes.
 */
#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kg::addin::overlay {

namespace {

// Projects p onto the segment and clamps the position to its ends. When a and b coincide, t stays
// 0, which avoids dividing by zero and gives the distance to a.
double segment_distance(OverlayPoint p, OverlayPoint a, OverlayPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    double t = 0;
    if (len > 0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool near_line(double x, double y, const Polyline& line, double tolerance) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double d = segment_distance({x, y}, line[i - 1], line[i]);
        // A NaN distance (a separator point) never replaces the best.
        if (d < best) best = d;
    }
    return best <= tolerance;
}

// Even-odd rule: each edge crossed by a ray going right from the point flips the result. j trails
// i and starts at the last point, so the outline closes without repeating its first point.
bool inside_polygon(double x, double y, const Polyline& poly) {
    bool inside = false;
    const std::size_t n = poly.size();
    for (std::size_t i = 0, j = n == 0 ? 0 : n - 1; i < n; j = i++) {
        const OverlayPoint& pi = poly[i];
        const OverlayPoint& pj = poly[j];
        // A horizontal edge fails this test, so the division below never has a zero divisor.
        if ((y < pi.y) != (y < pj.y)) {
            const double cross = (y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) + pi.x;
            if (x < cross) inside = !inside;
        }
    }
    return inside;
}

// A box at least 4 units wide: a size below 2 starts 2 units earlier.
bool in_span(double p, double start, double size) {
    // A start of 10 with size 1 covers 8 to 12; with size 3 it covers 10 to 14.
    const double s = size < 2 ? start - 2 : start;
    return s <= p && p <= s + std::fmax(size, 4.0);
}

double box_area(const OverlayElement& e) { return std::fmax(e.width, 0.0) * std::fmax(e.height, 0.0); }

const OverlayElement* find_id(const std::vector<OverlayElement>& elements, std::string_view id) {
    for (const OverlayElement& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

bool element_contains_point(double x, double y, const OverlayElement& e) {
    if (e.hit_line) {
        // Without a segment there is no distance to measure, so only an infinite tolerance accepts
        // the point.
        if (e.hit_line->size() < 2) return std::isinf(e.hit_line_tolerance) && e.hit_line_tolerance > 0;
        return near_line(x, y, *e.hit_line, e.hit_line_tolerance);
    }
    if (e.hit_polygon) return inside_polygon(x, y, *e.hit_polygon);
    return in_span(x, e.x, e.width) && in_span(y, e.y, e.height);
}

// The order of the tests matters: an axis break that has a hit line is still group 0, not 1.
int hit_group(const OverlayElement& e) {
    const std::string_view id = e.id;
    if (id.starts_with("annotation-hll-label-") || id.starts_with("axisBreak-") ||
        (id.starts_with("annotation-") && (id.ends_with("-pill") || id.find("-text-") != std::string_view::npos)) ||
        e.kind == 15)
        return 0;
    if (id.starts_with("totalLabel-") || id.starts_with("dataLabel") || e.hit_line) return 1;
    if (id.starts_with("shaded-region-") && shaded_region_id_of_element(id)) return 3;
    return 2;
}

const OverlayElement* element_at_point(const std::vector<OverlayElement>& elements, double x, double y) {
    const OverlayElement* best = nullptr;
    int best_group = 0;
    for (const OverlayElement& e : elements) {
        if (e.id == "frame" || !element_contains_point(x, y, e)) continue;
        const int group = hit_group(e);
        // Within a group the smaller box wins, so a small element on top of a large one stays
        // reachable; equal areas keep the earlier element.
        if (!best || group < best_group || (group == best_group && box_area(e) < box_area(*best))) {
            best = &e;
            best_group = group;
        }
    }
    if (!best) return nullptr;
    constexpr std::string_view kBackground = "dataLabelBackground-";
    if (best->id.size() >= kBackground.size() && best->id.starts_with(kBackground)) {
        // "dataLabelBackground-2-1" leads to "dataLabel-2-1"; if the list has no such label, the
        // background itself is returned.
        const std::string label = "dataLabel-" + best->id.substr(kBackground.size());
        if (const OverlayElement* l = find_id(elements, label)) best = l;
    }
    constexpr std::string_view kLeader = "directLabelLeader-";
    if (best->id.size() >= kLeader.size() && best->id.starts_with(kLeader)) {
        const std::string label = "directLabel-" + best->id.substr(kLeader.size());
        if (const OverlayElement* l = find_id(elements, label)) best = l;
    }
    return best;
}

}  // namespace kg::addin::overlay
