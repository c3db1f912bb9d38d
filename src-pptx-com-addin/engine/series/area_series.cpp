/*
 * Draws the series of an area chart as closed fills, outlines over their top edges and point
 * markers. area_series_points derives the points from the bar rectangles the same chart would
 * have, so areas follow the bars' positions and stacking. build_area_series turns each series'
 * points into elements, with outline_runs choosing which stretches of the top edge are stroked.
 * Coordinates are pixels until path_in_points and kPointsPerPixel convert them.
 */
#include "src-pptx-com-addin/engine/series/area_series.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/category/chart_boundaries.h"
#include "src-pptx-com-addin/engine/markers/point_marker.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"
#include "src-pptx-com-addin/engine/series/element_bounds.h"
#include "src-pptx-com-addin/engine/series/series_options.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {
namespace {

// In pixels: the gap between top and base up to which a point counts as having no thickness. It
// absorbs rounding, which an exact comparison of the two would not.
constexpr double kFlatThickness = 1e-9;

// Outline runs over the top edge: lists of consecutive points of drawn
// segments.
std::vector<std::vector<CurvePoint>> outline_runs(const std::vector<AreaPoint>& points) {
    // A segment is left out only when both its ends are flat, so the outline still rises from and
    // falls back to the base. With points 0 to 4 flat, flat, thick, flat, flat, segments 0-1 and
    // 3-4 drop out and one run of points 1, 2, 3 remains.
    std::vector<std::vector<CurvePoint>> runs;
    std::vector<CurvePoint> run;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].flat && points[i + 1].flat) {
            if (!run.empty()) runs.push_back(std::move(run));
            // Moving from the run leaves its content unspecified; clearing it makes it surely
            // empty for the next run.
            run.clear();
            continue;
        }
        // A new run starts with the segment's left point; later segments add only their right one,
        // so shared points are not doubled.
        if (run.empty()) run.push_back(points[i].top);
        run.push_back(points[i + 1].top);
    }
    if (!run.empty()) runs.push_back(std::move(run));
    return runs;
}

}  // namespace

std::vector<AreaSeriesPoints> area_series_points(const ChartContext& context, const AxisScale& scale, const Rect& plot) {
    const ChartModel& model = context.model;
    if (!model.is_area) return {};
    const BarRectMap bars = layout_bar_rects(context, scale, plot);
    std::vector<AreaSeriesPoints> out;
    for (std::size_t s = 0; s < model.series_count(); ++s) {
        // Skipped series leave a gap in the numbering: s stays the model's index, which ids,
        // colours and markers rely on.
        if (model.series_visibility.hidden_by_override(s)) continue;
        std::vector<AreaPoint> points;
        for (std::size_t c = 0; c < model.category_count(); ++c) {
            const auto span = bar_value_span(bars, context, s, c);
            // A category without a bar is left out and its neighbours become adjacent points, so
            // the area bridges it. The stored category keeps the true index for the markers.
            if (!span) continue;
            AreaPoint p;
            p.category = c;
            // On a horizontal chart the value runs along x and the category centre along y, so the
            // two coordinates swap.
            p.top = model.horizontal ? CurvePoint{span->value_end, span->centre} : CurvePoint{span->centre, span->value_end};
            p.base = model.horizontal ? CurvePoint{span->base, span->centre} : CurvePoint{span->centre, span->base};
            p.flat = std::fabs(span->value_end - span->base) <= kFlatThickness;
            points.push_back(p);
        }
        // One point spans no area, so a series needs at least two.
        if (points.size() >= 2) out.push_back({s, std::move(points)});
    }
    return out;
}

std::vector<DrawElement> build_area_series(const ChartContext& context, const AxisScale& scale, const Rect& plot) {
    const ChartModel& model = context.model;
    std::vector<DrawElement> fills, outlines, markers;

    for (const auto& [s, points] : area_series_points(context, scale, plot)) {
        const AreaSeriesOptions options = read_area_series_options(model, s);
        const auto series_index = static_cast<std::uint32_t>(s);

        std::vector<CurvePoint> top, base;
        for (const AreaPoint& p : points) top.push_back(p.top);
        // The base is walked backwards so that the path runs out along the top, back along the
        // base and closes into one ring. In forward order the two edges would be joined crosswise.
        for (auto it = points.rbegin(); it != points.rend(); ++it) base.push_back(it->base);
        std::vector<PathCommand> path;
        append_curve_path(path, top, options.curve, PathStart::MoveTo);
        append_curve_path(path, base, options.curve, PathStart::LineTo);
        path.push_back(PathCommand::close());

        DrawElement fill;
        fill.id = "area-" + std::to_string(s);
        fill.kind = ElementKind::Other;
        fill.series = series_index;
        std::vector<CurvePoint> all = top;
        all.insert(all.end(), base.begin(), base.end());
        set_point_bounds(fill, all);
        fill.path = path_in_points(std::move(path));
        // The opacity goes into the fill only; the outline below uses the plain colour. If the
        // colour cannot be parsed, the fill stays unset unless a gradient follows.
        if (const auto blended = parse_color_with_opacity(options.color, options.fill_opacity))
            fill.fill = match_palette_color(*blended);
        // Replaces the blended colour with the gradient's first one.
        if (options.gradient) {
            fill.fill = match_palette_color(options.gradient->first);
            fill.gradient = options.gradient;
        }
        fills.push_back(std::move(fill));

        // Written as a negation so that a NaN width is skipped too. It ends the series here, so
        // one without an outline gets no markers either.
        if (!(options.width > 0)) continue;
        const std::vector<std::vector<CurvePoint>> runs = outline_runs(points);
        for (std::size_t r = 0; r < runs.size(); ++r) {
            DrawElement outline;
            outline.id = "areaLine-" + std::to_string(s) + "-" + std::to_string(r);
            outline.kind = ElementKind::Line;
            outline.series = series_index;
            std::vector<PathCommand> run_path;
            append_curve_path(run_path, runs[r], options.curve, PathStart::MoveTo);
            set_point_bounds(outline, runs[r]);
            outline.path = path_in_points(std::move(run_path));
            outline.stroke = match_palette_color(options.color);
            outline.stroke_width = options.width * kPointsPerPixel;
            outlines.push_back(std::move(outline));
        }
        // Runs over all points, so flat ones outside every outline run may still get a marker,
        // placed on the top edge.
        for (const AreaPoint& p : points) {
            if (auto marker = layout_point_marker(model.area_markers, s, p.category, options.color, p.top.x, p.top.y))
                markers.push_back(std::move(*marker));
        }
    }

    // All fills come first, then all outlines, then all markers, so in list order no series' fill
    // follows another's outline or marker.
    std::vector<DrawElement> out = std::move(fills);
    for (DrawElement& e : outlines) out.push_back(std::move(e));
    for (DrawElement& e : markers) out.push_back(std::move(e));
    return out;
}

}  // namespace kg::chart
