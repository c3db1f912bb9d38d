// Column, bar, line, area and combo charts: stacking, one or two value
// axes, then areas, bars, lines and trendlines in three passes. Also the
// point thinning and marker helpers the other kinds share.
#include <algorithm>
#include <cmath>
#include <set>

#include "base/numbers.h"
#include "components/chart/chart_kinds.h"

namespace kg::sheet::chart {
namespace {

// Lays out series over shared category slots and appends their shapes to the painter.
// draw_category_chart plans each series (kind, class, axis, bar group), stacks the values into
// base and top pairs, derives the value scales from those pairs, and has draw_axes_frame return
// the plot rectangle. That call may change the scales' ranges, so data is mapped to positions only
// after it. Areas, bars and lines are then pushed in that order, later shapes lying over earlier
// ones, and trendlines come last. decimate_points and draw_point_markers work on points that
// already have drawing coordinates.
enum class SeriesClass : std::uint8_t { ClusteredBars, StackedBars, PercentBars, PlainLine, StackedLine, PlainArea, StackedArea };

constexpr std::size_t kMaxPoints = 20000;
constexpr std::size_t kMaxLabelPoints = 200;

// Kinds not listed fall to clustered bars, so a series always gets a class that one of the three
// passes draws.
SeriesClass class_of(ChartKind k) {
    switch (k) {
    case ChartKind::ColumnStacked:
    case ChartKind::BarStacked: return SeriesClass::StackedBars;
    case ChartKind::ColumnStacked100:
    case ChartKind::BarStacked100: return SeriesClass::PercentBars;
    case ChartKind::Line:
    case ChartKind::LineMarkers:
    case ChartKind::Scatter:
    case ChartKind::ScatterLines:
    case ChartKind::Radar:
    case ChartKind::Stock: return SeriesClass::PlainLine;
    case ChartKind::LineStacked: return SeriesClass::StackedLine;
    case ChartKind::Area: return SeriesClass::PlainArea;
    case ChartKind::AreaStacked: return SeriesClass::StackedArea;
    default: return SeriesClass::ClusteredBars;
    }
}

bool is_line(SeriesClass c) { return c == SeriesClass::PlainLine || c == SeriesClass::StackedLine; }

// Base and top are axis values, not coordinates. Bars and areas fill from base to top, lines use
// top alone, and top lies below base for a negative stacked bar.
struct Plotted {
    bool present = false;
    double base = 0, top = 0;
};

// Plans run parallel to plot.series: index i means the same series in both, so neither may be
// reordered or filtered alone. Lines and areas keep group -1.
struct SeriesPlan {
    ChartKind kind;
    SeriesClass cls;
    int axis = 0;   // 0 primary, 1 secondary
    int group = -1; // bar group
    std::vector<Plotted> points;
};

}  // namespace

// Keeps the first, lowest, highest and last point of each run sharing a whole-number x, so peaks
// survive thinning: y values 5, 6, 9, 1, 3, 4 in one column become 5, 9, 1, 4. The budget is a
// threshold rather than a strict limit, as up to four times as many points may be returned.
std::vector<ChartPoint> decimate_points(const std::vector<ChartPoint>& points, std::size_t budget) {
    if (points.size() <= budget) return points;
    std::vector<ChartPoint> out;
    std::size_t i = 0;
    while (i < points.size()) {
        const double column = std::floor(points[i].x);
        std::size_t j = i, lo = i, hi = i;
        while (j < points.size() && std::floor(points[j].x) == column) {
            if (points[j].y < points[lo].y) lo = j;
            if (points[j].y > points[hi].y) hi = j;
            ++j;
        }
        std::size_t picks[] = {i, lo, hi, j - 1};
        // Sorting the indices restores the drawing order and puts repeated picks side by side,
        // where the loop below drops them.
        std::sort(std::begin(picks), std::end(picks));
        for (std::size_t k = 0; k < 4; ++k)
            if (k == 0 || picks[k] != picks[k - 1]) out.push_back(points[picks[k]]);
        i = j;
    }
    // If the columns alone leave too many points, it takes every s-th: 20000 points with a budget
    // of 4000 give s = 2 and about 10000 kept. The last point is added back so the line still ends
    // where the data does.
    if (out.size() > 4 * budget) {
        const std::size_t s = out.size() / (2 * budget);
        std::vector<ChartPoint> thin;
        for (std::size_t k = 0; k < out.size(); k += s) thin.push_back(out[k]);
        if (!(thin.back() == out.back())) thin.push_back(out.back());
        return thin;
    }
    return out;
}

// Markers whose centres fall in the same cell, about two units wide, would cover each other, so
// only the first is drawn. The limit of 5000 counts drawn circles, so skipped duplicates don't use
// it up.
void draw_point_markers(ChartPainter& painter, const std::vector<OptPoint>& points, ChartColor color) {
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    std::size_t drawn = 0;
    for (const OptPoint& p : points) {
        if (!p.present) continue;
        if (drawn >= 5000) break;
        const auto key = std::make_pair(kg::saturating_cast<std::int32_t>(p.x / 2.0), kg::saturating_cast<std::int32_t>(p.y / 2.0));
        if (!seen.insert(key).second) continue;
        painter.push_circle(p.x, p.y, 3.5f, color, ChartStroke{kWhite, 0.75f});
        ++drawn;
    }
}

void draw_category_chart(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area,
                         bool horizontal) {
    // The longest of the category list and the series sets the slot count, so a series longer than
    // the labels is not cut short.
    std::size_t l = plot.categories.size();
    for (const PlotSeries& s : plot.series) l = std::max(l, s.values.size());
    if (l == 0) return;
    const std::size_t n = std::min(l, kMaxPoints);

    const bool any_primary = std::any_of(plot.series.begin(), plot.series.end(), [](const PlotSeries& s) { return !s.secondary; });
    std::vector<SeriesPlan> plans;
    for (const PlotSeries& s : plot.series) {
        SeriesPlan p;
        p.kind = effective_kind(chart, s, horizontal);
        p.cls = class_of(p.kind);
        // The second axis is used only beside a primary series and only with vertical values. If
        // all series are marked secondary, they move to the primary axis together.
        p.axis = s.secondary && any_primary && !horizontal ? 1 : 0;
        plans.push_back(std::move(p));
    }
    // Bar groups: each clustered series alone; stacked and percent series
    // of one class on one axis share one.
    int groups = 0;
    // Indexed by axis, then by percent or plain stacking; -1 means no group yet. Two clustered
    // series followed by three stacked ones on one axis give groups 0 and 1 and a shared 2.
    // Numbers run on across both axes, so bars of different axes stand side by side.
    int shared_group[2][2] = {{-1, -1}, {-1, -1}};
    for (SeriesPlan& p : plans) {
        if (p.cls == SeriesClass::ClusteredBars) p.group = groups++;
        else if (p.cls == SeriesClass::StackedBars || p.cls == SeriesClass::PercentBars) {
            int& g = shared_group[p.axis][p.cls == SeriesClass::PercentBars ? 1 : 0];
            if (g < 0) g = groups++;
            p.group = g;
        }
    }
    // Shares need the whole category's total before stacking begins, hence a pass of its own.
    // Magnitudes are summed: 30 and -10 total 40 and become 0.75 and -0.25.
    std::vector<double> totals[2] = {std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (plans[i].cls != SeriesClass::PercentBars) continue;
        const auto& vals = plot.series[i].values;
        for (std::size_t k = 0; k < std::min(n, vals.size()); ++k)
            if (vals[k]) totals[plans[i].axis][k] += std::fabs(*vals[k]);
    }
    // Running sums per (group or line/area stack key, axis): positive and negative.
    struct Sums {
        std::vector<double> pos, neg;
    };
    std::vector<Sums> bar_sums(static_cast<std::size_t>(groups), Sums{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)});
    // Lines and areas stack separately on each axis, so a stacked line never rests on a stacked
    // area.
    std::vector<double> line_stack[2] = {std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    std::vector<double> area_stack[2] = {std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    for (std::size_t i = 0; i < plans.size(); ++i) {
        SeriesPlan& p = plans[i];
        const auto& vals = plot.series[i].values;
        p.points.assign(n, Plotted{});
        for (std::size_t k = 0; k < n; ++k) {
            const std::optional<double> v = k < vals.size() ? vals[k] : std::nullopt;
            switch (p.cls) {
            case SeriesClass::StackedBars:
            case SeriesClass::PercentBars: {
                if (!v) break;
                double value = *v;
                if (p.cls == SeriesClass::PercentBars) {
                    const double t = totals[p.axis][k];
                    // A category whose values are all 0 gets shares of 0 instead of a division by
                    // zero.
                    value = t > 0 ? value / t : 0;
                }
                // Positive and negative values stack away from zero on their own sums: 3, -2, 4
                // give bars 0 to 3, 0 to -2 and 3 to 7. The reference lets the update below reach
                // the chosen sum.
                double& sum = value >= 0 ? bar_sums[static_cast<std::size_t>(p.group)].pos[k]
                                         : bar_sums[static_cast<std::size_t>(p.group)].neg[k];
                p.points[k] = {true, sum, sum + value};
                sum += value;
                break;
            }
            case SeriesClass::StackedLine:
            case SeriesClass::StackedArea: {
                double& sum = p.cls == SeriesClass::StackedLine ? line_stack[p.axis][k] : area_stack[p.axis][k];
                // An empty cell counts as 0 and stays present, so the stack carries on at the
                // level beneath it.
                double top = sum + v.value_or(0.0);
                top = std::isfinite(top) ? std::clamp(top, -1e300, 1e300) : 0.0;
                p.points[k] = {true, sum, top};
                sum = top;
                break;
            }
            default:
                // An empty cell leaves the point absent: a bar is skipped, a line gets a point
                // marked not present, and an area drops to 0.
                if (v) p.points[k] = {true, 0, *v};
            }
        }
    }
    // Value axes.
    std::optional<ValueScale> scales[2];
    for (int axis = 0; axis < 2; ++axis) {
        bool any = false, all_percent = true, include_zero = false;
        // The infinities survive when no point is present, and the scale below then takes 0 for
        // them.
        double lo = INFINITY, hi = -INFINITY;
        std::string format = "General";
        for (std::size_t i = 0; i < plans.size(); ++i) {
            const SeriesPlan& p = plans[i];
            if (p.axis != axis) continue;
            if (!any) format = plot.series[i].number_format;
            any = true;
            if (p.cls != SeriesClass::PercentBars) all_percent = false;
            // Bars and areas are filled from a base, so their axis must contain zero; an axis with
            // lines alone may start elsewhere.
            if (!is_line(p.cls)) include_zero = true;
            for (const Plotted& pt : p.points) {
                if (!pt.present) continue;
                lo = std::fmin(lo, pt.top), hi = std::fmax(hi, pt.top);
                if (!is_line(p.cls)) lo = std::fmin(lo, pt.base), hi = std::fmax(hi, pt.base);
            }
        }
        // The primary axis gets a scale even with no series at all, since the frame needs one.
        if (!any && axis == 1) continue;
        if (any && all_percent) {
            // Only the signs present decide the ends: 0 to 1, -1 to 0, or -1 to 1. With no data
            // max is still 1, so the range is never empty.
            const double min = lo < -1e-9 ? -1 : 0;
            const double max = (!(lo < -1e-9) || hi > 1e-9) ? 1 : 0;
            scales[axis] = percent_value_scale(min, max);
        } else {
            scales[axis] = auto_value_scale(std::isfinite(lo) ? lo : 0, std::isfinite(hi) ? hi : 0, include_zero,
                                            chart_number_format(format));
        }
    }
    if (!scales[0]) return;
    // Room for trendlines reaching forward.
    double forward = 0;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!kind_takes_trendlines(plans[i].kind)) continue;
        for (const PlotTrendline& t : plot.series[i].trendlines) {
            // A moving average's forward setting adds no room.
            if (t.line.kind == Trendline::Kind::MovingAverage) continue;
            double f = t.line.forward;
            f = std::isfinite(f) && f > 0 ? std::min(f, 1e9) : 0;
            forward = std::max(forward, f);
        }
    }
    // The reach is rounded up to whole slots: 12 categories and a reach of 2.5 make 15. The added
    // slots get empty labels.
    const std::size_t c = std::min<std::size_t>(n + kg::saturating_cast<std::size_t>(std::ceil(forward)), kMaxPoints);
    XAxis xaxis;
    xaxis.categories.reserve(c);
    for (std::size_t k = 0; k < c; ++k) xaxis.categories.push_back(k < n ? category_label(plot, k) : std::string());
    const ChartRect pr = draw_axes_frame(painter, area, xaxis, *scales[0], scales[1] ? &*scales[1] : nullptr, horizontal,
                                         chart.gridlines);
    if (!usable(pr)) return;

    const float b = (horizontal ? pr.height : pr.width) / static_cast<float>(c);
    const float g = static_cast<float>(std::max(groups, 1));
    // A band holds the g groups plus 1.5 bar widths of free space: b = 35 with 2 groups gives bars
    // 10 wide and 7.5 free on either side. hc is half the width of the groups together.
    const float bw = b / (1.5f + g);
    const float hc = g * bw / 2;
    // Horizontal charts count categories upward from the bottom edge, matching the labels of the
    // axes frame.
    auto centre = [&](std::size_t k) {
        return horizontal ? pr.bottom() - (static_cast<float>(k) + 0.5f) * b : pr.x + (static_cast<float>(k) + 0.5f) * b;
    };
    // Reads the range at each call, so it follows any refit made by draw_axes_frame.
    auto position = [&](double value, int axis) {
        const float f = static_cast<float>(axis_fraction(value, scales[axis]->range));
        return horizontal ? pr.x + f * pr.width : pr.bottom() - f * pr.height;
    };
    const bool labels = chart.data_labels && l <= kMaxLabelPoints;
    const ChartTextFont label_font = painter.font(ChartText::DataLabels, 9);
    // Shows the series' own value, not its stacked top or percentage share.
    auto label_text = [&](std::size_t i, std::size_t k) {
        const auto& vals = plot.series[i].values;
        return k < vals.size() && vals[k] ? chart_value_text(chart_number_format(plot.series[i].number_format), *vals[k])
                                          : std::string();
    };

    // Pass 1: areas.
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SeriesPlan& p = plans[i];
        if (p.cls != SeriesClass::PlainArea && p.cls != SeriesClass::StackedArea) continue;
        std::vector<ChartPoint> tops, bases;
        for (std::size_t k = 0; k < n; ++k) {
            const Plotted& pt = p.points[k];
            const float x = centre(k);
            tops.push_back({x, position(pt.present ? pt.top : 0, p.axis)});
            bases.push_back({x, position(pt.present ? pt.base : 0, p.axis)});
        }
        // One point has no width to fill, so the area becomes a strip 0.6 of the slot wide.
        if (n == 1) {
            const float x = centre(0);
            tops = {{x - 0.3f * b, tops[0].y}, {x + 0.3f * b, tops[0].y}};
            bases = {{x - 0.3f * b, bases[0].y}, {x + 0.3f * b, bases[0].y}};
        }
        tops = decimate_points(tops, 4000);
        bases = decimate_points(bases, 4000);
        std::vector<ChartPoint> polygon = tops;
        // Tops run forward and bases backward, which closes the outline without crossing itself.
        polygon.insert(polygon.end(), bases.rbegin(), bases.rend());
        if (polygon.size() >= 3) painter.shapes.emplace_back(PolygonShape{std::move(polygon), std::nullopt, plot.series[i].color});
    }
    // Labels wait until all areas are pushed, so that no later area covers them.
    if (labels)
        for (std::size_t i = 0; i < plans.size(); ++i) {
            const SeriesPlan& p = plans[i];
            if (p.cls != SeriesClass::PlainArea && p.cls != SeriesClass::StackedArea) continue;
            for (std::size_t k = 0; k < n; ++k)
                painter.push_text(centre(k), position(p.points[k].present ? p.points[k].top : 0, p.axis) - 5,
                                  label_text(i, k), label_font, kCentre, kBottom);
        }
    // Pass 2: bars.
    const std::size_t bars_from = painter.shapes.size();
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SeriesPlan& p = plans[i];
        if (p.cls != SeriesClass::ClusteredBars && p.cls != SeriesClass::StackedBars && p.cls != SeriesClass::PercentBars) continue;
        const ChartColor color = plot.series[i].color;
        const float gi = static_cast<float>(p.group);
        for (std::size_t k = 0; k < n; ++k) {
            const Plotted& pt = p.points[k];
            if (!pt.present) continue;
            const float ps = position(pt.base, p.axis), qs = position(pt.top, p.axis);
            const float ck = centre(k);
            // The first group lies lowest in its band, in keeping with categories that run upward.
            // Base and top may come in either order, hence the min and fabs.
            if (horizontal) painter.push_rect(std::min(ps, qs), ck + hc - (gi + 1) * bw, std::fabs(ps - qs), bw, color);
            else painter.push_rect(ck - hc + gi * bw, std::min(ps, qs), bw, std::fabs(ps - qs), color);
            if (!labels) continue;
            const float across = horizontal ? ck + hc - (gi + 0.5f) * bw : ck - hc + (gi + 0.5f) * bw;
            std::string text = label_text(i, k);
            if (p.cls != SeriesClass::ClusteredBars) {
                const float mid = (ps + qs) / 2;
                // In the colour that reads on the bar where the label fits in
                // it; one that reaches past a short bar is read on the white
                // around it (white on white it was lost), as a funnel's is.
                const float length = std::fabs(ps - qs), room = horizontal ? length : bw;
                const bool fits = room >= painter.width(text, label_font) + 4 &&
                                  (horizontal || length >= painter.size_of(ChartText::DataLabels, 9));
                const ChartTextFont inside = fits ? painter.font_on(ChartText::DataLabels, 9, color) : label_font;
                if (horizontal) painter.push_text(mid, across, text, inside, kCentre, kMiddle);
                else painter.push_text(across, mid, text, inside, kCentre, kMiddle);
                continue;
            }
            // A clustered bar's label goes past the end away from zero, so a negative one is
            // labelled at the left or below.
            const bool negative = pt.top < 0;
            if (horizontal) {
                if (negative) painter.push_text(std::min(ps, qs) - 3, across, text, label_font, kRight, kMiddle);
                else painter.push_text(std::max(ps, qs) + 3, across, text, label_font, kLeft, kMiddle);
            } else {
                if (negative) painter.push_text(across, std::max(ps, qs) + 2, text, label_font, kCentre, kTop);
                else painter.push_text(across, std::min(ps, qs) - 2, text, label_font, kCentre, kBottom);
            }
        }
    }
    // The bars' labels over every bar: a label that reaches past its bar is
    // not hidden under the next series' bar.
    std::stable_partition(painter.shapes.begin() + static_cast<std::ptrdiff_t>(bars_from), painter.shapes.end(),
                          [](const ChartShape& shape) { return !std::holds_alternative<TextShape>(shape); });
    // Pass 3: lines.
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SeriesPlan& p = plans[i];
        if (!is_line(p.cls)) continue;
        std::vector<OptPoint> pts(n);
        for (std::size_t k = 0; k < n; ++k) {
            const Plotted& pt = p.points[k];
            const float a = centre(k), v = position(pt.top, p.axis);
            pts[k] = horizontal ? OptPoint{pt.present, v, a} : OptPoint{pt.present, a, v};
        }
        draw_series_line(painter, pts, plot.series[i].color, 2.25f, plot.series[i].smooth, pr);
        // In slots narrower than 3 units the markers would run together, so the line stands alone.
        if (p.kind == ChartKind::LineMarkers && b >= 3) draw_point_markers(painter, pts, plot.series[i].color);
        if (labels) {
            const auto& vals = plot.series[i].values;
            for (std::size_t k = 0; k < n; ++k)
                if (pts[k].present && k < vals.size() && vals[k])
                    painter.push_text(pts[k].x, pts[k].y - 5, label_text(i, k), label_font, kCentre, kBottom);
        }
    }
    // Trendlines and their equations.
    std::vector<std::string> equations;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const PlotSeries& s = plot.series[i];
        if (s.trendlines.empty() || !kind_takes_trendlines(plans[i].kind)) continue;
        std::vector<TrendPoint> points;
        for (std::size_t k = 0; k < std::min(n, s.values.size()); ++k)
            if (s.values[k]) points.emplace_back(static_cast<double>(k + 1), *s.values[k]);
        TrendMapping mapping;
        mapping.categories = true;
        // Uses the slot count including the forward room, so trend curves line up with the drawn
        // categories.
        mapping.bands = static_cast<double>(c);
        mapping.y_range = scales[plans[i].axis]->range;
        mapping.plot = pr;
        mapping.horizontal = horizontal;
        draw_trendlines(painter, s, points, mapping, equations);
    }
    // The equations are gathered over all series first and drawn as one list.
    draw_equation_list(painter, pr, equations);
}

}  // namespace kg::sheet::chart
