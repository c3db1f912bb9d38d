/*
 * Turns a chart's values into pixel rectangles for its bars, segments and waterfall totals, keyed
 * by category and series. layout_bar_rects sets up the value axis and the start and length of the
 * category axis once, then the stacking mode picks one of three fillers for the map. Each filler
 * takes strips along the category axis from the band functions, works out the two values a bar
 * spans, and hands their pixels to BarAxisFrame, which swaps the axes for horizontal charts.
 */
#include "src-pptx-com-addin/engine/category/bar_rects.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"

namespace kg::chart {
namespace {

// Maps values to pixels along the value axis and strips to rectangles.
struct BarAxisFrame {
    ValueScale axis;  // the value axis over the plot
    Rect plot;
    bool horizontal = false;

    double pixel(double v) const { return axis.to_pixel(v); }

    // The rectangle of a strip (start, width) between the value pixels p1
    // (the base) and p2. `min_length` lengthens short rectangles from lo.
    Rect rect(const CategoryBand& strip, double p1, double p2, double min_length = 0) const {
        // The two ends may come in either order; lo is the left or top edge. Ends 200 and 199.6
        // with a minimum length of 1 give a rectangle from 199.6 to 200.6.
        double lo = p2 < p1 ? p2 : p1;
        // With a NaN end the rectangle stays at p1. Its length is NaN too, and the minimum does
        // not replace it, because NaN <= min_length is false.
        if (std::isnan(p1) || std::isnan(p2)) lo = p1;
        double length = std::fabs(p2 - p1);
        if (min_length > 0 && length <= min_length) length = min_length;
        if (horizontal) return {lo, strip.start, length, strip.width};
        return {strip.start, lo, strip.width, length};
    }
};

// Two running levels of one stack; positive values grow the positive level,
// negative ones the negative level.
struct StackLevels {
    double positive = 0;
    double negative = 0;

    // The (base, end) values of a segment of value v, moving its level.
    std::pair<double, double> push(double v) {
        // NaN fails this test and goes to the negative level, which then stays NaN for the rest of
        // the stack.
        if (v >= 0) {
            const double base = positive;
            positive += v;
            return {base, positive};
        }
        // A negative segment returns its far level as base and its starting level as end, so the
        // pair ascends for either sign: 5, -3, 2 from zero give (0, 5), (-3, 0), (5, 7).
        const double end = negative;
        negative += v;
        return {negative, end};
    }
};

// The value clustered bars grow from: 0, or the end of the axis nearer to
// it when a custom bound leaves 0 off the axis (a minimum above 0, a maximum
// below 0), so that the bars start at the axis and stay inside the plot.
double clustered_base_value(const AxisScale& scale) {
    // An empty, reversed or NaN range has no usable end to start from, so the base stays 0.
    if (!(scale.min < scale.max)) return 0;
    if (scale.min > 0) return scale.min;
    if (scale.max < 0) return scale.max;
    return 0;
}

// Splits each band evenly among the bar series: m is the place within the band, members[m] the
// series in the key. A 70 px band at 15 with two series gives strips at 15 and 50, each 35 px
// wide.
void layout_clustered(const ChartContext& context, const BarAxisFrame& frame, double a, double length,
                      BarRectMap& rects) {
    const ChartModel& model = context.model;
    const std::vector<std::size_t> members = bar_series_order(context);
    const std::size_t n = model.category_count();
    const double base = frame.pixel(clustered_base_value(frame.axis));
    for (std::size_t i = 0; i < n; ++i) {
        const CategoryBand band = bar_category_band(a, length, n, model.bar_padding, i);
        const double width = band.width / static_cast<double>(std::max<std::size_t>(members.size(), 1));
        for (std::size_t m = 0; m < members.size(); ++m) {
            double v = model.value_at(members[m], i);
            // A missing value still gets an entry in the map, reaching to the pixel of 0.
            if (std::isnan(v)) v = 0;
            const CategoryBand strip{band.start + static_cast<double>(m) * width, width};
            rects[{i, members[m]}] = frame.rect(strip, base, frame.pixel(v));
        }
    }
}

void layout_waterfall(const ChartModel& model, const BarAxisFrame& frame, double a, double length,
                      BarRectMap& rects) {
    constexpr double kMinLength = 1;
    const std::vector<WaterfallColumn> columns = compute_waterfall_columns(model);
    const std::size_t n = model.category_count();
    for (std::size_t i = 0; i < columns.size() && i < n; ++i) {
        const WaterfallColumn& column = columns[i];
        const CategoryBand strip = bar_category_band(a, length, n, model.bar_padding, i);
        auto stack = [&](const std::vector<WaterfallSegment>& segments, double start, bool skip_zero) {
            // Both levels start from the same total, so rises and falls are measured from it: a
            // start of 10 with segments 4 and -3 gives 10 to 14 and 7 to 10.
            StackLevels levels{start, start};
            for (const WaterfallSegment& segment : segments) {
                // Zero carries are left out because the minimum length would show them as 1 px
                // bars. Zero segments of ordinary columns are kept and do get that 1 px.
                if (skip_zero && segment.value == 0) continue;
                const auto [base, end] = levels.push(segment.value);
                rects[{i, segment.series}] = frame.rect(strip, frame.pixel(base), frame.pixel(end), kMinLength);
            }
        };
        if (!column.is_total) {
            stack(column.segments, column.start_total, false);
            continue;
        }
        bool any_carry = false;
        for (const WaterfallSegment& carry : column.carries) any_carry |= carry.value != 0;
        // Without a non-zero carry every segment would be skipped and the column would have no
        // rectangle, so it falls through to the single total bar.
        if (column.show_segments && any_carry) {
            stack(column.carries, 0, true);
            continue;
        }
        rects[{i, TOTAL_BAR_SERIES}] =
            frame.rect(strip, frame.pixel(0), frame.pixel(column.end_total), kMinLength);
    }
}

void layout_stacked(const ChartModel& model, const BarAxisFrame& frame, double a, double length,
                    BarRectMap& rects) {
    const std::size_t n = model.category_count();
    const std::size_t series_count = model.series_count();
    const std::vector<CategoryBand> strips =
        model.is_area ? area_category_bands(model, a, a + length) : category_bands_px(model, a, a + length);
    const bool hundred = model.stacking_mode == StackingMode::HundredPercent;
    for (std::size_t i = 0; i < n && i < strips.size(); ++i) {
        double total = 0;
        for (std::size_t s = 0; s < series_count; ++s) total += std::fabs(model.value_at(s, i));
        StackLevels levels;
        for (std::size_t k = 0; k < series_count; ++k) {
            // Reversing changes only the stacking order; the key is still the series' own index.
            const std::size_t s = model.reverse_stack_order ? series_count - 1 - k : k;
            double v = model.value_at(s, i);
            if (hundred) {
                // Written as a negation so that a NaN total takes this branch as well as 0. The
                // division below is avoided and each series gets a rectangle of no length.
                if (!(total > 0)) {
                    rects[{i, s}] = frame.rect(strips[i], frame.pixel(levels.positive), frame.pixel(levels.positive));
                    continue;
                }
                // Shares are taken from magnitudes, so negative values stack upwards too: 3 and -1
                // total 4 and span 0 to 75 and 75 to 100.
                v = std::fabs(v) / total * 100;
            }
            const auto [base, end] = levels.push(v);
            // Must class NaN as push does. Either way p1 is then the level the segment starts
            // from, which is where rect places a NaN length.
            const bool negative = !(v >= 0);
            rects[{i, s}] = negative ? frame.rect(strips[i], frame.pixel(end), frame.pixel(base))
                                     : frame.rect(strips[i], frame.pixel(base), frame.pixel(end));
        }
    }
}

}  // namespace

BarRectMap layout_bar_rects(const ChartContext& context, const AxisScale& scale, const Rect& plot) {
    const ChartModel& model = context.model;
    const BarAxisFrame frame{ValueScale::on_plot(scale, plot, model.horizontal), plot, model.horizontal};
    const double a = model.horizontal ? plot.y : plot.x;
    const double length = model.horizontal ? plot.height : plot.width;
    BarRectMap rects;
    switch (model.stacking_mode) {
        case StackingMode::Clustered: layout_clustered(context, frame, a, length, rects); break;
        case StackingMode::Waterfall: layout_waterfall(model, frame, a, length, rects); break;
        default: layout_stacked(model, frame, a, length, rects); break;
    }
    return rects;
}

}  // namespace kg::chart
