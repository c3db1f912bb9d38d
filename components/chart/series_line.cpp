// Line runs of line and scatter series: split at gaps, thinned, and for
// smooth series a uniform Catmull-Rom spline held inside the plot.
#include <algorithm>

#include "components/chart/chart_kinds.h"

namespace kg::sheet::chart {
namespace {

// draw_series_line collects consecutive present points into a run and flushes it at each gap and
// once more at the end. A flush thins the run, smooths it if asked, and pushes one polyline.
// Thinning comes first so that the spline works on a bounded number of points.
constexpr std::size_t kRunBudget = 2000;
constexpr std::size_t kMaxSmoothPoints = 4000;

ChartPoint clamp_into(ChartPoint p, const ChartRect& r) {
    return {std::clamp(p.x, r.x, r.x + r.width), std::clamp(p.y, r.y, r.y + r.height)};
}

std::vector<ChartPoint> smooth_run(const std::vector<ChartPoint>& p, const ChartRect& plot) {
    const std::size_t m = p.size();
    // Steps per segment, falling as points increase: 3 points get the cap of 100, 2000 points get
    // 2.
    const std::size_t k = m >= kMaxSmoothPoints + 1 ? 1 : std::min<std::size_t>(kMaxSmoothPoints / m, 100);
    std::vector<ChartPoint> out;
    out.reserve(std::min(m * k, kMaxSmoothPoints) + 1);
    for (std::size_t i = 0; i + 1 < m; ++i) {
        // At either end of the run the end point stands in for the missing neighbour.
        const ChartPoint a = p[i == 0 ? 0 : i - 1], b = p[i], c = p[i + 1], d = p[std::min(i + 2, m - 1)];
        for (std::size_t j = 0; j < k; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(k);
            const float t2 = t * t, t3 = t2 * t;
            auto coord = [&](float A, float B, float C, float D) {
                return 0.5f * (2 * B + (C - A) * t + (2 * A - 5 * B + 4 * C - D) * t2 + (-A + 3 * B - 3 * C + D) * t3);
            };
            // The spline can overshoot its points, so each sample is clamped. A segment stops
            // short of c, which opens the next one; the final point is added after the loop.
            out.push_back(clamp_into({coord(a.x, b.x, c.x, d.x), coord(a.y, b.y, c.y, d.y)}, plot));
        }
    }
    out.push_back(clamp_into(p[m - 1], plot));
    return out;
}

}  // namespace

void draw_series_line(ChartPainter& painter, const std::vector<OptPoint>& points, ChartColor color, float width,
                      bool smooth, const ChartRect& plot) {
    std::vector<ChartPoint> run;
    auto flush = [&] {
        // A lone point between two gaps yields no line.
        if (run.size() >= 2) {
            std::vector<ChartPoint> thin = decimate_points(run, kRunBudget);
            if (smooth && thin.size() >= 3) thin = smooth_run(thin, plot);
            painter.push_polyline(std::move(thin), color, width);
        }
        run.clear();
    };
    for (const OptPoint& p : points) {
        if (p.present) run.push_back({p.x, p.y});
        else flush();
    }
    flush();
}

}  // namespace kg::sheet::chart
