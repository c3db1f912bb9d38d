// Scatter and bubble charts on a numeric x axis; box-and-whisker charts
// (one box per series); stock charts (high-low-close, open-high-low-close).
#include <algorithm>
#include <cmath>

#include "components/chart/chart_kinds.h"

namespace kg::sheet::chart {
namespace {

// Limits the bubbles drawn per series, not per chart; kMaxOutliers is likewise counted afresh for
// each series.
constexpr std::size_t kMaxBubbles = 5000;
constexpr std::size_t kMaxOutliers = 5000;
constexpr std::size_t kMaxStockPoints = 20000;

struct XYPoint {
    bool present = false;
    double x = 0, y = 0;
};

// The result keeps one slot per value, absent ones included, so index k still matches
// bubble_sizes. A series with x_values needs an x at the same index or the point is absent; a
// series without them uses 1, 2, 3 and so on.
std::vector<XYPoint> scatter_points(const PlotSeries& s) {
    std::vector<XYPoint> out(s.values.size());
    for (std::size_t k = 0; k < s.values.size(); ++k) {
        if (!s.values[k]) continue;
        if (s.x_values) {
            if (k < s.x_values->size() && (*s.x_values)[k]) out[k] = {true, *(*s.x_values)[k], *s.values[k]};
        } else {
            out[k] = {true, static_cast<double>(k + 1), *s.values[k]};
        }
    }
    return out;
}

ChartNumberFormat first_series_format(const PlotData& plot) {
    return chart_number_format(plot.series.empty() ? std::string("General") : plot.series[0].number_format);
}

}  // namespace

// Expects ascending input and p in 0..1, and interpolates between neighbours. For {1, 2, 3, 4} and
// p = 0.25 the position is 0.75, giving 1.75. An empty list gives 0.
double quantile_linear(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const double q = p * static_cast<double>(sorted.size() - 1);
    const std::size_t i = static_cast<std::size_t>(std::floor(q));
    const double f = q - static_cast<double>(i);
    // At p = 1 the position is the last element, which has no neighbour to read.
    const double next = i + 1 < sorted.size() ? sorted[i + 1] : sorted[i];
    return sorted[i] + f * (next - sorted[i]);
}

// Works in two passes: ranges are gathered over the whole chart first, because no point can be
// placed until the axes are scaled and the frame has fixed the plot rectangle.
void draw_scatter_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area) {
    std::vector<std::vector<XYPoint>> all;
    double xlo = INFINITY, xhi = -INFINITY, ylo = INFINITY, yhi = -INFINITY;
    for (const PlotSeries& s : plot.series) {
        // Pushed before the check for an empty series, so all[i] stays in step with plot.series[i]
        // in the loops below.
        all.push_back(scatter_points(s));
        // Each series keeps its own x extent because its trendlines extend from its own data, not
        // from the chart's.
        double sxlo = INFINITY, sxhi = -INFINITY;
        for (const XYPoint& p : all.back()) {
            if (!p.present) continue;
            sxlo = std::fmin(sxlo, p.x), sxhi = std::fmax(sxhi, p.x);
            ylo = std::fmin(ylo, p.y), yhi = std::fmax(yhi, p.y);
        }
        if (!std::isfinite(sxlo)) continue;
        xlo = std::fmin(xlo, sxlo), xhi = std::fmax(xhi, sxhi);
        double forward = 0, backward = 0;
        for (const PlotTrendline& t : s.trendlines)
            forward = std::max(forward, trend_extension(t.line.forward)), backward = std::max(backward, trend_extension(t.line.backward));
        // Widening the x range makes room for the extended curves. The y range is not widened, so
        // draw_trendlines cuts a curve that rises beyond it.
        if (!s.trendlines.empty()) xhi = std::fmax(xhi, sxhi + forward), xlo = std::fmin(xlo, sxlo - backward);
    }
    // No series had a present point, so there is no range to scale.
    if (!std::isfinite(ylo)) return;
    XAxis axes{{}, auto_value_scale(xlo, xhi, false, chart_number_format("General"))};
    ValueScale yscale = auto_value_scale(ylo, yhi, false, first_series_format(plot));
    const ChartRect pr = draw_axes_frame(painter, area, axes, yscale, nullptr, false, chart.gridlines);
    const NumericXAxis& xaxis = *axes.numeric;
    if (!usable(pr)) return;
    auto pixel = [&](double x, double y) {
        return ChartPoint{pr.x + static_cast<float>(axis_fraction(x, xaxis.range)) * pr.width,
                          pr.bottom() - static_cast<float>(axis_fraction(y, yscale.range)) * pr.height};
    };
    std::vector<std::string> equations;
    for (std::size_t i = 0; i < plot.series.size(); ++i) {
        const PlotSeries& s = plot.series[i];
        const auto& points = all[i];
        if (chart.kind == ChartKind::Bubble) {
            struct Bubble {
                ChartPoint at;
                double size;
            };
            std::vector<Bubble> bubbles;
            // Sizes are relative to the largest one in the same series, including sizes whose
            // point is absent. Equal sizes in two series can therefore draw as different circles.
            double B = 0;
            if (s.bubble_sizes)
                for (const auto& z : *s.bubble_sizes)
                    if (z) B = std::max(B, *z);
            if (!s.bubble_sizes) B = 1;
            for (std::size_t k = 0; k < points.size() && bubbles.size() < kMaxBubbles; ++k) {
                if (!points[k].present) continue;
                double size = 1;
                if (s.bubble_sizes) {
                    // A missing, zero or negative size drops the bubble. This also guarantees B >
                    // 0 wherever it divides below.
                    if (k >= s.bubble_sizes->size() || !(*s.bubble_sizes)[k] || !(*(*s.bubble_sizes)[k] > 0)) continue;
                    size = *(*s.bubble_sizes)[k];
                }
                bubbles.push_back({pixel(points[k].x, points[k].y), size});
            }
            // Large bubbles go first so that smaller ones are painted over them and stay visible;
            // equal sizes keep their data order.
            std::stable_sort(bubbles.begin(), bubbles.end(), [](const Bubble& a, const Bubble& b) { return a.size > b.size; });
            for (const Bubble& b : bubbles) {
                // The square root makes the area, not the radius, follow the size. In a 200 by 400
                // plot the largest radius is 24, and a quarter of the size gives 12; the floor of
                // 1 keeps tiny bubbles visible.
                const float radius =
                    std::max(static_cast<float>(std::sqrt(b.size / B)) * 0.12f * std::min(pr.width, pr.height), 1.0f);
                painter.push_circle(b.at.x, b.at.y, radius, with_alpha(s.color, 192), ChartStroke{kWhite, 0.75f});
            }
        } else {
            std::vector<OptPoint> pts;
            pts.reserve(points.size());
            for (const XYPoint& p : points) {
                // Absent points are passed on with their flag instead of being skipped, so the
                // line drawing can tell where the data has a gap.
                const ChartPoint px = p.present ? pixel(p.x, p.y) : ChartPoint{};
                pts.push_back({p.present, px.x, px.y});
            }
            // Either the chart or the single series can ask for lines.
            if (chart.kind == ChartKind::ScatterLines || s.kind == ChartKind::ScatterLines) {
                draw_series_line(painter, pts, s.color, 2, s.smooth, pr);
                // Beyond 500 points the line stands alone. In the branch without lines the markers
                // are the whole picture, so no such limit applies.
                if (points.size() <= 500) draw_point_markers(painter, pts, s.color);
            } else {
                draw_point_markers(painter, pts, s.color);
            }
        }
        // Charts with more than 200 points in a series get no labels for that series. The text is
        // anchored by its bottom centre, 6 above the point.
        if (chart.data_labels && points.size() <= 200)
            for (const XYPoint& p : points)
                if (p.present) {
                    const ChartPoint px = pixel(p.x, p.y);
                    painter.push_text(px.x, px.y - 6, chart_value_text(yscale.format, p.y), painter.font(ChartText::DataLabels, 9),
                                      kCentre, kBottom);
                }
    }
    // A separate loop after the drawing of all series, so trendlines lie on top of the points of
    // later series too.
    for (std::size_t i = 0; i < plot.series.size(); ++i) {
        if (plot.series[i].trendlines.empty()) continue;
        // Absent points are left out here, unlike in pts, because the fit needs bare coordinates.
        std::vector<TrendPoint> data;
        for (const XYPoint& p : all[i])
            if (p.present) data.emplace_back(p.x, p.y);
        TrendMapping mapping;
        mapping.x_range = xaxis.range;
        mapping.y_range = yscale.range;
        mapping.plot = pr;
        draw_trendlines(painter, plot.series[i], data, mapping, equations);
    }
    // Runs once after the last series, so the texts of all series form one list instead of
    // overprinting each other.
    draw_equation_list(painter, pr, equations);
}

void draw_box_whisker_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area) {
    double lo = INFINITY, hi = -INFINITY;
    for (const PlotSeries& s : plot.series)
        for (const auto& v : s.values)
            if (v) lo = std::fmin(lo, *v), hi = std::fmax(hi, *v);
    // Without a single value there is no range, and nothing is drawn, not even the frame.
    if (!std::isfinite(lo)) return;
    ValueScale scale = auto_value_scale(lo, hi, false, first_series_format(plot));
    XAxis xaxis;
    // Each series takes one category band, labelled with its name.
    for (const PlotSeries& s : plot.series) xaxis.categories.push_back(s.name);
    const ChartRect pr = draw_axes_frame(painter, area, xaxis, scale, nullptr, false, chart.gridlines);
    if (!usable(pr)) return;
    const float sw = pr.width / static_cast<float>(std::max<std::size_t>(plot.series.size(), 1));
    const float bw = std::min(0.4f * sw, 80.0f);
    auto y = [&](double v) { return pr.bottom() - static_cast<float>(axis_fraction(v, scale.range)) * pr.height; };
    for (std::size_t i = 0; i < plot.series.size(); ++i) {
        const PlotSeries& s = plot.series[i];
        std::vector<double> v;
        for (const auto& x : s.values)
            if (x) v.push_back(*x);
        // An empty series draws no box but keeps its band, since positions follow the index i.
        if (v.empty()) continue;
        // quantile_linear, both whisker scans and the outlier loop depend on ascending order.
        std::sort(v.begin(), v.end());
        const double q1 = quantile_linear(v, 0.25), median = quantile_linear(v, 0.5), q3 = quantile_linear(v, 0.75);
        // Values more than 1.5 times the box height beyond the box count as outliers. For {1, 2,
        // 3, 4, 100} the quartiles are 2 and 4 and the fence is 3, so the limits are -1 and 7 and
        // 100 is an outlier.
        const double fence = 1.5 * (q3 - q1);
        double sum = 0;
        for (double x : v) sum += x;
        const double mean = sum / static_cast<double>(v.size());
        // Whiskers end at actual data values, not at the limits: the first value from below and
        // the first from above that lie within them. In the example they end at 1 and 4.
        double lower = q1, upper = q3;
        for (double x : v)
            if (x >= q1 - fence) {
                lower = x;
                break;
            }
        for (auto it = v.rbegin(); it != v.rend(); ++it)
            if (*it <= q3 + fence) {
                upper = *it;
                break;
            }
        const float cx = pr.x + (static_cast<float>(i) + 0.5f) * sw;
        painter.push_vline(cx, y(upper), y(q3), s.color, 1.25f);
        painter.push_vline(cx, y(q1), y(lower), s.color, 1.25f);
        painter.push_hline(cx - 0.25f * bw, cx + 0.25f * bw, y(upper), s.color, 1.25f);
        painter.push_hline(cx - 0.25f * bw, cx + 0.25f * bw, y(lower), s.color, 1.25f);
        // Quartiles that coincide would give a box of no height, so it is at least 0.5 tall.
        painter.push_rect(cx - bw / 2, y(q3), bw, std::max(y(q1) - y(q3), 0.5f), s.color);
        // Must follow the filled box, which would cover it; white keeps it readable on the series
        // colour. The cross for the mean is drawn late for the same reason.
        painter.push_hline(cx - bw / 2, cx + bw / 2, y(median), kWhite, 1.5f);
        const float my = y(mean);
        painter.push_polyline({{cx - 3, my - 3}, {cx + 3, my + 3}}, kWhite, 1.25f);
        painter.push_polyline({{cx - 3, my + 3}, {cx + 3, my - 3}}, kWhite, 1.25f);
        std::size_t outliers = 0;
        for (double x : v) {
            if (!(x < q1 - fence || x > q3 + fence)) continue;
            // Values arrive in ascending order, so when the limit is reached it is the highest
            // outliers that go undrawn.
            if (outliers++ >= kMaxOutliers) break;
            painter.push_circle(cx, y(x), 2.5f, std::nullopt, ChartStroke{s.color, 1});
        }
    }
}

void draw_stock_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area) {
    // The longest of the category list and the series sets the number of bands, so a short
    // category list does not cut off data.
    std::size_t c = plot.categories.size();
    for (const PlotSeries& s : plot.series) c = std::max(c, s.values.size());
    c = std::min(c, kMaxStockPoints);
    if (c == 0) return;
    double lo = INFINITY, hi = -INFINITY;
    // The range takes in values past the band limit and series beyond the fourth, although neither
    // is drawn.
    for (const PlotSeries& s : plot.series)
        for (const auto& v : s.values)
            if (v) lo = std::fmin(lo, *v), hi = std::fmax(hi, *v);
    if (!std::isfinite(lo)) return;
    ValueScale scale = auto_value_scale(lo, hi, false, first_series_format(plot));
    XAxis xaxis;
    for (std::size_t k = 0; k < c; ++k) xaxis.categories.push_back(category_label(plot, k));
    const ChartRect pr = draw_axes_frame(painter, area, xaxis, scale, nullptr, false, chart.gridlines);
    if (!usable(pr)) return;
    const std::size_t n = plot.series.size();
    // Roles go by position, not by name. Four or more series are open, high, low, close; three are
    // high, low, close; two are high and low; a single one is the close.
    const PlotSeries* open = n >= 4 ? &plot.series[0] : nullptr;
    const PlotSeries* high = n >= 4 ? &plot.series[1] : n >= 2 ? &plot.series[0] : nullptr;
    const PlotSeries* low = n >= 4 ? &plot.series[2] : n >= 2 ? &plot.series[1] : nullptr;
    const PlotSeries* close = n >= 4 ? &plot.series[3] : n == 3 ? &plot.series[2] : n == 1 ? &plot.series[0] : nullptr;
    // A role that no series fills and a series shorter than k both read as no value, so the
    // drawing below tests just the optionals.
    auto at = [](const PlotSeries* s, std::size_t k) -> std::optional<double> {
        return s && k < s->values.size() ? s->values[k] : std::nullopt;
    };
    const float sw = pr.width / static_cast<float>(c);
    const float bw = std::max(0.5f * sw, 1.0f);
    auto y = [&](double v) { return pr.bottom() - static_cast<float>(axis_fraction(v, scale.range)) * pr.height; };
    for (std::size_t k = 0; k < c; ++k) {
        const float ck = pr.x + (static_cast<float>(k) + 0.5f) * sw;
        const auto h = at(high, k), l = at(low, k), o = at(open, k), cl = at(close, k);
        // Drawn first so that the open-close box covers the middle of the line.
        if (h && l) painter.push_vline(ck, y(*h), y(*l), kStockGrey, 1.25f);
        // With an open value the day is drawn as a box, white when the close is at or above the
        // open and grey otherwise. If the close is missing, the high-low line stands alone.
        if (o) {
            if (cl)
                painter.push_rect(ck - bw / 2, std::min(y(*o), y(*cl)), bw, std::max(std::fabs(y(*o) - y(*cl)), 0.75f),
                                  *cl >= *o ? kWhite : kStockGrey, ChartStroke{kStockGrey, 1});
            continue;
        }
        if (!cl) continue;
        // Without an open the close is a tick to the right of the line. A single-series chart has
        // no line to attach a tick to, so it gets a dot.
        if (high) painter.push_hline(ck, ck + std::max(0.25f * sw, 1.0f), y(*cl), kStockGrey, 1.25f);
        else painter.push_circle(ck, y(*cl), 2.5f, kStockGrey, std::nullopt);
    }
}

}  // namespace kg::sheet::chart
