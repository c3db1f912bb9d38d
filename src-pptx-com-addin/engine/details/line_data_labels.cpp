#include "src-pptx-com-addin/engine/details/line_data_labels.h"

#include <cmath>

#include "src-pptx-com-addin/engine/category/line_points.h"
#include "src-pptx-com-addin/engine/format/label_formats.h"
#include "src-pptx-com-addin/engine/model/label_overrides.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/markers/point_marker.h"
#include "src-pptx-com-addin/engine/series/line_series.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {
namespace {

bool line_label_shown(const DetailsBuild& build, const LineLabelStyle& own, std::size_t series) {
    if (own.visible) return *own.visible;
    if (build.model().pie_like) return false;
    return build.model().data_labels.shown_for(series);
}

// The samples along a line as it is drawn, per point: entry k holds those of
// the stretch from point k - 1 to point k (none for the first point). The
// line's path (its curve through the points) is walked piece by piece; a
// piece belongs to the stretch of the next point it has not passed, and a
// stretch's pieces share their joints, so each joint is sampled once.
std::vector<std::vector<LabelPoint>> drawn_line_samples(const DetailsBuild& build, const LineSeriesPoints& line) {
    const std::vector<LinePoint>& points = line.points;
    std::vector<std::vector<LabelPoint>> out(points.size());
    if (points.size() < 2) return out;
    const std::vector<PathCommand> path = line_series_path(build.context, line.series, points);
    // Along the category axis: x on upright charts, y on charts on their side.
    const auto along = [&build](double x, double y) { return build.horizontal ? y : x; };
    std::size_t k = 1;
    bool first_piece = true;
    LabelPoint from{};
    for (const PathCommand& c : path) {
        const LabelPoint to{c.a, c.b};
        if (c.verb == PathVerb::LineTo) {
            std::vector<LabelPoint> samples = line_segment_samples(from, to);
            if (!first_piece && !samples.empty()) samples.erase(samples.begin());
            std::vector<LabelPoint>& stretch = out[k];
            stretch.insert(stretch.end(), samples.begin(), samples.end());
            first_piece = false;
            // Past point k (on it, or beyond it on the way from k - 1): the
            // next pieces belong to the stretch after it.
            const double start = along(points[k - 1].x, points[k - 1].y);
            const double end = along(points[k].x, points[k].y);
            const double at = along(to.x, to.y);
            const bool landed = to.x == points[k].x && to.y == points[k].y;
            const bool passed = end >= start ? at >= end : at <= end;
            if ((landed || passed) && k + 1 < points.size()) {
                ++k;
                first_piece = true;
            }
        }
        if (c.verb == PathVerb::MoveTo || c.verb == PathVerb::LineTo) from = to;
    }
    return out;
}

}  // namespace

std::vector<LabelPoint> line_segment_samples(LabelPoint from, LabelPoint to) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (!(length > 0) || !std::isfinite(length)) return {};
    const double wanted = std::ceil(length * 0.125) + 1;
    const std::size_t n = wanted >= static_cast<double>(kMaxLineSamplesPerSegment)
                              ? kMaxLineSamplesPerSegment
                              : std::max<std::size_t>(static_cast<std::size_t>(wanted), 2);
    std::vector<LabelPoint> samples;
    samples.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n - 1);
        samples.push_back({from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)});
    }
    return samples;
}

std::optional<double> recorded_label_offset(const ChartTextBoxes& boxes, std::span<const std::string_view> names,
                                            const std::string& text) {
    for (std::string_view name : names)
        if (const auto it = boxes.label_boxes.find({std::string(name), text}); it != boxes.label_boxes.end())
            return it->second;
    return std::nullopt;
}

LineDataLabels build_line_data_labels(const DetailsBuild& build) {
    LineDataLabels result;
    const Json format = resolve_label_number_format(build.model().number_formats, "dataLabels");
    static constexpr std::string_view kRenderers[] = {"LineChartRenderer", "ComboChartRenderer"};

    for (const LineSeriesPoints& line : line_series_points(build.context, build.layout.value_scale, build.layout.secondary_axis(), build.plot)) {
        const std::size_t s = line.series;
        const std::vector<std::vector<LabelPoint>> samples = drawn_line_samples(build, line);
        for (std::size_t k = 0; k < line.points.size(); ++k) {
            const LinePoint& p = line.points[k];
            const std::size_t c = p.category;
            for (const LabelPoint& sample : samples[k])
                result.obstacles.push_back(
                    {c, {sample.x - 1, sample.y - 1, sample.x + 1, sample.y + 1}, kSeriesLineObstacleKind});
            const std::optional<PointMarkerStyle> marker =
                read_point_marker_style(build.model().line_markers, s, c, "#000000", false);
            const double r = marker ? std::max(marker->radius, 2.0) : 5.0;
            const LabelBox marker_box{p.x - r, p.y - r, p.x + r, p.y + r};
            const std::size_t marker_index = result.obstacles.size();
            result.obstacles.push_back({c, marker_box, 2});

            const LineLabelStyle own = read_line_label_style(line_label_override(build.context, s, c));
            if (!line_label_shown(build, own, s)) continue;
            const std::string text = format_number(p.value, format);
            const LineLabelStyle& series_style = build.model().line_labels.series_style(s);
            const double size = own.font_size ? *own.font_size : series_style.font_size.value_or(11);
            const std::string family = own.font_family ? *own.font_family : series_style.font_family.value_or("Arial");
            const std::string color =
                own.font_color ? *own.font_color : series_style.font_color.value_or("rgba(0,0,0,1)");
            const double px = size * 4 / 3;
            const double width = text_width(build, text, px, family) + 3;
            const double height = recorded_text_height(build, text, px).value_or(std::floor(px * 1.07 + 0.5));
            const double offset = recorded_label_offset(build.context.text_boxes, kRenderers, text)
                                      .value_or(0.2595 * px - std::floor(0.905 * px + 0.5));

            LabelRequest request;
            request.anchor_box = marker_box;
            request.obstacle = marker_index;
            request.category = c;
            request.marker_radius = r;
            request.anchor = {p.x, p.y};
            request.width = width;
            request.height = height;
            request.baseline_offset = height / 2 + offset;

            DrawElement element;
            element.id = "dataLabel-" + std::to_string(c) + "-" + std::to_string(s);
            element.kind = ElementKind::DataLabel;
            element.text = read_font_style(text, Json{{"fontSize", size}, {"fontFamily", family}, {"fontColor", color}},
                                           "center");
            element.width = width * kPointsPerPixel;
            element.height = height * kPointsPerPixel;
            element.series = static_cast<std::uint32_t>(s);
            element.category = static_cast<std::uint32_t>(c);
            const std::optional<std::string>& background =
                own.background_color ? own.background_color : series_style.background_color;
            if (background)
                if (const std::optional<FillColor> fill = parse_fill_color(*background)) {
                    element.fill = fill->color;
                    element.corner_radius = 2.25;
                    if (fill->alpha < 1) element.fill_opacity = fill->alpha;
                }
            result.labels.push_back({request, std::move(element)});
        }
    }
    return result;
}

}  // namespace kg::chart
