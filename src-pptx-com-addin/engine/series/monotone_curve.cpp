#include "src-pptx-com-addin/engine/series/monotone_curve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kg::chart {
namespace {

// f(p[i + 1]) - f(p[i]) for neighbouring points, f giving x or y.
template <class Coordinate>
std::vector<double> coordinate_differences(std::span<const CurvePoint> points, Coordinate f) {
    std::vector<double> out;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) out.push_back(f(points[i + 1]) - f(points[i]));
    return out;
}

// True when every difference is > 0, or every one is < 0.
bool strictly_monotone(const std::vector<double>& differences) {
    bool up = true, down = true;
    for (double d : differences) {
        up = up && d > 0;
        down = down && d < 0;
    }
    return up || down;
}

// h[i - 1] = u[i] - u[i - 1].
std::vector<double> knot_spacings(const std::vector<double>& u) {
    std::vector<double> h(u.size() - 1);
    for (std::size_t i = 1; i < u.size(); ++i) h[i - 1] = u[i] - u[i - 1];
    return h;
}

// m[i - 1] = (v[i] - v[i - 1]) / h[i - 1]; a zero spacing gives an infinite
// or NaN slope.
std::vector<double> secant_slopes(const std::vector<double>& v, const std::vector<double>& h) {
    std::vector<double> s(v.size() - 1);
    for (std::size_t i = 1; i < v.size(); ++i) s[i - 1] = (v[i] - v[i - 1]) / h[i - 1];
    return s;
}

double monotone_sign(double v) { return v < 0 ? -1.0 : 1.0; }

}  // namespace

bool append_monotone_curve(std::vector<PathCommand>& path, std::span<const CurvePoint> points) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    const auto x_of = [](const CurvePoint& p) { return p.x; };
    const auto y_of = [](const CurvePoint& p) { return p.y; };
    bool along_y = false;
    if (!strictly_monotone(coordinate_differences(points, x_of))) {
        if (!strictly_monotone(coordinate_differences(points, y_of))) return false;
        along_y = true;
    }
    // t: the coordinate the points are ordered in; v: the other one.
    std::vector<double> t(n), v(n);
    for (std::size_t i = 0; i < n; ++i) {
        t[i] = along_y ? points[i].y : points[i].x;
        v[i] = along_y ? points[i].x : points[i].y;
    }

    const std::vector<double> h = knot_spacings(t);
    const std::vector<double> s = secant_slopes(v, h);
    std::vector<double> m(n);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (s[i - 1] == 0 || s[i] == 0) {
            m[i] = 0;
            continue;
        }
        const double p = (s[i - 1] * h[i] + s[i] * h[i - 1]) / (h[i - 1] + h[i]);
        m[i] = (monotone_sign(s[i - 1]) + monotone_sign(s[i])) *
               std::min({std::fabs(s[i - 1]), std::fabs(s[i]), 0.5 * std::fabs(p)});
    }
    m[0] = (3 * s[0] - m[1]) / 2;
    m[n - 1] = (3 * s[n - 2] - m[n - 2]) / 2;
    // Points a hair apart along t with values far apart overflow the slopes;
    // such a curve is declined rather than drawn through infinities.
    for (double tangent : m)
        if (!std::isfinite(tangent)) return false;

    path.reserve(path.size() + 12 * (n - 1));
    const auto to_xy = [along_y](double a, double b) { return along_y ? CurvePoint{b, a} : CurvePoint{a, b}; };
    for (std::size_t i = 1; i < n; ++i) {
        const double d = h[i - 1] / 3;
        const CurvePoint c1 = to_xy(t[i - 1] + d, v[i - 1] + m[i - 1] * d);
        const CurvePoint c2 = to_xy(t[i] - d, v[i] - m[i] * d);
        append_flattened_cubic(path, c1, c2, to_xy(t[i], v[i]));
    }
    return true;
}

}  // namespace kg::chart
