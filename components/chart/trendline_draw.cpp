// Trendlines on charts: the fitted curve sampled over the data's x range
// (extended forward and backward), cut where it leaves the plot, and the
// equation and R² texts listed in the plot's top right corner.
#include <algorithm>
#include <cmath>

#include "components/chart/chart_kinds.h"

namespace kg::sheet::chart {
namespace {

// The sampling loop runs from 0 to this count inclusive, so a fitted curve has 201 points and both
// of its ends are hit.
constexpr std::size_t kSamples = 200;

struct UnitPoint {
    bool present = false;
    double u = 0, v = 0;
};

UnitPoint to_unit(const TrendMapping& m, double x, double y) {
    const double span_x = m.x_range.max - m.x_range.min, span_y = m.y_range.max - m.y_range.min;
    const double u = m.categories ? (x - 0.5) / m.bands : (x - m.x_range.min) / span_x;
    return {true, u, (y - m.y_range.min) / span_y};
}

// Pixel y grows downwards, hence the subtraction from bottom(). In a horizontal chart the value
// runs along the width and u climbs from the bottom.
ChartPoint to_pixel(const TrendMapping& m, double u, double v) {
    const ChartRect& p = m.plot;
    if (m.horizontal) return {p.x + static_cast<float>(v) * p.width, p.bottom() - static_cast<float>(u) * p.height};
    return {p.x + static_cast<float>(u) * p.width, p.bottom() - static_cast<float>(v) * p.height};
}

// Liang-Barsky clipping of a segment to the unit square: the parameters of
// the stretch inside, or none.
std::optional<std::pair<double, double>> clip_unit(const UnitPoint& a, const UnitPoint& b) {
    double t0 = 0, t1 = 1;
    const double du = b.u - a.u, dv = b.v - a.v;
    // A point at parameter t is inside an edge when p * t <= q; the order is left, right, low,
    // high. From (-0.5, 0.5) to (0.5, 0.5) the left edge gives -0.5 / -1 = 0.5, so the visible
    // stretch is 0.5..1.
    const double p[] = {-du, du, -dv, dv};
    const double q[] = {a.u, 1 - a.u, a.v, 1 - a.v};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this edge, so there is no crossing to divide for: it lies
        // wholly outside or the edge does not limit it.
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return std::nullopt;
    }
    return std::make_pair(t0, t1);
}

// A curve that leaves the plot and comes back yields separate runs, so no line is drawn across the
// part outside.
std::vector<std::vector<UnitPoint>> clipped_runs(const std::vector<UnitPoint>& curve) {
    std::vector<std::vector<UnitPoint>> runs;
    std::vector<UnitPoint> run;
    auto end_run = [&] {
        // A lone point cannot form a line and is dropped.
        if (run.size() >= 2) runs.push_back(run);
        run.clear();
    };
    for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
        const UnitPoint& a = curve[i];
        const UnitPoint& b = curve[i + 1];
        if (!a.present || !b.present || !std::isfinite(a.u) || !std::isfinite(a.v) || !std::isfinite(b.u) ||
            !std::isfinite(b.v)) {
            end_run();
            continue;
        }
        const auto t = clip_unit(a, b);
        if (!t) {
            end_run();
            continue;
        }
        const UnitPoint start{true, a.u + t->first * (b.u - a.u), a.v + t->first * (b.v - a.v)};
        const UnitPoint stop{true, a.u + t->second * (b.u - a.u), a.v + t->second * (b.v - a.v)};
        // Entry part-way along a segment starts a new run. Otherwise start equals the last point
        // already in the run, and pushing it would duplicate that point.
        if (t->first > 0 || run.empty()) {
            end_run();
            run.push_back(start);
        }
        run.push_back(stop);
        // The curve left the square before reaching b, so the next segment must not be joined to
        // this run.
        if (t->second < 1) end_run();
    }
    end_run();
    return runs;
}

}  // namespace

void draw_trendlines(ChartPainter& painter, const PlotSeries& series, const std::vector<TrendPoint>& points,
                     const TrendMapping& mapping, std::vector<std::string>& equations) {
    if (points.empty()) return;
    double xmin = points[0].first, xmax = points[0].first;
    for (const auto& p : points) xmin = std::fmin(xmin, p.first), xmax = std::fmax(xmax, p.first);
    const std::size_t count = std::min<std::size_t>(series.trendlines.size(), 16);
    for (std::size_t i = 0; i < count; ++i) {
        const PlotTrendline& t = series.trendlines[i];
        std::vector<UnitPoint> curve;
        if (t.line.kind == Trendline::Kind::MovingAverage) {
            // Averages sit at the x values of the data, so the forward and backward extensions do
            // not apply here.
            for (const auto& [x, y] : moving_average_points(points, t.line.period)) curve.push_back(to_unit(mapping, x, y));
        } else {
            const auto fit = fit_trendline(t.line, points);
            // Without a fit the trendline adds neither a curve nor texts.
            if (!fit) continue;
            const double from = xmin - trend_extension(t.line.backward), to = xmax + trend_extension(t.line.forward);
            // Texts are added before clipping, so a curve wholly outside the plot is still listed.
            // The caller's vector is appended to, which lets several series share one list.
            if (t.line.display_equation) equations.push_back(trendline_equation(*fit));
            if (t.line.display_r_squared) equations.push_back(r_squared_text(*fit));
            for (std::size_t s = 0; s <= kSamples; ++s) {
                const double x = from + static_cast<double>(s) * (to - from) / kSamples;
                const auto y = trendline_value(*fit, x);
                // An x where the fit has no value, such as x <= 0 for a logarithm, becomes an
                // absent point and breaks the curve there.
                curve.push_back(y ? to_unit(mapping, x, *y) : UnitPoint{});
            }
        }
        const float width = t.line.width && std::isfinite(*t.line.width) ? std::clamp(*t.line.width, 0.25f, 12.0f) : 1.5f;
        const bool dashed = t.line.dash && *t.line.dash != LineDash::Solid;
        for (const auto& run : clipped_runs(curve)) {
            std::vector<ChartPoint> pixels;
            pixels.reserve(run.size());
            for (const UnitPoint& p : run) pixels.push_back(to_pixel(mapping, p.u, p.v));
            pixels = decimate_points(pixels, 2000);
            painter.push_polyline(std::move(pixels), t.resolved_color, width, dashed);
        }
    }
}

// The equations keep no font of their own: the default 9-point text.
void draw_equation_list(ChartPainter& painter, const ChartRect& plot, const std::vector<std::string>& equations) {
    const ChartTextFont font{{}, 9, false, false, kTextGrey};
    for (std::size_t i = 0; i < equations.size(); ++i) {
        const float y = plot.y + 4 + static_cast<float>(i) * 11.7f;
        // A row that would cross the bottom of the plot ends the list, dropping the remaining
        // texts.
        if (y + 11.7f > plot.bottom()) break;
        painter.push_text(plot.right() - 4, y, painter.fit_text(equations[i], font, plot.width - 8), font, kRight, kTop);
    }
}

}  // namespace kg::sheet::chart
