#include "src-pptx-com-addin/engine/layout/totals_requests.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/layout/total_labels.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

namespace {

const ChartContext& context_of(const SpaceRequestInput& input) { return *input.metrics.context; }

// "max" that ignores a candidate that is not a number.
void keep_max(double& best, double candidate) {
    if (candidate > best) best = candidate;
}

double pixel(const SpaceRequestInput& input, double v) {
    return input.span.to_pixel(v);
}

double sum_at(const std::vector<double>& sums, std::size_t category) {
    return category < sums.size() ? sums[category] : 0.0;
}

bool any_total_label_enabled(const ChartContext& context) {
    for (std::size_t c = 0; c < context.model.category_count(); ++c)
        if (context.total_label_enabled(c)) return true;
    return false;
}

EntrySpan entry(const SpaceRequestInput& input, Side side, std::string_view name) {
    return padding_entry(input.state.bands[side], name);
}

// (start, end) needs of horizontal labels solved along the length between the
// outer sides of the two chart-padding parts; right claim first.
void claim_horizontal_needs(const SpaceRequestInput& input, ClaimsMap& claims, const std::vector<PaddingNeed>& left,
                            const std::vector<PaddingNeed>& right, std::string_view right_id,
                            std::string_view left_id) {
    if (left.empty() && right.empty()) return;
    const double c = context_of(input).model.canvas_width;
    const double ls = entry(input, Side::Left, "leftChartPadding").start;
    const double rs = entry(input, Side::Right, "rightChartPadding").start;
    const SidePaddingPair p = solve_side_paddings(c - ls - rs, left, right);
    push_space_claim(claims, Side::Right, p.end, right_id);
    push_space_claim(claims, Side::Left, p.start, left_id);
}

}  // namespace

double vertical_total_label_height(const ChartContext& context) {
    const std::optional<double> size = context.model.totals.font_size;
    return size ? std::floor(*size * 1.333 * 1.1 + 0.5) : 15.0;
}

void stacked_totals_top_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = context_of(input);
    const auto [ts, tz] = entry(input, Side::Top, "topChartPadding");
    const double h = vertical_total_label_height(context);
    double g = -999;
    for (std::size_t c = 0; c < context.model.category_count(); ++c) {
        const double p = sum_at(input.totals.positive, c);
        const double n = sum_at(input.totals.negative, c);
        if (!(p > 0 && p + n >= 0)) continue;
        keep_max(g, ts - (pixel(input, p) - 3.5 - h - 1));
    }
    push_space_claim(claims, Side::Top, std::floor(tz + g + 0.5), "stacked-bar-totals-top-padding");
}

void stacked_totals_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = context_of(input);
    const double h = vertical_total_label_height(context);
    const double s = input.state.value_axis_start_px;
    double m = 0;
    for (std::size_t c = 0; c < context.model.category_count(); ++c) {
        const double p = sum_at(input.totals.positive, c);
        const double n = sum_at(input.totals.negative, c);
        if (!(n < 0 && p + n < 0)) continue;
        const double yb = pixel(input, n) + 3.5 + h + 1;
        if (yb > s) keep_max(m, yb - s);
    }
    push_space_claim(claims, Side::Bottom, m, "stacked-bar-totals-bottom-padding");
}

void hundred_percent_totals_top_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = context_of(input);
    for (std::size_t c = 0; c < context.model.category_count(); ++c) {
        if (!context.total_label_enabled(c)) continue;
        // Points, not pixels: the label row above a 100 % chart is fixed.
        const std::optional<double> size = context.model.totals.font_size;
        push_space_claim(claims, Side::Top, size ? *size + 6 : 6.0, "stacked-bar-100-percent-totals-top-padding");
        return;
    }
}

void clustered_totals_top_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = context_of(input);
    const ChartModel& model = context.model;
    if (model.category_count() == 0) return;
    const auto [ts, tz] = entry(input, Side::Top, "topChartPadding");
    const double h = vertical_total_label_height(context);
    double g = -999;
    for (std::size_t c = 0; c < model.category_count(); ++c)
        for (std::size_t s = 0; s < model.series_count(); ++s) {
            const double v = model.value_at(s, c);
            if (v > 0) keep_max(g, ts - (pixel(input, v) - 3.5 - h - 1));
        }
    push_space_claim(claims, Side::Top, std::floor(tz + g + 0.5), "clustered-bar-totals-top-padding");
}

void clustered_totals_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = context_of(input);
    const ChartModel& model = context.model;
    if (model.category_count() == 0) return;
    const double h = vertical_total_label_height(context);
    const double bottom = input.state.value_axis_start_px;
    double m = 0;
    for (std::size_t c = 0; c < model.category_count(); ++c)
        for (std::size_t s = 0; s < model.series_count(); ++s) {
            const double v = model.value_at(s, c);
            if (!(v < 0)) continue;
            const double yb = pixel(input, v) + 3.5 + h + 1;
            if (yb > bottom) keep_max(m, yb - bottom);
        }
    push_space_claim(claims, Side::Bottom, m, "clustered-bar-totals-bottom-padding");
}

void horizontal_stacked_totals_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = context_of(input);
    const ChartModel& model = context.model;
    if (!any_total_label_enabled(context)) return;
    // Each label asks for room past its bar's end, the end a share of the
    // plot length along: the sides are solved over the length the plot and
    // the two paddings share, as the clustered row does, so that the room
    // is the one the label needs beside the plot the room itself leaves
    // (the room the current plot lacks, added to the current size, moves
    // the end it was measured from and creeps towards it pass by pass).
    std::vector<PaddingNeed> left;
    std::vector<PaddingNeed> right;
    for (std::size_t c = 0; c < model.category_count(); ++c) {
        if (model.stacking_mode == StackingMode::HundredPercent) {
            double t = 0;
            for (std::size_t s = 0; s < model.series_count(); ++s) t += std::fabs(model.value_at(s, c));
            right.push_back({totals_label_width(input.metrics, t) + 3.5, 1 - input.span.span_fraction(100)});
            continue;
        }
        const double p = sum_at(input.totals.positive, c);
        const double n = sum_at(input.totals.negative, c);
        if (p == 0 && n == 0) continue;
        const double w = totals_label_width(input.metrics, p + n) + 3.5;
        if (p + n >= 0) right.push_back({w, 1 - input.span.span_fraction(p)});
        else left.push_back({w, input.span.span_fraction(n)});
    }
    claim_horizontal_needs(input, claims, left, right, "h-stacked-total-right", "h-stacked-total-left");
}

void horizontal_clustered_totals_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = context_of(input);
    const ChartModel& model = context.model;
    if (!any_total_label_enabled(context)) return;
    std::vector<PaddingNeed> left;
    std::vector<PaddingNeed> right;
    for (std::size_t c = 0; c < model.category_count(); ++c)
        for (std::size_t s = 0; s < model.series_count(); ++s) {
            const double v = model.value_at(s, c);
            if (v == 0) continue;
            const double f = input.span.span_fraction(v);
            const double w = totals_label_width(input.metrics, v) + 3.5;
            if (v > 0) right.push_back({w, 1 - f});
            else left.push_back({w, f});
        }
    claim_horizontal_needs(input, claims, left, right, "h-clustered-total-right", "h-clustered-total-left");
}

namespace {

// Rows 7 and 8: the largest reach of the labels past the part's start, over
// the columns whose change is on the row's side; capped at a third of the
// canvas height.
void waterfall_vertical_row(const SpaceRequestInput& input, ClaimsMap& claims, bool top) {
    const ChartContext& context = context_of(input);
    const auto [start, size] = top ? entry(input, Side::Top, "topChartPadding")
                                   : entry(input, Side::Bottom, "bottomChartPadding");
    const std::vector<WaterfallColumn> columns = compute_waterfall_columns(context.model);
    const double height = context.model.canvas_height;
    double g = 0;
    bool any = false;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (top ? !(columns[k].delta >= 0) : !(columns[k].delta < 0)) continue;
        const auto bounds = waterfall_total_label_bounds(input, columns[k], k);
        if (!bounds) continue;
        const double candidate = top ? start - bounds->first : bounds->second - (height - start);
        if (!any) {
            g = candidate;
            any = true;
        } else {
            keep_max(g, candidate);
        }
    }
    double amount = any ? std::floor(size + g + 0.5) : size;
    amount = std::min(amount, height / 3);
    if (!(amount >= 0)) amount = 0;
    push_space_claim(claims, top ? Side::Top : Side::Bottom, amount,
                     top ? "waterfall-totals-top-padding" : "waterfall-totals-bottom-padding");
}

}  // namespace

void waterfall_totals_top_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    waterfall_vertical_row(input, claims, true);
}

void waterfall_totals_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    waterfall_vertical_row(input, claims, false);
}

void horizontal_waterfall_totals_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = context_of(input);
    if (!any_total_label_enabled(context)) return;
    const std::vector<WaterfallColumn> columns = compute_waterfall_columns(context.model);
    std::vector<PaddingNeed> left;
    std::vector<PaddingNeed> right;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (!context.total_label_enabled(k)) continue;
        const double f = input.span.span_fraction(waterfall_label_anchor(columns[k], k));
        const double shown = waterfall_label_value(columns[k], k);
        const double w = totals_label_width(input.metrics, shown) + 3.5;
        if (shown >= 0) right.push_back({w, 1 - f});
        else left.push_back({w, f});
    }
    claim_horizontal_needs(input, claims, left, right, "h-waterfall-total-right", "h-waterfall-total-left");
}

}  // namespace kg::chart
