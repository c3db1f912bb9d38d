#include "src-pptx-com-addin/engine/series/monotone_curve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kg::chart {
namespace {

// True when every difference of neighbours is > 0, or every one is < 0.
bool strictly_monotone(std::span<const double> values) {
    bool up = true, down = true;
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const double d = values[i + 1] - values[i];
        up = up && d > 0;
        down = down && d < 0;
    }
    return up || down;
}

double monotone_sign(double v) { return v < 0 ? -1.0 : 1.0; }

}  // namespace

bool append_monotone_curve(std::vector<PathCommand>& path, std::span<const CurvePoint> points) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    std::vector<double> t(n), v(n);
    for (std::size_t i = 0; i < n; ++i) {
        t[i] = points[i].x;
        v[i] = points[i].y;
    }
    bool along_y = false;
    if (!strictly_monotone(t)) {
        std::swap(t, v);
        if (!strictly_monotone(t)) return false;
        along_y = true;
    }

    std::vector<double> h(n - 1), s(n - 1), m(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = t[i + 1] - t[i];
        s[i] = (v[i + 1] - v[i]) / h[i];
    }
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
