/*
 * Builds an ascending run of pixels: a start end, the category middles with the gaps between them,
 * and a far end. vertical_line_positions asks the variants in turn; none from the Mekko or line
 * variant means that the next one is tried, while an empty list is a final answer. Those two work
 * out their columns or points from the plot range, whereas the bar variants rely on the bar starts
 * and width handed in. All take their ends from the edge bands where room is kept there, and
 * otherwise from the outermost column, point or padding.
 */
#include "src-pptx-com-addin/engine/level_lines/vertical_line_positions.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/category/category_positions.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {
namespace {

// How far the ends stand outside the first and last column when the bands
// keep no room for them, as a share of that column (or of the spacing).
constexpr double kEndOverhang = 0.15;

// The middle between the smallest start and the largest end of the named
// parts the band holds with a size above 0; none when it holds none.
std::optional<double> middle_of_parts(const EdgeBand& band, std::initializer_list<std::string_view> names) {
    // lo and hi are set together, so testing one is enough. Parts at 10..20 and 30..50 give 30:
    // the space between them counts as well.
    std::optional<double> lo, hi;
    for (std::string_view name : names) {
        const BandSpan* span = band_span(band, name);
        if (!span || !(span->size > 0)) continue;
        lo = lo ? std::min(*lo, span->start) : span->start;
        hi = hi ? std::max(*hi, span->end) : span->end;
    }
    if (!lo) return std::nullopt;
    return (*lo + *hi) / 2;
}

double part_size(const EdgeBand& band, std::string_view name) {
    const BandSpan* span = band_span(band, name);
    // A missing part counts as 0, so the result can go straight into a sum.
    return span && span->size > 0 ? span->size : 0;
}

double far_extent(const ChartContext& context) {
    return context.model.horizontal ? context.model.canvas_height : context.model.canvas_width;
}

// The far end of vertical bar and line charts without level room: the plot's
// end plus half the chart padding beyond it.
double padded_far_end(const ChartContext& context, const EdgeBand& end_band) {
    // A canvas 800 wide with an end band of 60 and a padding of 20 gives 750.
    return far_extent(context) - end_band.total + part_size(end_band, "rightChartPadding") / 2;
}

}  // namespace

std::size_t visible_series_slots(const ChartContext& context) {
    std::size_t visible = 0;
    for (std::size_t s = 0; s < context.model.series_count(); ++s)
        if (!context.model.series_visibility.hidden_by_override(s)) ++visible;
    // The minimum of 1 keeps the slot width in vertical_bar_line_positions from being divided by
    // zero when every series is hidden.
    return std::max<std::size_t>(visible, 1);
}

std::optional<VerticalLinePositions> mekko_line_positions(const ChartContext& context, double from, double to,
                                                          const EdgeBand& start_band, const EdgeBand& end_band) {
    const ChartModel& model = context.model;
    if (!model.is_mekko && !model.mekko_widths) return std::nullopt;
    VerticalLinePositions out;
    // Returns an empty list, not none: the chart is a Mekko, so the line and bar variants must not
    // be tried for it.
    if (!mekko_column_widths(model)) return out;
    std::vector<CategoryBand> bands = category_bands_px(model, from, to);
    if (bands.empty()) return out;
    // The ends and edges below read the first, last and next band by position, so the bands must
    // run in pixel order.
    std::stable_sort(bands.begin(), bands.end(), [](const CategoryBand& a, const CategoryBand& b) {
        return total_order_less(a.start, b.start);
    });
    const bool horizontal = model.horizontal;
    const CategoryBand& first = bands.front();
    const CategoryBand& last = bands.back();
    // n middles, n - 1 edges and two ends: 2n + 1, or 7 for three columns.
    out.reserve(bands.size() * 2 + 1);
    // Without room in the band, a first column at 100 that is 40 wide puts the start at 94.
    out.push_back(middle_of_parts(start_band, {horizontal ? "levelArrowTopEdge" : "levelArrowLeftEdge"})
                      .value_or(first.start - kEndOverhang * first.width));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        out.push_back(bands[i].start + bands[i].width / 2);
        // The edge is this column's far side, not the middle of a gap as in the bar variants.
        if (i + 1 < bands.size()) out.push_back(bands[i].start + bands[i].width);
    }
    const auto far = middle_of_parts(end_band, {horizontal ? "levelArrowBottomEdge" : "levelArrowRightEdge"});
    // Far-end parts are measured inward from the canvas edge, hence the subtraction; the fallback
    // is already a plain pixel.
    out.push_back(far ? far_extent(context) - *far : last.start + last.width + kEndOverhang * last.width);
    return out;
}

std::optional<VerticalLinePositions> line_chart_line_positions(const ChartContext& context, double from, double to,
                                                               const EdgeBand& start_band,
                                                               const EdgeBand& end_band) {
    const ChartModel& model = context.model;
    // Horizontal line and area charts get none here and so end up in the horizontal bar variant.
    if (!model.line_or_area || model.horizontal || model.category_count() == 0) return std::nullopt;
    const std::vector<double> fractions = category_positions(model);
    if (fractions.empty()) return std::nullopt;
    std::vector<double> points;
    points.reserve(fractions.size());
    // Fractions run along the plot: 0.25 between 50 and 450 is pixel 150.
    for (double f : fractions) points.push_back(from + f * (to - from));
    // Taken from the first two points and used for both ends. With a single category it is 0, so
    // the start falls back to the point itself.
    const double spacing = points.size() > 1 ? points[1] - points[0] : 0;

    VerticalLinePositions out;
    out.reserve(points.size() * 2 + 1);
    out.push_back(middle_of_parts(start_band, {"levelArrowLeftEdge", "levelLineLeftEdge"})
                      .value_or(points.front() - kEndOverhang * spacing));
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The middle goes in before its right-hand point, which keeps the list ascending.
        if (i > 0) out.push_back((points[i - 1] + points[i]) / 2);
        out.push_back(points[i]);
    }
    if (const auto far = middle_of_parts(end_band, {"levelArrowRightEdge", "levelLineRightEdge"})) {
        out.push_back(far_extent(context) - *far);
    } else {
        double end = padded_far_end(context, end_band);
        // Keeps the end beyond the last point even when the padding is small: points 100 apart
        // with the last at 400 put it at 415 or further.
        if (spacing > 0) end = std::max(end, points.back() + kEndOverhang * spacing);
        out.push_back(end);
    }
    return out;
}

VerticalLinePositions horizontal_bar_line_positions(const ChartContext& context, double, double,
                                                    const EdgeBand& start_band, const EdgeBand& end_band,
                                                    std::span<const double> bar_starts, double bar_width) {
    VerticalLinePositions out;
    if (bar_starts.empty()) return out;
    out.reserve(bar_starts.size() * 2 + 1);
    out.push_back(middle_of_parts(start_band, {"levelArrowTopEdge"})
                      .value_or(bar_starts.front() - kEndOverhang * bar_width));
    for (std::size_t i = 0; i < bar_starts.size(); ++i) {
        out.push_back(bar_starts[i] + bar_width / 2);
        // The middle of the empty space between two bars: starts 0 and 50 with width 30 give (0 +
        // 30 + 50) / 2 = 40.
        if (i + 1 < bar_starts.size()) out.push_back((bar_starts[i] + bar_width + bar_starts[i + 1]) / 2);
    }
    const auto far = middle_of_parts(end_band, {"levelArrowBottomEdge"});
    // This fallback measures from the last bar, whereas the vertical variant uses the chart
    // padding.
    out.push_back(far ? far_extent(context) - *far : bar_starts.back() + bar_width + kEndOverhang * bar_width);
    return out;
}

VerticalLinePositions vertical_bar_line_positions(const ChartContext& context, double, double,
                                                  const EdgeBand& start_band, const EdgeBand& end_band,
                                                  std::span<const double> bar_starts, double bar_width) {
    VerticalLinePositions out;
    if (bar_starts.empty()) return out;
    // In a clustered chart bar_width covers the whole group, so it is shared out among the visible
    // series; other stacking modes have one slot in the bar's middle.
    const std::size_t slots =
        context.model.stacking_mode == StackingMode::Clustered ? visible_series_slots(context) : 1;
    const double slot = bar_width / static_cast<double>(slots);
    // n groups of v slots, n - 1 gaps and two ends: three categories with two series give 10.
    out.reserve(bar_starts.size() * (slots + 1) + 1);
    out.push_back(middle_of_parts(start_band, {"levelArrowLeftEdge", "levelLineLeftEdge"})
                      .value_or(bar_starts.front() - kEndOverhang * bar_width));
    for (std::size_t i = 0; i < bar_starts.size(); ++i) {
        // A group at 100 that is 60 wide with two series has slots of 30 and middles at 115 and
        // 145.
        for (std::size_t k = 0; k < slots; ++k)
            out.push_back(bar_starts[i] + static_cast<double>(k) * slot + slot / 2);
        if (i + 1 < bar_starts.size()) out.push_back((bar_starts[i] + bar_width + bar_starts[i + 1]) / 2);
    }
    const auto far = middle_of_parts(end_band, {"levelArrowRightEdge", "levelLineRightEdge"});
    out.push_back(far ? far_extent(context) - *far : padded_far_end(context, end_band));
    return out;
}

VerticalLinePositions vertical_line_positions(const ChartContext& context, double from, double to,
                                              const EdgeBand& start_band, const EdgeBand& end_band,
                                              std::span<const double> bar_starts, double bar_width) {
    // Tests whether there is an answer, not whether it holds positions. Mekko has to come before
    // the orientation test, as it handles horizontal charts itself.
    if (auto mekko = mekko_line_positions(context, from, to, start_band, end_band)) return std::move(*mekko);
    if (auto line = line_chart_line_positions(context, from, to, start_band, end_band)) return std::move(*line);
    if (context.model.horizontal)
        return horizontal_bar_line_positions(context, from, to, start_band, end_band, bar_starts, bar_width);
    return vertical_bar_line_positions(context, from, to, start_band, end_band, bar_starts, bar_width);
}

}  // namespace kg::chart
