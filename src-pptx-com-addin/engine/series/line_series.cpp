/*
 * Builds the line and the markers of each series that line_series_points returns. Options and
 * points feed curve_path, which also serves line_series_path, so callers asking for the path get
 * the same shape as the drawn line. Geometry stays in pixels until the element is filled in, where
 * path, bounds and stroke width turn into points.
 */
#include "src-pptx-com-addin/engine/series/line_series.h"

#include <cmath>
#include <optional>
#include <utility>

#include "src-pptx-com-addin/engine/category/line_points.h"
#include "src-pptx-com-addin/engine/markers/point_marker.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/series/element_bounds.h"
#include "src-pptx-com-addin/engine/series/series_options.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {
namespace {

// The dash lengths in multiples of the width. A line of no width has no
// pattern to measure by, and a pattern with a length that is no finite
// number (an "inf" piece, or one overflowing at a tiny width) draws solid.
std::optional<std::vector<double>> dash_pattern(const LineSeriesOptions& options) {
    // The negated test also turns away a NaN width.
    if (!options.dash_lengths || !(options.width > 0)) return std::nullopt;
    std::vector<double> dash;
    for (double d : *options.dash_lengths) {
        // Lengths 6 and 3 at width 2 become 3 and 1.5. One bad length gives up the whole pattern,
        // whereas connector_dash_lengths drops just that piece.
        const double relative = d / options.width;
        if (!std::isfinite(relative)) return std::nullopt;
        dash.push_back(relative);
    }
    return dash;
}

std::vector<CurvePoint> curve_points(std::span<const LinePoint> points) {
    std::vector<CurvePoint> out;
    out.reserve(points.size());
    for (const LinePoint& p : points) out.push_back({p.x, p.y});
    return out;
}

std::vector<PathCommand> curve_path(const LineSeriesOptions& options, std::span<const CurvePoint> points) {
    std::vector<PathCommand> path;
    append_curve_path(path, points, options.curve, PathStart::MoveTo);
    return path;
}

}  // namespace

std::vector<PathCommand> line_series_path(const ChartContext& context, std::size_t series,
                                          std::span<const LinePoint> points) {
    // The result stays in pixels, unlike the path stored in the line element.
    return curve_path(read_line_series_options(context, series), curve_points(points));
}

std::vector<DrawElement> build_line_series(const ChartContext& context, const AxisScale& scale,
                                           const AxisScale* secondary, const Rect& plot) {
    std::vector<DrawElement> out;
    for (const LineSeriesPoints& entry : line_series_points(context, scale, secondary, plot)) {
        const std::size_t s = entry.series;
        const LineSeriesOptions options = read_line_series_options(context, s);
        const std::vector<CurvePoint> points = curve_points(entry.points);
        std::vector<PathCommand> path = curve_path(options, points);
        // A single point yields one move-to and no points yield an empty path, so neither makes a
        // line; the markers below do not depend on this test.
        if (path.size() >= 2) {
            DrawElement line;
            line.id = "line-" + std::to_string(s);
            line.kind = ElementKind::Line;
            line.series = static_cast<std::uint32_t>(s);
            // Uses the data points, so a curve that swings past them can leave this box.
            set_point_bounds(line, points);
            line.path = path_in_points(std::move(path));
            line.stroke = match_palette_color(options.color);
            line.stroke_width = options.width * kPointsPerPixel;
            // A ratio of two pixel lengths, so it needs no conversion to points.
            line.dash = dash_pattern(options);
            out.push_back(std::move(line));
        }
        for (const LinePoint& p : entry.points) {
            // Markers follow their own line in the list and come before the next series. A point
            // without a marker adds nothing.
            if (auto marker = layout_point_marker(context.model.line_markers, s, p.category, options.color, p.x, p.y))
                out.push_back(std::move(*marker));
        }
    }
    return out;
}

}  // namespace kg::chart
