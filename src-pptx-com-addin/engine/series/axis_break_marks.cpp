/*
 * Turns each break of the value scale into a pixel band and covers it with marks. The bar
 * rectangles are first folded into column extents, then every break looks up its style and is
 * tested against those columns, or takes one mark across the plot. A mark is computed in the
 * (along, level) frame: two edges joined into a mask polygon, then a stroke for each edge. Canvas
 * coordinates appear only in the last step, so the shape functions need not know the chart's
 * orientation.
 */
#include "src-pptx-com-addin/engine/series/axis_break_marks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <utility>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/series/element_bounds.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {
namespace {

// Offset to one side of the level, so a wave or zigzag spans twice this, 6 px, from crest to
// trough.
constexpr double kMarkAmplitude = 3;     // px
constexpr double kMarkPiece = 7;         // px: a half wave, a zigzag leg, an arch
constexpr double kColumnOverhang = 3;    // px beyond a bar on both sides
constexpr double kAxisOverhang = 6;      // px each side of the axis line
constexpr double kBreakStrokeWidth = 1.125;  // points
constexpr int kArchSamples = 8;

// Canvas pixels of one bar column: cross runs over the bar's thickness, value over its length. On
// horizontal charts cross is therefore y and value is x.
struct ColumnExtent {
    double cross_min = 0, cross_max = 0, value_min = 0, value_max = 0;
};

struct BreakStyle {
    std::string style = "slashPair";
    bool full_width = false;
};

// The piece length of a mark: 7 px, or longer for a stretch beyond the
// detail limit so the point count stays bounded.
double break_piece_length(double length) {
    // The piece grows in proportion to the length: 4000 px gives 7 * 4000 / 2000 = 14 px, so the
    // mark keeps the roughly 286 pieces of a 2000 px one.
    return length > kMaxBreakMarkDetailLength ? kMarkPiece * (length / kMaxBreakMarkDetailLength) : kMarkPiece;
}

// The first entry that contains the whole break wins, even if a later one fits more tightly. A
// break 20 to 40 matches an entry 10 to 50 but not one from 25 to 40. Without a match the defaults
// of BreakStyle apply.
BreakStyle break_style_for(const std::vector<AxisBreakEntry>& breaks, const AxisBreak& b) {
    BreakStyle out;
    const std::size_t n = std::min(breaks.size(), kMaxAxisBreaks);
    for (std::size_t i = 0; i < n; ++i) {
        const AxisBreakEntry& o = breaks[i];
        const std::optional<double>& start = o.domain_start;
        const std::optional<double>& end = o.domain_end;
        // The negated comparisons also reject a NaN bound, which would slip through a plain "start
        // > b.start" test.
        if (!start || !end || !(*start <= b.start) || !(*end >= b.end)) continue;
        // A matching entry without a style keeps "slashPair"; its coverage still applies.
        if (o.style) out.style = *o.style;
        out.full_width = o.full_width;
        return out;
    }
    return out;
}

// Swapping is its own inverse, so the same function would also map canvas points back to the
// frame.
CurvePoint break_canvas_point(CurvePoint p, bool horizontal) { return horizontal ? CurvePoint{p.y, p.x} : p; }

// Points arrive in canvas pixels; the bounds are taken from them before the path is passed on to
// path_in_points.
DrawElement break_element(std::string id, const std::vector<CurvePoint>& points, bool close) {
    DrawElement e;
    e.id = std::move(id);
    e.kind = ElementKind::Other;
    std::vector<PathCommand> path;
    path.reserve(points.size() + 1);
    for (std::size_t i = 0; i < points.size(); ++i)
        path.push_back(i == 0 ? PathCommand::move_to(points[i].x, points[i].y)
                              : PathCommand::line_to(points[i].x, points[i].y));
    if (close) path.push_back(PathCommand::close());
    set_point_bounds(e, points);
    e.path = path_in_points(std::move(path));
    return e;
}

}  // namespace

// n must be positive, since n = 0 would divide zero by zero. Each u is derived from k instead of a
// running sum, so the last point lies exactly at the full length. The minus sign sends the first
// half wave toward smaller levels.
std::vector<CurvePoint> axis_break_wave_points(double start, double length, double level, std::int64_t n,
                                               double period) {
    std::vector<CurvePoint> points;
    for (std::int64_t k = 0; k <= n; ++k) {
        const double u = static_cast<double>(k) / static_cast<double>(n) * length;
        points.push_back({start + u, level + kMarkAmplitude * std::sin(-std::numbers::pi * u / period)});
    }
    return points;
}

std::vector<CurvePoint> break_edge_points(std::string_view style, double s, double e, double level) {
    const double length = e - s;
    std::vector<CurvePoint> points;
    if (style == "wave") {
        // One segment per 2 px, held between 20 and 1000: a length of 10 gives 20 segments, 100
        // gives 50, and 5000 gives 1000.
        const double half_waves = std::ceil(length / 2);
        const double detail = std::ceil(kMaxBreakMarkDetailLength / 2);
        const auto n = saturating_cast<std::int64_t>(std::fmax(std::fmin(half_waves, detail), 20));
        // Past the detail limit the wave stretches with the mark.
        const double period = break_piece_length(length);
        return axis_break_wave_points(s, length, level, n, period);
    }
    if (style == "slashPair") return {{s, level + kMarkAmplitude}, {e, level - kMarkAmplitude}};
    const double piece = break_piece_length(length);
    points.push_back({s, level});
    // The test uses the previous piece's end, so the final, shorter piece is still added. For a
    // length of 20 the points after the start lie at 7, 14 and 20, at levels -3, +3 and -3; the
    // next test, 21 < 20, stops the loop. A length of zero or less leaves just the start point.
    for (std::int64_t j = 1; piece * static_cast<double>(j - 1) < length; ++j) {
        const double along = s + std::fmin(piece * static_cast<double>(j), length);
        points.push_back({along, j % 2 == 1 ? level - kMarkAmplitude : level + kMarkAmplitude});
    }
    return points;
}

// The edge is used by "slashPair" alone and must still be in the (along, level) frame. Other
// styles build their arches from the level, so their strokes do not trace the mask's edge point by
// point.
std::vector<CurvePoint> break_stroke_points(std::string_view style, double s, double e,
                                            const std::vector<CurvePoint>& edge, double level) {
    if (style == "slashPair") return edge;
    const double length = e - s;
    const double piece = break_piece_length(length);
    std::vector<CurvePoint> points{{s, level}};
    double sign = -1;
    // The last arch is narrower and flatter in proportion. A length of 20 gives widths 7, 7 and 6
    // with h of -3, +3 and about -2.57.
    for (double d0 = 0; d0 < length; d0 += piece, sign = -sign) {
        const double w = std::fmin(piece, length - d0);
        const double h = sign * kMarkAmplitude * w / piece;
        const CurvePoint p0{s + d0, level};
        // Both control points sit at height h, so the curve itself peaks at three quarters of it:
        // 2.25 px for a full 7 px arch.
        const CurvePoint c1{s + d0 + 0.55 * w, level + h};
        const CurvePoint c2{s + d0 + w - 0.55 * w, level + h};
        const CurvePoint p3{s + d0 + w, level};
        // Sampling starts at k = 1 because the arch's first point is already in the list, as the
        // start or as the previous arch's end.
        for (int k = 1; k <= kArchSamples; ++k) {
            const double t = static_cast<double>(k) / kArchSamples;
            const double v = 1 - t;
            const double b0 = v * v * v, b1 = 3 * v * v * t, b2 = 3 * v * t * t, b3 = t * t * t;
            points.push_back({b0 * p0.x + b1 * c1.x + b2 * c2.x + b3 * p3.x,
                              b0 * p0.y + b1 * c1.y + b2 * c2.y + b3 * p3.y});
        }
    }
    return points;
}

void build_break_mark(std::vector<DrawElement>& out, const std::string& id, bool horizontal, std::string_view style,
                      double s, double e, double a, double b) {
    const std::vector<CurvePoint> edge_a = break_edge_points(style, s, e, a);
    const std::vector<CurvePoint> edge_b = break_edge_points(style, s, e, b);
    // Takes its points by value, so the frame coordinates stay intact for the strokes that are
    // built after the mask.
    const auto to_canvas = [horizontal](std::vector<CurvePoint> points) {
        for (CurvePoint& p : points) p = break_canvas_point(p, horizontal);
        return points;
    };

    std::vector<CurvePoint> polygon = edge_a;
    // The second edge is appended backwards so the outline runs round the band; in forward order
    // the two long sides would cross.
    polygon.insert(polygon.end(), edge_b.rbegin(), edge_b.rend());
    DrawElement mask = break_element(id + "-mask", to_canvas(std::move(polygon)), true);
    mask.fill = match_palette_color("#FFFFFF");
    // The mask goes in ahead of its strokes; drawn after them it would cover their inner halves.
    out.push_back(std::move(mask));

    const std::array<std::pair<const char*, std::vector<CurvePoint>>, 2> strokes{
        std::pair{"-top", break_stroke_points(style, s, e, edge_a, a)},
        std::pair{"-bottom", break_stroke_points(style, s, e, edge_b, b)}};
    for (const auto& [suffix, points] : strokes) {
        DrawElement stroke = break_element(id + suffix, to_canvas(points), false);
        stroke.stroke = match_palette_color("#000000");
        stroke.stroke_width = kBreakStrokeWidth;
        out.push_back(std::move(stroke));
    }
}

AxisBreakMarks build_axis_break_marks(const ChartContext& context, const AxisScale& scale, const Rect& plot,
                                      bool show_axis_marks) {
    AxisBreakMarks marks;
    if (scale.breaks.empty()) return marks;
    const ChartModel& model = context.model;
    const bool horizontal = model.horizontal;
    // Only vertical clustered charts give each series its own column. Elsewhere the series part of
    // the key becomes 0, so one mark spans all bars of the category.
    const bool per_series = !horizontal && model.stacking_mode == StackingMode::Clustered;

    // The ordered map fixes the sequence of marks by category, then series, which also decides
    // which marks are dropped at the cap.
    std::map<std::pair<std::uint64_t, std::uint64_t>, ColumnExtent> columns;
    for (const auto& [key, r] : layout_bar_rects(context, scale, plot)) {
        const ColumnExtent extent = horizontal
                                        ? ColumnExtent{r.y, r.y + r.height, r.x, r.x + r.width}
                                        : ColumnExtent{r.x, r.x + r.width, r.y, r.y + r.height};
        const auto column_key = std::pair{key.first, per_series ? key.second : std::uint64_t{0}};
        // The first rectangle seeds the extent, so no zero default leaks into the minimum. Stacked
        // segments at y 100 to 140 and 140 to 200 fold into 100 to 200.
        const auto [it, fresh] = columns.try_emplace(column_key, extent);
        if (fresh) continue;
        ColumnExtent& c = it->second;
        c.cross_min = std::fmin(c.cross_min, extent.cross_min);
        c.cross_max = std::fmax(c.cross_max, extent.cross_max);
        c.value_min = std::fmin(c.value_min, extent.value_min);
        c.value_max = std::fmax(c.value_max, extent.value_max);
    }

    const std::vector<AxisBreakEntry>& breaks = model.axes.primary_axis().breaks;
    // An along coordinate: the plot's bottom edge on horizontal charts, its left edge on vertical
    // ones.
    const double axis_position = horizontal ? plot.y + plot.height : plot.x;
    const ValueScale axis = ValueScale::on_plot(scale, plot, horizontal);
    // Counted over all breaks together, one per mark and not per element, so the cap of 2000
    // allows 6000 elements.
    std::size_t body_marks = 0;
    for (std::size_t i = 0; i < scale.breaks.size(); ++i) {
        const AxisBreak& b = scale.breaks[i];
        const BreakStyle style = break_style_for(breaks, b);
        // p1 < p2 on the canvas: a vertical axis grows upwards.
        const double p1 = axis.to_pixel(horizontal ? b.start : b.end);
        const double p2 = axis.to_pixel(horizontal ? b.end : b.start);
        const std::string id = "axisBreak-" + std::to_string(i);
        if (style.full_width) {
            const double s = horizontal ? plot.y : plot.x;
            const double e = horizontal ? plot.y + plot.height : plot.x + plot.width;
            build_break_mark(marks.body, id, horizontal, style.style, s, e, p1, p2);
            // A full-width mark replaces both the column marks and the axis mark of this break,
            // and does not count toward the cap.
            continue;
        }
        for (const auto& [key, c] : columns) {
            // Strict comparisons: a band from 120 to 130 does not cut a column that begins at 130.
            if (!(p2 > c.value_min && c.value_max > p1)) continue;
            // Leaves just the column loop, so this break and later ones still get their axis
            // marks.
            if (body_marks == kMaxBreakBodyMarks) break;
            ++body_marks;
            build_break_mark(marks.body, id + "-" + std::to_string(key.first) + "-" + std::to_string(key.second),
                             horizontal, style.style, c.cross_min - kColumnOverhang, c.cross_max + kColumnOverhang,
                             p1, p2);
        }
        if (show_axis_marks)
            build_break_mark(marks.axis, id + "-axis", horizontal, style.style, axis_position - kAxisOverhang,
                             axis_position + kAxisOverhang, p1, p2);
    }
    return marks;
}

}  // namespace kg::chart
