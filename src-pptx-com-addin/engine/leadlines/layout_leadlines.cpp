/*
 * Draws leader lines for the data labels of line series after the labels have been placed. It
 * indexes the visible data labels by series and category, walks the computed line points, and
 * looks up the label of each point. Label elements are in points and line points in pixels, so
 * label boxes are converted before distances are taken. Labels close to their marker are skipped,
 * and read_line_stroke shapes and paints the rest.
 */
#include "src-pptx-com-addin/engine/leadlines/layout_leadlines.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/category/line_points.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/leadlines/label_request.h"
#include "src-pptx-com-addin/engine/leadlines/line_stroke.h"
#include "src-pptx-com-addin/engine/markers/point_marker.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// Markers smaller than this still keep a leadline clear of the point.
constexpr double kMinMarkerRadius = 2;
// The marker square of a point without a drawn marker.
constexpr double kDefaultMarkerRadius = 5;
// Pixel size of a label text whose size is not recorded (11 pt).
constexpr double kDefaultLabelSizePx = 14.666666666666666;
constexpr double kAscentRatio = 0.905;

// The value recorded for a text under the first of the renderer names that
// has one.
std::optional<double> recorded_text_offset(const ChartContext& context, const std::string& text) {
    // Keys pair a renderer name with the label text, so labels of equal text share one offset. The
    // name listed first wins when both have an entry.
    const auto& boxes = context.text_boxes.label_boxes;
    for (const char* subject : {"LineChartRenderer", "ComboChartRenderer"}) {
        const auto it = boxes.find({subject, text});
        if (it != boxes.end()) return it->second;
    }
    return std::nullopt;
}

// The point of a label that the leadline leaves from, in pixels.
LabelPoint label_point(const DrawElement& label, double left, double top, double width, double height,
                       const ChartContext& context) {
    // The box centre serves labels without text. For text labels the y is replaced below, while x
    // stays at the centre.
    LabelPoint point{left + width / 2, top + height / 2};
    if (!label.text) return point;
    if (const auto offset = recorded_text_offset(context, label.text->text)) {
        point.y = top - *offset;
        return point;
    }
    const double size = label.text->font_size ? *label.text->font_size * 4 / 3 : kDefaultLabelSizePx;
    // Rounds the first term to whole pixels before the second is taken off. At the default size of
    // 14.667 that is 13 - 3.806, so the point lies about 9.19 px below the top.
    point.y = top + std::round(kAscentRatio * size) - 0.519 * size / 2;
    return point;
}

}  // namespace

std::vector<DrawElement> layout_leadlines(const ChartContext& context, const AxisScale& scale,
                                          const AxisScale* secondary, const Rect& plot, const std::vector<DrawElement>& elements,
                                          const text::TextMetrics& metrics) {
    const LeadlineOptions& options = context.model.data_labels.leadline;
    if (options.off) return {};
    const bool always = options.always;
    const double min_length = options.min_length.value_or(kLeadlineMinLength);
    const double elbow = options.elbow_offset.value_or(kLeadlineElbowOffset);
    const std::string_view route = options.route ? std::string_view(*options.route) : std::string_view("auto");
    const bool to_anchor = options.to_anchor();
    // Recorded text offsets come from the layout the metrics measure for.
    const ChartContext& recorded = metrics.context ? *metrics.context : context;

    // The first shown data label of each (series, category), found once.
    std::map<std::pair<std::uint32_t, std::uint32_t>, const DrawElement*> labels;
    for (const DrawElement& e : elements) {
        if (e.kind != ElementKind::DataLabel || e.visible != 1 || !e.series || !e.category) continue;
        // emplace leaves an existing key alone, which is what keeps the first label. The pointers
        // refer into the caller's elements, and new lines go to a separate vector, so they stay
        // valid.
        labels.emplace(std::make_pair(*e.series, *e.category), &e);
    }

    std::vector<DrawElement> result;
    if (labels.empty()) return result;
    for (const LineSeriesPoints& series : line_series_points(context, scale, secondary, plot)) {
        for (const LinePoint& point : series.points) {
            constexpr std::uint64_t kMaxIndex = std::numeric_limits<std::uint32_t>::max();
            // Without this test the casts below would wrap, 4294967296 becoming 0, and the point
            // would pick up another point's label.
            if (series.series > kMaxIndex || point.category > kMaxIndex) continue;  // no element can match
            const auto it = labels.find(
                {static_cast<std::uint32_t>(series.series), static_cast<std::uint32_t>(point.category)});
            if (it == labels.end()) continue;
            const DrawElement& label = *it->second;
            // Points to pixels: a label at x = 75 pt starts at 100 px.
            const double left = label.x / 0.75;
            const double top = label.y / 0.75;
            const double w = label.width / 0.75;
            const double h = label.height / 0.75;
            const LabelPoint from = label_point(label, left, top, w, h, recorded);
            const LabelPoint anchor{point.x, point.y};
            // Applies in "always" mode too, since a line between two coinciding points has no
            // direction.
            if (std::hypot(from.x - anchor.x, from.y - anchor.y) <= 0.5) continue;

            const auto marker =
                read_point_marker_style(context.model.line_markers, series.series, point.category, "#000000", false);
            // A drawn marker of radius 1 counts as 2 and one of radius 4 stays 4. fmax also turns
            // a NaN radius into 2, so the square around the point never gets unordered bounds from
            // it.
            const double p = marker ? std::fmax(marker->radius, kMinMarkerRadius) : kDefaultMarkerRadius;
            // Tests a square, not a circle: with p = 5 a label point 4 px off on both axes is
            // skipped, though it is about 5.7 px away.
            if (!always && std::fabs(from.x - anchor.x) <= p && std::fabs(from.y - anchor.y) <= p) continue;

            LabelPoint end = anchor;
            if (!to_anchor) {
                // Ends the line at the nearest point of the marker's square. With the anchor at
                // (100, 100), p = 5 and the label point at (130, 60), the end is (105, 95).
                const auto clamped =
                    clamp_into_box(from, LabelBox{anchor.x - p, anchor.y - p, anchor.x + p, anchor.y + p});
                if (!clamped) continue;
                end = *clamped;
            }
            const std::string id = "leadline-" + std::to_string(point.category) + "-" + std::to_string(series.series);
            auto line = read_line_stroke(options, id, from, w, h, end, min_length, elbow, route);
            if (!line) continue;
            line->series = label.series;
            line->category = label.category;
            result.push_back(std::move(*line));
        }
    }
    return result;
}

}  // namespace kg::chart
