/*
 * Converts data points into path commands. append_curve_path puts down the first point and then
 * hands over to one helper per curve type, and the helpers for curved types work out Bezier
 * controls and flatten each segment. A segment has no start argument: it begins at the last point
 * in the path, so segments must be appended in order with nothing else in between.
 */
#include "src-pptx-com-addin/engine/series/curve_path.h"

#include <cmath>
#include <cstddef>

#include "src-pptx-com-addin/engine/series/monotone_curve.h"

namespace kg::chart {
namespace {

// append_monotone_curve reserves room for this many commands per segment, so change both together.
constexpr int kCubicSteps = 12;

bool finite_curve_point(CurvePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

CurvePoint weighted_curve_sum(CurvePoint a, double wa, CurvePoint b, double wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb};
}

// The B-spline itself does not reach the end points, so a short straight piece joins it at either
// end. For x = 0, 6, 12 the path goes straight to 1, curves to 6 and on to 11, then runs straight
// to 12. Needs at least two points.
void append_basis_curve(std::vector<PathCommand>& path, std::span<const CurvePoint> p) {
    const std::size_t n = p.size();
    path.push_back(PathCommand::line_to((5 * p[0].x + p[1].x) / 6, (5 * p[0].y + p[1].y) / 6));
    for (std::size_t i = 1; i + 1 < n; ++i) append_basis_segment(path, p[i - 1], p[i], p[i + 1]);
    // Repeating the last point stands in for the missing neighbour after it.
    append_basis_segment(path, p[n - 2], p[n - 1], p[n - 1]);
    path.push_back(PathCommand::line_to(p[n - 1].x, p[n - 1].y));
}

void append_cardinal(std::vector<PathCommand>& path, std::span<const CurvePoint> p,
                     std::optional<double> tension) {
    const std::size_t n = p.size();
    // A refusal leaves the path untouched, so the spline below can start from the same first
    // point. When the monotone curve is taken, the tension has no effect.
    if (append_monotone_curve(path, p)) return;
    const double k = tension ? (1 - *tension) / 6 : 1.0 / 6;
    for (std::size_t i = 1; i < n; ++i) {
        // At the first and last segment the missing neighbour is replaced so that the difference
        // below is zero, which puts that control on the end point itself.
        const CurvePoint q0 = i == 1 ? p[i] : p[i - 2];
        const CurvePoint q3 = i == n - 1 ? p[i - 1] : p[i + 1];
        CurvePoint c1{p[i - 1].x + k * (p[i].x - q0.x), p[i - 1].y + k * (p[i].y - q0.y)};
        CurvePoint c2{p[i].x - k * (q3.x - p[i - 1].x), p[i].y - k * (q3.y - p[i - 1].y)};
        if (!finite_curve_point(c1)) c1 = p[i - 1];
        if (!finite_curve_point(c2)) c2 = p[i];
        append_flattened_cubic(path, c1, c2, p[i]);
    }
}

double curve_squared_distance(CurvePoint a, CurvePoint b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void append_catmull_rom(std::vector<PathCommand>& path, std::span<const CurvePoint> p,
                        std::optional<double> parameter) {
    const std::size_t n = p.size();
    const double alpha = parameter && *parameter != 0 ? *parameter : 0.5;
    for (std::size_t i = 1; i < n; ++i) {
        const CurvePoint p1 = p[i - 1], p2 = p[i];
        const CurvePoint p0 = i == 1 ? p[0] : p[i - 2];
        const CurvePoint p3 = i == n - 1 ? p[n - 1] : p[i + 1];
        // Raising the squared distance to alpha gives distance^(2 alpha), and the roots below give
        // distance^alpha. With alpha 0.5 and points 9 apart, L12 is 9 and l12 is 3.
        const double L12 = std::pow(curve_squared_distance(p1, p2), alpha);
        const double L01 = i == 1 ? 0 : std::pow(curve_squared_distance(p0, p1), alpha);
        const double L23 = i == n - 1 ? 0 : std::pow(curve_squared_distance(p2, p3), alpha);
        const double l01 = std::sqrt(L01), l12 = std::sqrt(L12), l23 = std::sqrt(L23);

        CurvePoint c1 = p1;
        // The divisor contains l01, which is zero at the first segment and for coinciding points;
        // the control then stays on p1. For points 9 apart along x with alpha 0.5, a and den are
        // both 54 and c1 lies 3 past p1.
        if (l01 > 1e-12) {
            const double a = 2 * L01 + 3 * l01 * l12 + L12;
            const double den = 3 * l01 * (l01 + l12);
            c1 = {(p1.x * a - p0.x * L12 + p2.x * L01) / den, (p1.y * a - p0.y * L12 + p2.y * L01) / den};
            if (!finite_curve_point(c1)) c1 = p1;
        }
        CurvePoint c2 = p2;
        if (l23 > 1e-12) {
            const double b = 2 * L23 + 3 * l23 * l12 + L12;
            const double den = 3 * l23 * (l23 + l12);
            c2 = {(p2.x * b + p1.x * L23 - p3.x * L12) / den, (p2.y * b + p1.y * L23 - p3.y * L12) / den};
            if (!finite_curve_point(c2)) c2 = p2;
        }
        append_flattened_cubic(path, c1, c2, p2);
    }
}

// Horizontal to the middle between two points, vertical there, horizontal on:
// the value holds for half a step on each side of its point.
void append_step_curve(std::vector<PathCommand>& path, std::span<const CurvePoint> p) {
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double middle = (p[i - 1].x + p[i].x) / 2;
        path.push_back(PathCommand::line_to(middle, p[i - 1].y));
        path.push_back(PathCommand::line_to(middle, p[i].y));
        path.push_back(PathCommand::line_to(p[i].x, p[i].y));
    }
}

}  // namespace

CurveKind curve_kind_from_text(std::optional<std::string_view> text) {
    if (!text) return CurveKind::Straight;
    if (*text == "basis") return CurveKind::Basis;
    if (*text == "cardinal") return CurveKind::Cardinal;
    if (*text == "catmullRom") return CurveKind::CatmullRom;
    if (*text == "monotone") return CurveKind::Monotone;
    if (*text == "step") return CurveKind::Step;
    return CurveKind::Straight;
}

CurvePoint current_path_point(const std::vector<PathCommand>& path) {
    if (path.empty()) return {};
    const PathCommand& last = path.back();
    if (last.verb == PathVerb::MoveTo || last.verb == PathVerb::LineTo) return {last.a, last.b};
    return {};
}

void append_flattened_cubic(std::vector<PathCommand>& path, CurvePoint c1, CurvePoint c2, CurvePoint end) {
    // Must be read before the loop, which moves the path's last point.
    const CurvePoint start = current_path_point(path);
    for (int k = 1; k < kCubicSteps; ++k) {
        const double u = static_cast<double>(k) / kCubicSteps;
        const double v = 1 - u;
        const double w0 = v * v * v, w1 = 3 * v * v * u, w2 = 3 * v * u * u, w3 = u * u * u;
        const CurvePoint a = weighted_curve_sum(start, w0, c1, w1);
        const CurvePoint b = weighted_curve_sum(c2, w2, end, w3);
        path.push_back(PathCommand::line_to(a.x + b.x, a.y + b.y));
    }
    // The end is written as given, not computed at u = 1, so that rounding cannot shift it off the
    // data point.
    path.push_back(PathCommand::line_to(end.x, end.y));
}

void append_basis_segment(std::vector<PathCommand>& path, CurvePoint a, CurvePoint b, CurvePoint c) {
    append_flattened_cubic(path, {(2 * a.x + b.x) / 3, (2 * a.y + b.y) / 3}, {(a.x + 2 * b.x) / 3, (a.y + 2 * b.y) / 3},
                           {(a.x + 4 * b.x + c.x) / 6, (a.y + 4 * b.y + c.y) / 6});
}

void append_line_points(std::vector<PathCommand>& path, std::span<const CurvePoint> points) {
    for (const CurvePoint& p : points) path.push_back(PathCommand::line_to(p.x, p.y));
}

void append_curve_path(std::vector<PathCommand>& path, std::span<const CurvePoint> points, const CurveSpec& curve,
                       PathStart start) {
    const std::size_t n = points.size();
    if (n == 0) return;
    path.push_back(start == PathStart::MoveTo ? PathCommand::move_to(points[0].x, points[0].y)
                                              : PathCommand::line_to(points[0].x, points[0].y));
    if (n == 1) return;
    const std::span<const CurvePoint> rest = points.subspan(1);
    CurveKind kind = curve.kind;
    // Tested before the spline code runs, because points that run one way would otherwise get the
    // monotone curve whatever the tension.
    if (kind == CurveKind::Cardinal && curve.parameter && *curve.parameter >= 1) kind = CurveKind::Straight;
    // Comes before the two-point shortcut, since a step between two points still needs its
    // corners: (0, 0) to (10, 4) turns at (5, 0) and (5, 4).
    if (kind == CurveKind::Step) {
        append_step_curve(path, points);
        return;
    }
    // Past this test there are at least three points, which the spline helpers may rely on.
    if (n == 2 || kind == CurveKind::Straight) {
        append_line_points(path, rest);
        return;
    }
    switch (kind) {
        case CurveKind::Basis: append_basis_curve(path, points); return;
        case CurveKind::Cardinal: append_cardinal(path, points, curve.parameter); return;
        case CurveKind::CatmullRom: append_catmull_rom(path, points, curve.parameter); return;
        case CurveKind::Monotone:
            // Unlike the cardinal case, a refusal here falls back to straight segments.
            if (!append_monotone_curve(path, points)) append_line_points(path, rest);
            return;
        case CurveKind::Straight:
        case CurveKind::Step: return;
    }
}

}  // namespace kg::chart
