// The kinds without cartesian axes: pie, doughnut and sunburst slices,
// radar rings and spokes, funnel bars and the squarified treemap.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/numbers.h"
#include "components/chart/chart_kinds.h"

namespace kg::sheet::chart {
namespace {

// Each drawing function turns a resolved plot into painter primitives inside the given area. The
// steps run in one direction: cap the item count, reduce the values to a total, maximum or range,
// return early if nothing can be drawn, then push shapes and texts. Pie, funnel and treemap draw
// the first series alone, while radar draws one line per series. The treemap also needs layout
// state: it scales values to canvas area, gathers them into rows judged by worst_aspect_ratio, and
// has squarify_row place each row and shrink the free rectangle.
constexpr double kTwoPi = 2 * std::numbers::pi;
// Items past these limits are ignored before totals are taken, so the slices or tiles that remain
// still fill the whole shape.
constexpr std::size_t kMaxSlices = 20000;
constexpr std::size_t kMaxRadarPoints = 1000;
constexpr std::size_t kMaxTreemapItems = 5000;

// The first series' format serves the value texts of the whole chart, so plot.series must hold at
// least one series.
ChartNumberFormat first_format(const PlotData& plot) { return chart_number_format(plot.series[0].number_format); }

// A placed rectangle in canvas units. The index points back into the series values, because
// sorting by size parts the items from their labels and colours.
struct Tile {
    std::size_t index;
    double x, y, w, h;
};

// The part of the plot still free. Strips are cut from its left or top, so its right and bottom
// edges stay put, apart from rounding.
struct Remaining {
    double x, y, w, h;
};

// Lays the row as one strip along the shorter side of r, then removes the strip from r. Areas are
// in square canvas units, so the strip's thickness is their sum divided by that side. With r 100
// wide and 60 high and areas 1200 and 600, d is 30 and the tiles are 40 and 20 high, which fills
// the 60.
void squarify_row(const std::vector<std::pair<std::size_t, double>>& row, Remaining& r, std::vector<Tile>& out) {
    double s = 0;
    for (const auto& item : row) s += item.second;
    if (r.w >= r.h) {
        // The floors keep the divisions finite once rounding has used up the free rectangle.
        const double d = s / std::max(r.h, 1e-6);
        double y = r.y;
        for (const auto& [index, area] : row) {
            const double h = area / std::max(d, 1e-6);
            out.push_back({index, r.x, y, d, h});
            y += h;
        }
        r.x += d;
        // Rounding can make the last strip a little thicker than what is left, and a negative
        // width would then become the side of the next row.
        r.w = std::max(r.w - d, 0.0);
    } else {
        const double d = s / std::max(r.w, 1e-6);
        double x = r.x;
        for (const auto& [index, area] : row) {
            const double w = area / std::max(d, 1e-6);
            out.push_back({index, x, r.y, w, d});
            x += w;
        }
        r.y += d;
        r.h = std::max(r.h - d, 0.0);
    }
}

std::vector<double> areas_of(const std::vector<std::pair<std::size_t, double>>& row) {
    std::vector<double> out;
    for (const auto& item : row) out.push_back(item.second);
    return out;
}

}  // namespace

// Gives the longest-to-shortest side ratio of the worst tile if the areas form one strip along
// side. A tile of area a is s / side thick and a * side / s long, so only the largest and smallest
// areas can be the worst. Side 60 with areas 1200 and 600 gives 1.33 and 1.5, so the result is
// 1.5.
double worst_aspect_ratio(const std::vector<double>& areas, double side) {
    double s = 0, largest = 0, smallest = std::numeric_limits<double>::infinity();
    for (double a : areas) s += a, largest = std::max(largest, a), smallest = std::min(smallest, a);
    // When the side has shrunk to 0, both ratios compared in the treemap loop are infinite and
    // count as equal, so the item joins the row and the loop still moves on.
    if (areas.empty() || side <= 0 || s <= 0) return std::numeric_limits<double>::infinity();
    return std::max(side * side * largest / (s * s), s * s / (side * side * smallest));
}

// Slices run clockwise from twelve o'clock and are sized by absolute value. A hole_ratio of 0
// gives a full pie, a larger one a ring.
void draw_pie_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area,
                    float hole_ratio, bool category_labels) {
    if (plot.series.empty()) return;
    const PlotSeries& series = plot.series[0];
    const std::size_t n = std::min(series.values.size(), kMaxSlices);
    std::vector<double> slices(n);
    double total = 0;
    // A gap counts as 0 but keeps its index, so colours and labels stay matched. Values 30, -10
    // and a gap total 40 and take three quarters, one quarter and nothing.
    for (std::size_t j = 0; j < n; ++j) total += slices[j] = series.values[j] ? std::fabs(*series.values[j]) : 0.0;
    // The total is a divisor below, and summing huge values can overflow it to infinity.
    if (!(std::isfinite(total) && total > 0)) return;
    const float R = std::min(area.width, area.height) * 0.5f * 0.92f;
    if (R < 2) return;
    const float cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    const float r = hole_ratio * R;
    // Radius on which label centres lie: the middle of the ring, or 65 percent of the way out in a
    // full pie.
    const float L = r > 0 ? (R + r) / 2 : 0.65f * R;
    const float thickness = R - r;
    const ChartNumberFormat format = first_format(plot);
    struct Label {
        std::string text;
        float x, y;
        ChartColor fill;
    };
    const ChartTextFont label_font = painter.font(ChartText::DataLabels, 9);
    std::vector<Label> labels;
    double start = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const double sweep = slices[j] / total * kTwoPi;
        // A sliver gets no shape or label, yet start still advances by its sweep, so the slices
        // after it keep their angles.
        if (sweep > 0.0001) {
            const ChartColor fill = point_color(plot, j);
            // Rounding in the summed sweeps can carry the last slice past a full turn, hence the
            // cap on its end angle.
            painter.shapes.emplace_back(SectorShape{ChartStroke{kWhite, 1.5f}, cx, cy, R, r, static_cast<float>(start),
                                                    static_cast<float>(std::min(start + sweep, kTwoPi)), fill});
            std::string text;
            // With data labels on, category_labels chooses between name and value. With them off,
            // it decides whether a name is shown at all.
            if (chart.data_labels) {
                if (n <= 200)
                    text = category_labels ? category_label(plot, j)
                                           : chart_value_text(format, series.values[j].value_or(0.0));
            } else if (category_labels && n <= 200) {
                text = category_label(plot, j);
            }
            // The arc length at the label radius measures the room along the slice. A text is kept
            // if it fits along the arc or across the ring, provided the arc is at least 9.
            const float arc = static_cast<float>(sweep) * L;
            if (!text.empty() && arc >= 9 && std::max(arc, thickness) >= painter.width(text, label_font)) {
                const double mid = start + sweep / 2;
                labels.push_back({std::move(text), cx + L * static_cast<float>(std::sin(mid)),
                                  cy - L * static_cast<float>(std::cos(mid)), fill});
            }
        }
        start += sweep;
    }
    // Texts are pushed once all slices are in, each with a font chosen for its own slice's fill.
    for (Label& l : labels)
        painter.push_text(l.x, l.y, std::move(l.text), painter.font_on(ChartText::DataLabels, 9, l.fill), kCentre, kMiddle);
}

// Spokes are spread evenly over the longer of the category list and the longest series. The radius
// must be settled first, because it decides how many scale intervals fit, and the rings, spokes
// and lines all use the resulting range.
void draw_radar_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area) {
    std::size_t m = plot.categories.size();
    for (const PlotSeries& s : plot.series) m = std::max(m, s.values.size());
    m = std::min(m, kMaxRadarPoints);
    if (m == 0) return;
    // Categories round the rim in the x axis's font, the values' scale in the y axis's.
    const ChartTextFont xf = painter.font(ChartText::XAxis, 9), yf = painter.font(ChartText::YAxis, 8.1f);
    float widest = 0;
    for (std::size_t k = 0; k < m; ++k) widest = std::max(widest, painter.width(category_label(plot, k), xf));
    const float lw = std::min(widest, 0.2f * area.width);
    // Leaves room for a label and a gap of 8 on both sides, and 37.2 of the height for labels
    // above and below. An area of 300 by 200 with lw 40 gives min(204, 162.8) / 2, so R is 81.4.
    const float R = std::max(std::min(area.width - 2 * (8 + lw), area.height - 37.2f) / 2, 0.0f);
    if (R < 5) return;
    const float cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    // If no series has a value, lo stays infinite, which selects the 0 to 0 range below.
    double lo = INFINITY, hi = -INFINITY;
    for (const PlotSeries& s : plot.series)
        for (std::size_t k = 0; k < std::min(m, s.values.size()); ++k)
            if (s.values[k]) lo = std::fmin(lo, *s.values[k]), hi = std::fmax(hi, *s.values[k]);
    // The scale runs from the centre up the radius: as many intervals as
    // that height holds labels with a gap.
    const int intervals = value_intervals_fitting(R, 1.6f * 1.2f * yf.size);
    const AxisRange range =
        std::isfinite(lo) ? auto_axis_range(lo, hi, true, intervals) : auto_axis_range(0, 0, true, intervals);
    const ChartNumberFormat format = first_format(plot);
    // Polar to canvas coordinates: angle 0 points up and angles grow clockwise, because canvas y
    // runs downwards.
    auto at = [&](double angle, float radius) {
        return ChartPoint{cx + radius * static_cast<float>(std::sin(angle)), cy - radius * static_cast<float>(std::cos(angle))};
    };
    const std::vector<double> ticks = axis_ticks(range);
    const float d = R / static_cast<float>(std::max<std::size_t>(ticks.size() - 1, 1));
    // Thins the scale labels when rings are closer than 11.7. A spacing of 5 gives ceil(2.34) = 3,
    // so ticks 0, 3 and 6 are labelled.
    const std::size_t label_every =
        std::max<std::size_t>(1, kg::saturating_cast<std::size_t>(std::ceil(11.7 / std::max(static_cast<double>(d), 0.001))));
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const float rho = static_cast<float>(axis_fraction(ticks[i], range)) * R;
        if (rho > 0.5f && chart.gridlines) {
            std::vector<ChartPoint> ring;
            // From three categories up, the ring is a polygon with its corners on the spokes, and
            // k % m repeats the first corner to close it. One or two categories span no polygon,
            // so a circle of 48 segments is used.
            if (m > 2) {
                for (std::size_t k = 0; k <= m; ++k) ring.push_back(at(static_cast<double>(k % m) / m * kTwoPi, rho));
            } else {
                for (int k = 0; k <= 48; ++k) ring.push_back(at(k / 48.0 * kTwoPi, rho));
            }
            painter.push_polyline(std::move(ring), kBorderGrey, 0.75f);
        }
        if (i % label_every == 0)
            painter.push_text(cx - 3, cy - rho, chart_value_text(format, ticks[i], range.step), yf, kRight, kMiddle);
    }
    // Rounded-up division that holds the spokes to 72: m of 72 gives a step of 1, 73 gives 2.
    const std::size_t p = std::max<std::size_t>(1, (m + 71) / 72);
    for (std::size_t k = 0; k < m; k += p) {
        const double theta = static_cast<double>(k) / static_cast<double>(m) * kTwoPi;
        const ChartPoint end = at(theta, R);
        painter.push_polyline({{cx, cy}, end}, kBorderGrey, 0.75f);
        const double sn = std::sin(theta), cs = std::cos(theta);
        // Anchors the text so it grows away from the chart: to the right on the right half,
        // upwards on the top half. Within 0.1 of an axis it is centred.
        const std::uint8_t h = sn > 0.1 ? kLeft : sn < -0.1 ? kRight : kCentre;
        const std::uint8_t v = cs > 0.1 ? kBottom : cs < -0.1 ? kTop : kMiddle;
        const ChartPoint label = at(theta, R + 6);
        painter.push_text(label.x, label.y, painter.fit_text(category_label(plot, k), xf, std::max(lw, 20.0f)), xf, h, v);
    }
    for (const PlotSeries& s : plot.series) {
        std::vector<ChartPoint> line;
        for (std::size_t k = 0; k < m; ++k) {
            const bool present = k < s.values.size() && s.values[k];
            // A gap is drawn at the centre instead of breaking the line, so the outline can close
            // over all m spokes.
            const float radius = present ? static_cast<float>(axis_fraction(*s.values[k], range)) * R : 0.0f;
            line.push_back(at(static_cast<double>(k) / static_cast<double>(m) * kTwoPi, radius));
        }
        line.push_back(line.front());
        painter.push_polyline(std::move(line), s.color, 2);
    }
}

// Rows run from top to bottom in stored order, each with a centred bar whose width is its absolute
// value's share of the largest.
void draw_funnel_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area) {
    const PlotSeries& s = plot.series[0];
    const std::size_t n = std::max(plot.categories.size(), s.values.size());
    const std::size_t m = std::min(n, kMaxSlices);
    if (n == 0) return;
    std::vector<double> bars(m, 0.0);
    double M = 0;
    for (std::size_t k = 0; k < m; ++k) {
        if (k < s.values.size() && s.values[k]) bars[k] = std::fabs(*s.values[k]);
        M = std::fmax(M, bars[k]);
    }
    if (!(M > 0)) return;
    // Categories at the left in the x axis's font, values on the bars as data labels.
    const ChartTextFont xf = painter.font(ChartText::XAxis, 9), label_font = painter.font(ChartText::DataLabels, 9);
    float widest = 0;
    // Measuring stops after 2000 labels to bound the work; a longer label further down is still
    // fitted to the column.
    for (std::size_t k = 0; k < std::min<std::size_t>(m, 2000); ++k)
        widest = std::max(widest, painter.width(category_label(plot, k), xf));
    // Width of the label column, at most 35 percent of the area. A widest label of 52 in an area
    // 400 wide gives q 60 and leaves 340 for bars.
    const float q = std::min(widest + 8, 0.35f * area.width);
    const float bars_w = area.width - q;
    if (!std::isfinite(bars_w) || bars_w <= 4) return;
    const float e = area.height / static_cast<float>(m);
    const ChartNumberFormat format = first_format(plot);
    for (std::size_t k = 0; k < m; ++k) {
        const float bk = static_cast<float>(bars[k] / M) * bars_w;
        // The bar takes 85 percent of its row, with the rest split above and below: a row of 40
        // has a bar of 34 and margins of 3.
        const float top = area.y + static_cast<float>(k) * e + 0.075f * e;
        if (bk > 0) painter.push_rect(area.x + q + (bars_w - bk) / 2, top, bk, 0.85f * e, s.color);
        // Rows this low keep their bar but get no text.
        if (e < 8.1f) continue;
        const float middle = top + 0.85f * e / 2;
        if (chart.data_labels) {
            // The label shows the signed value although the bar uses its size, and a gap reads as
            // 0.
            const double raw = k < s.values.size() && s.values[k] ? *s.values[k] : 0.0;
            std::string text = chart_value_text(format, raw);
            // A text wider than the bar spills onto the background, so it keeps the plain label
            // font instead of one chosen for the bar's fill.
            const ChartTextFont font = bk >= painter.width(text, label_font) + 4
                                           ? painter.font_on(ChartText::DataLabels, 9, s.color)
                                           : label_font;
            painter.push_text(area.x + q + bars_w / 2, middle, std::move(text), font, kCentre, kMiddle);
        }
        painter.push_text(area.x + q - 6, middle, painter.fit_text(category_label(plot, k), xf, q - 8), xf, kRight, kMiddle);
    }
}

// Positive values alone become tiles, since an area cannot show zero or a negative number.
void draw_treemap_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area) {
    const PlotSeries& s = plot.series[0];
    std::vector<std::pair<std::size_t, double>> items;
    for (std::size_t j = 0; j < std::min(s.values.size(), kMaxTreemapItems); ++j)
        if (s.values[j] && *s.values[j] > 0) items.emplace_back(j, *s.values[j]);
    // Squarified layout works from large to small. The stable sort leaves equal values in stored
    // order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    double total = 0;
    for (const auto& item : items) total += item.second;
    const double plot_area = static_cast<double>(area.width) * area.height;
    if (!(plot_area > 0) || !(total > 0)) return;
    // Turns values into canvas areas that add up to the plot: 3 and 1 in a 200 by 100 plot become
    // 15000 and 5000.
    for (auto& item : items) item.second = item.second * plot_area / total;

    Remaining rest{area.x, area.y, area.width, area.height};
    std::vector<Tile> tiles;
    std::vector<std::pair<std::size_t, double>> row;
    for (std::size_t i = 0; i < items.size();) {
        const double side = std::min(rest.w, rest.h);
        auto with = row;
        with.push_back(items[i]);
        // An item joins the row as long as the worst ratio does not rise. Otherwise the row is
        // placed and the same item is tried again with an empty row, which accepts it, so the loop
        // ends.
        if (row.empty() || worst_aspect_ratio(areas_of(with), side) <= worst_aspect_ratio(areas_of(row), side)) {
            row = std::move(with);
            ++i;
        } else {
            squarify_row(row, rest, tiles);
            row.clear();
        }
    }
    // The loop places a row only when the next item is refused, so the last row is still waiting
    // here.
    if (!row.empty()) squarify_row(row, rest, tiles);

    const ChartNumberFormat format = first_format(plot);
    for (const Tile& t : tiles) {
        const ChartColor fill = point_color(plot, t.index);
        const float x = static_cast<float>(t.x), y = static_cast<float>(t.y);
        const float w = static_cast<float>(t.w), h = static_cast<float>(t.h);
        painter.push_rect(x, y, w, h, fill, ChartStroke{kWhite, 1.5f});
        if (!(w > 24 && h > 14.4f)) continue;
        const ChartTextFont ink = painter.font_on(ChartText::DataLabels, 9, fill);
        painter.push_text(x + 4, y + 4, painter.fit_text(category_label(plot, t.index), ink, w - 8), ink, kLeft, kTop);
        // The value needs a second line, hence the greater height. Dereferencing it holds because
        // gaps never became items.
        if (h > 28.8f && chart.data_labels)
            painter.push_text(x + 4, y + 16.6f,
                              painter.fit_text(chart_value_text(format, *s.values[t.index]), ink, w - 8), ink, kLeft, kTop);
    }
}

}  // namespace kg::sheet::chart
