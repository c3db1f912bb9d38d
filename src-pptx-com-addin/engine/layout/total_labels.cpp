/*
 * Measures how far total labels reach past the ends of their bars, and solves the needs of labels
 * at both ends of a horizontal axis into whole-pixel paddings. Label widths come from the number
 * formatted and cut as it is drawn, while upright bars get a reserve that follows from the font
 * size alone. For waterfalls, a column's shown value picks the side of the bar, its anchor gives
 * the pixel, and the two make the label's top and bottom. The solver knows nothing of charts and
 * works on plain (fixed, proportional) needs. No state is kept between calls, but the text metrics
 * passed in must carry a chart context, which is dereferenced unchecked.
 */
#include "src-pptx-com-addin/engine/layout/total_labels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

namespace {

bool totals_visible(const ChartContext& context) { return context.model.totals.visible == true; }

// fontPx x 0.7 + 5 + 1 + 12, evaluated in that order.
double vertical_reserve(const ChartContext& context) {
    const std::optional<double> size = context.model.totals.font_size;
    // The formula's result at 10 pt: 10 x 1.333 x 0.7 = 9.331, plus 18.
    if (!size) return 27.331;
    return *size * 1.333 * 0.7 + 5 + 1 + 12;
}

}  // namespace

double totals_font_px(const ChartContext& context) {
    const std::optional<double> size = context.model.totals.font_size;
    return size ? *size * 1.333 : 13.33;
}

std::string totals_font_family(const ChartContext& context) {
    return context.model.totals.font_family.value_or("Arial");
}

double totals_label_width(const text::TextMetrics& metrics, double value) {
    const ChartContext& context = *metrics.context;
    // The total as drawn: cut to the widest a value label may be.
    return fit_text_to_width(metrics, format_number(value, context.model.totals.number_format),
                             value_label_max_width(context.model), totals_font_px(context), totals_font_family(context))
        .width;
}

double category_total_value(const TotalsMeasure& m, std::size_t category) {
    const ChartContext& context = *m.metrics.context;
    // The columns are rebuilt on every call, so a loop over the categories of a waterfall repeats
    // that work each time.
    if (context.model.stacking_mode == StackingMode::Waterfall) {
        const std::vector<WaterfallColumn> columns = compute_waterfall_columns(context.model);
        return category < columns.size() ? columns[category].end_total : 0.0;
    }
    const double positive = m.totals.positive_at(category);
    const double negative = m.totals.negative_at(category);
    return positive + negative;
}

// Unsigned on both sides, unlike value_label_extent. The side's own sum only decides whether a bar
// is there; the width is that of the category's whole total. With sums 30 and -10 both sides
// measure the text of 20.
double total_label_extent(const TotalsMeasure& m, std::size_t category, bool negative_side) {
    const ChartContext& context = *m.metrics.context;
    if (!totals_visible(context) || !context.total_label_enabled(category)) return 6;
    const std::vector<double>& sums = negative_side ? m.totals.negative : m.totals.positive;
    const double sum = category < sums.size() ? sums[category] : 0.0;
    // Written as a negation so that a NaN sum counts as no bar, like 0.
    if (negative_side ? !(sum < 0) : !(sum > 0)) return 12;
    return totals_label_width(m.metrics, category_total_value(m, category)) + 3.5 + 12;
}

double value_label_extent(const TotalsMeasure& m, std::size_t category, std::size_t series, bool negative_side) {
    const ChartContext& context = *m.metrics.context;
    double f = 0;
    if (!totals_visible(context) || !context.total_label_shown(category, series)) {
        f = 6;
    } else if (context.model.horizontal) {
        const double v = context.model.value_at(series, category);
        if (negative_side ? !(v < 0) : !(v > 0)) f = 12;
        else f = totals_label_width(m.metrics, v) + 3.5 + 12;
    } else {
        // Upright bars get the same reserve whatever the value's sign, as no text is measured
        // here.
        f = vertical_reserve(context);
    }
    return negative_side ? f : -f;
}

double total_label_reserve(const ChartContext& context, std::size_t category, bool negative_side) {
    const double f = context.total_label_enabled(category) ? vertical_reserve(context) : 6.0;
    return negative_side ? f : -f;
}

// Column 0 is anchored by its change even when flagged as a total. A later total column with
// extents 30 and -10 nets 20 and anchors at 30.
double waterfall_label_anchor(const WaterfallColumn& column, std::size_t category) {
    if (category != 0 && column.is_total)
        return column.positive_extent + column.negative_extent >= 0 ? column.positive_extent : column.negative_extent;
    return column.start_total + (column.delta >= 0 ? column.positive_extent : column.negative_extent);
}

// Goes by the same cases as waterfall_label_anchor, so the sign of the shown value matches the end
// the label is anchored to; change both together.
double waterfall_label_value(const WaterfallColumn& column, std::size_t category) {
    if (column.is_total && category != 0) return column.positive_extent + column.negative_extent;
    return column.delta;
}

std::optional<std::pair<double, double>> waterfall_totals_padding(const text::TextMetrics& metrics,
                                                                  const WaterfallColumn& column,
                                                                  std::size_t category, double anchor_y) {
    const ChartContext& context = *metrics.context;
    if (!context.total_label_enabled(category)) return std::nullopt;
    const double s = totals_font_px(context);
    const double ascent = text::ascent_ratio(totals_font_family(context));
    const double t = waterfall_label_value(column, category);
    const std::string label = format_number(t, context.model.totals.number_format);
    // Without a recorded height the box is 1.07 font heights: 13.33 px gives 14.
    const double h = recorded_label_height(context.text_boxes, label, s).value_or(std::round(1.07 * s));
    double y = 0;
    double k = 0;
    // Above the anchor the label's box starts an ascent over its baseline;
    // hanging below it, a fifth of one.
    if (t >= 0) {
        y = anchor_y - 5;
        k = ascent;
    } else {
        y = anchor_y + 5;
        k = ascent * 0.2;
    }
    // Half a pixel of margin above and below. With anchor_y 100, a 13.33 px font, an ascent of 0.9
    // and a height of 14, the baseline is 95, the top 82.503 and the bottom 97.503.
    const double top = y - s * k - 0.5;
    return std::pair{top, top + h + 1};
}

std::optional<std::pair<double, double>> waterfall_total_label_bounds(const SpaceRequestInput& input,
                                                                      const WaterfallColumn& column,
                                                                      std::size_t category) {
    const double y = input.span.to_pixel(waterfall_label_anchor(column, category));
    return waterfall_totals_padding(input.metrics, column, category, y);
}

namespace {

// The entry with the greatest f - q x P; the earlier on ties; (0, 0) for none.
PaddingNeed strongest(std::span<const PaddingNeed> needs, double plot) {
    PaddingNeed best{};
    // A flag rather than a starting value, because every need may be negative and the greatest of
    // them must still win.
    bool any = false;
    double best_value = 0;
    for (const PaddingNeed& n : needs) {
        const double value = n.fixed - n.proportional * plot;
        if (!any || value > best_value) {
            best = n;
            best_value = value;
            any = true;
        }
    }
    return best;
}

double half_up(double x) { return std::floor(x + 0.5); }

}  // namespace

SidePaddingPair solve_side_paddings(double length, std::span<const PaddingNeed> start_needs,
                                    std::span<const PaddingNeed> end_needs) {
    double start = 0;
    double end = 0;
    double plot = length;
    for (int round = 0; round < 8; ++round) {
        // The strongest need depends on the plot: (40, 0.5) beats (20, 0.1) at 20 px, 30 to 18,
        // but loses at 100 px, -10 to 10. So both ends are picked again for each new plot
        // estimate.
        const PaddingNeed a = strongest(start_needs, plot);
        const PaddingNeed b = strongest(end_needs, plot);
        const double share = 1 - a.proportional - b.proportional;
        // The proportions leave the plot no usable share to divide by; start from no padding and
        // let the correction rounds grow it.
        if (share <= 0.000001) {
            start = 0;
            end = 0;
        } else {
            // Plot plus both paddings must fill the length, which gives one linear equation.
            // Length 400 with needs (40, 0.05) and (60, 0.15): p = 300 / 0.8 = 375, paddings 21.25
            // and 3.75, rounded to 21 and 4.
            const double p = (length - a.fixed - b.fixed) / share;
            const double t1 = a.fixed - a.proportional * p;
            const double t2 = b.fixed - b.proportional * p;
            if (t1 >= 0 && t2 >= 0) {
                start = std::max(0.0, half_up(t1));
                end = std::max(0.0, half_up(t2));
            } else if (t1 < 0) {
                // A negative padding would lend its room to the other end, so this end is held at
                // 0 and the other solved alone. Length 400 with (60, 0.1): 20 / 0.9 = 22.2, so 22.
                start = 0;
                end = std::max(0.0, half_up((b.fixed - length * b.proportional) / (1 - b.proportional)));
            } else {
                end = 0;
                start = std::max(0.0, half_up((a.fixed - length * a.proportional) / (1 - a.proportional)));
            }
        }
        const double next = length - start - end;
        const bool stable = std::fabs(next - plot) < 0.01;
        plot = next;
        if (stable) break;
    }
    // Rounding, or picks that still swing after the last estimate, can leave an end short.
    // Paddings only grow here, so a correction at one end never takes back room given to the
    // other.
    for (int round = 0; round < 40; ++round) {
        const double p = length - start - end;
        const PaddingNeed a = strongest(start_needs, p);
        const PaddingNeed b = strongest(end_needs, p);
        const double need1 = std::max(0.0, a.fixed - a.proportional * p);
        const double need2 = std::max(0.0, b.fixed - b.proportional * p);
        // Half a pixel short is accepted, since rounding to the nearest pixel may lose that much;
        // a stricter test would push 21 for a need of 21.25 up to 22.
        if (start + 0.5 >= need1 && end + 0.5 >= need2) break;
        start = std::max(start, std::ceil(need1));
        end = std::max(end, std::ceil(need2));
        if (start + end >= length) return {0, 0};
    }
    // Estimates that overshoot (needs no plot length can meet give paddings
    // past the whole length) fill it as corrections would: no room is won.
    if (start + end >= length) return {0, 0};
    return {start, end};
}

}  // namespace kg::chart
