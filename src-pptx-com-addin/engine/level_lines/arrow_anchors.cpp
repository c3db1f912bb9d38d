/*
 * Reads arrow annotations against the chart data alone, before any layout exists. Raw numbers
 * first pass one of two index conversions, a strict one that rejects bad input and a lenient one
 * that maps it to 0. The strict one filters arrow entries, series pairs and usable anchors; the
 * lenient one serves level_arrow_anchor_level, which then picks a level line, a category total, a
 * line series' value or a stack segment. Share charts are recognised by one shared test, so totals
 * and segments agree on the 0 to 100 scale.
 */
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"

#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_entries.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// 100 % charts other than Mekko and bar-Mekko show shares of the column.
bool shows_shares(const ChartModel& model) {
    return model.stacking_mode == StackingMode::HundredPercent && !model.is_mekko && !model.mekko_widths;
}

// Magnitudes are added, so values 20 and -30 sum to 50 and do not partly cancel; the shares of a
// column therefore add up to 100.
double absolute_column_sum(const ChartModel& model, std::uint64_t column) {
    double total = 0;
    for (std::size_t s = 0; s < model.series_count(); ++s) total += std::fabs(model.value_at(s, column));
    return total;
}

}  // namespace

std::optional<std::uint64_t> lenient_anchor_index(std::optional<double> number) {
    if (!number) return std::nullopt;
    // fmax returns the other operand when one is NaN, which is how NaN turns into 0 before the
    // cast.
    return saturating_cast<std::uint64_t>(std::fmax(*number, 0.0));
}

std::optional<std::uint64_t> non_negative_anchor_index(std::optional<double> number) {
    // The negated comparison rejects NaN as well as negatives. -0.5 is rejected here, while
    // lenient_anchor_index reads it as 0.
    if (!number || !(*number >= 0)) return std::nullopt;
    return saturating_cast<std::uint64_t>(*number);
}

double percent_share_before(const ChartContext& context, std::uint64_t column, std::uint64_t series) {
    const ChartModel& model = context.model;
    const double total = absolute_column_sum(model, column);
    // Guards the division below against an all-zero column, and against a NaN total.
    if (!(total > 0)) return 0;
    double before = 0;
    // For values 20, -30 and 50 the total is 100, and the shares before series 2 are 20 + 30 = 50.
    // A series index past the last one adds up the whole column.
    for (std::size_t s = 0; s < series && s < model.series_count(); ++s)
        before += std::fabs(model.value_at(s, column)) / total * 100;
    return before;
}

std::optional<double> share_stack_top(const ChartContext& context, std::uint64_t column) {
    if (!shows_shares(context.model)) return std::nullopt;
    return absolute_column_sum(context.model, column) > 0 ? 100 : 0;
}

double anchor_category_total(const ChartContext& context, std::uint64_t column) {
    if (const std::optional<double> top = share_stack_top(context, column)) return *top;
    const ChartModel& model = context.model;
    double positive = 0, negative = 0;
    for (std::size_t s = 0; s < model.series_count(); ++s) {
        const double v = model.value_at(s, column);
        if (v >= 0) positive += v;
        else negative += v;
    }
    // Values 30 and -10 stand at 30, not at their net 20; -10 and -5 stand at -15.
    return positive == 0 ? negative : positive;
}

std::optional<ArrowEntry> arrow_column_range(const ArrowAnnotation& entry, std::uint64_t category_count) {
    const auto start = non_negative_anchor_index(entry.start);
    const auto end = non_negative_anchor_index(entry.end);
    if (!start || !end || *start >= category_count || *end >= category_count) return std::nullopt;
    return ArrowEntry{entry.key, *start, *end, &entry};
}

// The returned entries point into the vector passed in, so it must outlive them and must not be
// resized while they are used.
std::vector<ArrowEntry> annotation_entries(const std::vector<ArrowAnnotation>& entries, std::uint64_t category_count) {
    std::vector<ArrowEntry> out;
    for (const ArrowAnnotation& entry : entries)
        if (std::optional<ArrowEntry> range = arrow_column_range(entry, category_count)) out.push_back(*range);
    return out;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> series_pair(const ChartContext& context,
                                                                   const ArrowAnnotation& entry) {
    if (context.model.stacking_mode != StackingMode::Clustered) return std::nullopt;
    const std::uint64_t count = context.model.series_count();
    const auto start = non_negative_anchor_index(entry.start_series);
    const auto end = non_negative_anchor_index(entry.end_series);
    // One bad end discards the pair as a whole, so an arrow never joins a series value to a column
    // total.
    if (!start || !end || *start >= count || *end >= count) return std::nullopt;
    return std::pair{*start, *end};
}

SegmentValue series_segment_value(const ChartContext& context, std::uint64_t column, std::uint64_t series) {
    const ChartModel& model = context.model;
    // The size test comes before the direct indexing below, and lets a row that ends early report
    // "not found" instead of a value of 0.
    if (series >= model.series_count() || column >= model.series_values[series].size()) return {};
    const double a = model.series_values[series][column];
    if (model.stacking_mode == StackingMode::Clustered) return {true, a, a};
    if (shows_shares(model)) {
        const double total = absolute_column_sum(model, column);
        // A column without any magnitude still counts as found, with its segment flat on the axis
        // start.
        if (!(total > 0)) return {true, 0, 0};
        const double share = std::fabs(a) / total * 100;
        return {true, share, share + percent_share_before(context, column, series)};
    }
    double top = a;
    for (std::size_t s = 0; s < series; ++s) {
        const double v = model.value_at(s, column);
        // Positive and negative values stack away from zero separately. With values 5, -3 and 4,
        // series 2 tops out at 4 + 5 = 9, while series 1 ends at -3.
        if ((v >= 0) == (a >= 0)) top += v;
    }
    return {true, a, top};
}

LevelArrowAnchor level_arrow_anchor_level(const ChartContext& context, const AnnotationAnchor& anchor, double domain_start,
                                          double domain_end) {
    const ChartModel& model = context.model;
    if (anchor.on_level_line) {
        if (!anchor.line_id) return {};
        const LevelLineOptions* line = model.annotations.level_line(*anchor.line_id);
        if (!line || !line->visible) return {};
        // Value and level can differ in this branch: the label keeps the line's true value while
        // the arrow ends at the clamped one.
        return {true, line->value, clamped_level_line_value(*line, domain_start, domain_end)};
    }
    const auto column = lenient_anchor_index(anchor.column_index);
    if (!column) return {};
    const auto series = lenient_anchor_index(anchor.series_index);
    // A missing series index selects the category total; a negative or NaN one becomes series 0
    // and selects a cell.
    if (!series) {
        const double total = anchor_category_total(context, *column);
        return {true, total, total};
    }
    // A line series is read from its own values and is not stacked. A gap in them means no anchor,
    // with no fallback to the bar cell.
    if (model.line_series && *series < model.line_series->is_line.size() && model.line_series->is_line[*series] &&
        *series < model.line_series->line_values.size()) {
        const auto& values = model.line_series->line_values[*series];
        if (*column >= values.size() || !values[*column]) return {};
        return {true, *values[*column], *values[*column]};
    }
    const SegmentValue cell = series_segment_value(context, *column, *series);
    if (!cell.found) return {};
    return {true, cell.top, cell.top};
}

bool level_arrow_anchor_usable(const ChartContext& context, const AnnotationAnchor& anchor) {
    // Accepted without looking the line up; a missing id or a hidden line is found out later, when
    // level_arrow_anchor_level returns nothing.
    if (anchor.on_level_line) return true;
    const auto column = non_negative_anchor_index(anchor.column_index);
    return column && *column < context.model.category_count();
}

}  // namespace kg::chart
