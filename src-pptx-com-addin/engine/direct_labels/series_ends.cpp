/*
 * Finds for each series the point its label belongs to: the last drawn element when the side is
 * right, the first when it is left. Line charts use the line points, stacked areas the segment
 * centres, and other types the bar segments followed by the line points. The collectors write into
 * one map keyed by series, where a later entry replaces an earlier one. A series with nothing
 * drawn gets no entry, and callers must expect that.
 */
#include "src-pptx-com-addin/engine/direct_labels/series_ends.h"

#include <optional>

#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/category/line_points.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {

namespace {

enum class BarWord { Row, Clustered, Stacked };

// The outermost centre of each series' area segments.
void area_ends(const ChartContext& chart, const BarRectMap& rects, bool right, std::map<std::size_t, SeriesEnd>& ends) {
    // Holds the best segment per series so far; the strict comparison below keeps the one met
    // first when two centres are equal.
    std::map<std::size_t, Rect> kept;
    for (const auto& [key, rect] : rects) {
        const auto [category, series] = key;
        if (series == TOTAL_BAR_SERIES) continue;
        // A missing value may still have a rectangle in the map, so it is skipped here to keep the
        // label off an empty spot.
        if (chart.model.missing_at(series, category) || chart.model.series_visibility.hidden_by_override(series)) continue;
        const double cx = rect.x + rect.width / 2;
        const auto it = kept.find(series);
        if (it == kept.end()) {
            kept.emplace(series, rect);
            continue;
        }
        const double kept_cx = it->second.x + it->second.width / 2;
        if (right ? cx > kept_cx : cx < kept_cx) it->second = rect;
    }
    for (const auto& [series, rect] : kept) ends[series] = {rect.x + rect.width / 2, rect.y + rect.height / 2, false};
}

// Decides whether bar_ends leaves a series to line_ends; without a line list, or beyond its end,
// the series counts as bars.
bool drawn_as_line(const ChartModel& model, std::size_t series) {
    return model.line_series && series < model.line_series->is_line.size() && model.line_series->is_line[series];
}

// The outermost bar segment of each series, by the bar word's measure.
void bar_ends(const ChartContext& chart, const BarRectMap& rects, bool right, std::map<std::size_t, SeriesEnd>& ends) {
    // The word sets both how segments are compared and where on the winning one the label is
    // anchored; stacked is the case for everything not matched below.
    BarWord word = BarWord::Stacked;
    if (chart.model.horizontal)
        word = BarWord::Row;
    else if (chart.model.chart_type == "combo" && chart.model.stacking_mode == StackingMode::Clustered)
        word = BarWord::Clustered;
    // Rows are compared by their vertical centre, as their categories run along y; other bars by
    // the outer edge on the chosen side.
    auto measure = [word, right](const Rect& r) {
        if (word == BarWord::Row) return r.y + r.height / 2;
        return right ? r.x + r.width : r.x;
    };
    std::map<std::size_t, Rect> kept;
    for (const auto& [key, rect] : rects) {
        const std::size_t series = key.second;
        if (series == TOTAL_BAR_SERIES) continue;
        // Empty segments have no visible place for a label; the negated form also drops NaN sizes.
        if (!(rect.width > 0) || !(rect.height > 0)) continue;
        if (drawn_as_line(chart.model, series) || chart.model.series_visibility.hidden_by_override(series)) continue;
        const auto it = kept.find(series);
        if (it == kept.end()) {
            kept.emplace(series, rect);
            continue;
        }
        if (right ? measure(rect) > measure(it->second) : measure(rect) < measure(it->second)) it->second = rect;
    }
    for (const auto& [series, r] : kept) {
        SeriesEnd end;
        // For rows "right" means the bottom edge: of bars at y 20 to 40 and 60 to 80 the second
        // wins, and its end is the middle of its width at y 80. A clustered bar is anchored at its
        // upper corner, a stacked segment at the middle of its outer edge.
        switch (word) {
            case BarWord::Row: end = {r.x + r.width / 2, right ? r.y + r.height : r.y, false}; break;
            case BarWord::Clustered: end = {right ? r.x + r.width : r.x, r.y, false}; break;
            case BarWord::Stacked: end = {right ? r.x + r.width : r.x, r.y + r.height / 2, false}; break;
        }
        ends[series] = end;
    }
}

void line_ends(const ChartContext& chart, const AxisScale& scale, const AxisScale* secondary, const Rect& plot,
               bool right, std::map<std::size_t, SeriesEnd>& ends) {
    const std::size_t categories = chart.model.category_count();
    for (const LineSeriesPoints& line : line_series_points(chart, scale, secondary, plot)) {
        if (line.points.empty()) continue;
        const LinePoint& p = right ? line.points.back() : line.points.front();
        // The line stops before the outer category: with 5 categories a last point in category 3
        // gives 3 + 1 < 5, so its label sits beside it. Adding 1 on the left avoids the unsigned
        // wrap that categories - 1 would have at zero.
        const bool beside = right ? p.category + 1 < categories : p.category != 0;
        ends[line.series] = {p.x, p.y, beside};
    }
}

}  // namespace

std::map<std::size_t, SeriesEnd> series_end_anchors(const ChartContext& chart, const AxisScale& scale,
                                                    const AxisScale* secondary, const Rect& plot, Side side) {
    const bool right = side == Side::Right;
    const std::string_view type = chart.model.chart_type;
    std::map<std::size_t, SeriesEnd> ends;
    if (type == "line") {
        line_ends(chart, scale, secondary, plot, right, ends);
    } else if (type == "stackedArea" || type == "stackedArea100") {
        area_ends(chart, layout_bar_rects(chart, scale, plot), right, ends);
    } else {
        // Bars come first, so a series present in both keeps its line end, including the beside
        // flag that bars leave false.
        bar_ends(chart, layout_bar_rects(chart, scale, plot), right, ends);
        line_ends(chart, scale, secondary, plot, right, ends);
    }
    return ends;
}

}  // namespace kg::chart
