#include "src-pptx-com-addin/engine/layout/totals_requests.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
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

// The same over a list that starts empty: its first number, then the max.
void keep_max(std::optional<double>& best, double candidate) {
    if (!best) {
        if (!std::isnan(candidate)) best = candidate;
    } else {
        keep_max(*best, candidate);
    }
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

// The span a part of a band takes, as fitted into the canvas; 0 without it.
double part_span(const EdgeBand& band, const std::string& name) {
    const auto it = band.entries.find(name);
    return it == band.entries.end() ? 0.0 : it->second.end - it->second.start;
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

// The labels over and under the bars of an upright chart, by the values
// their bars end on: those standing over their end, those hanging under it.
struct VerticalTotalLabels {
    std::vector<double> over;
    std::vector<double> under;
};

// The rooms over and under the plot those labels need; none over it when no
// label stands there.
struct VerticalTotalsRoom {
    std::optional<double> top;
    double bottom = 0;
};

// The largest claim a side's band was built from in the state, but `id`'s.
double other_claims(const PlotEdgeState& state, Side side, std::string_view id) {
    double most = 0;
    const auto it = state.applied_claims.find(side);
    if (it == state.applied_claims.end()) return most;
    for (const SpaceClaim& claim : it->second)
        if (claim.id != id) most = std::max(most, claim.amount);
    return most;
}

// What the labels over and under an upright plot need past its ends, each
// (f, q): f - q x P over a plot P high. A label over its bar's end, which
// stands the share s of the plot's height above its foot, reaches past the
// plot's top by its height over the end less (1 - s) x P; one under its end
// past the foot by its depth under the end less s x P.
struct VerticalNeeds {
    std::vector<PaddingNeed> over;
    std::vector<PaddingNeed> under;
    double cap = std::numeric_limits<double>::infinity();  // the most room either side takes
    // Room over and under the plot claimed whatever the labels need.
    double top_floor = 0;
    double bottom_floor = 0;
};

// Measured over this pass's plot (as the totals rows have it), the room a
// label claims is short of what the plot that room leaves needs: each pass's
// room takes from the plot the next one measures, and the rooms crept
// towards their fixed point by ever smaller amounts (by whole pixels where
// rounded), over and under the plot in turn, one side's room moving the
// other's, pass after pass to the limit. Both rooms are solved at once over
// the length from the top part's start to the bottom part's outer edge
// instead, which neither room changes: the plot P that, with the room its
// labels need over and under it (each at least the side's other claims,
// which take the part whatever these ask), fills it. None over the starting
// state, which holds no plot yet, over a plot the bands leave at its least
// height, which no room moves, and where no plot leaves the labels room:
// the passes' own measure stays there.
std::optional<std::pair<double, double>> solved_vertical_rooms(const SpaceRequestInput& input,
                                                               const VerticalNeeds& needs, std::string_view top_id,
                                                               std::string_view bottom_id) {
    const PlotEdgeState& state = input.state;
    const double s = state.value_axis_start_px;
    if (!state.edges_known || !(s - state.value_axis_end_px > kMinimumPlotRoom + 0.01)) return std::nullopt;
    const auto most = [](const std::vector<PaddingNeed>& list, double plot) {
        double best = -std::numeric_limits<double>::infinity();
        for (const PaddingNeed& n : list) keep_max(best, n.fixed - n.proportional * plot);
        return best;
    };
    const double other_top = std::max(other_claims(state, Side::Top, top_id), needs.top_floor);
    const double other_bottom = std::max(other_claims(state, Side::Bottom, bottom_id), needs.bottom_floor);
    const auto room = [&](const std::vector<PaddingNeed>& list, double plot, double other) {
        return std::max({std::min(most(list, plot), needs.cap), other, 0.0});
    };
    const double bottom_span = part_span(state.bands.bottom, "bottomChartPadding");
    // The part under the plot also takes the reach of the lowest value label
    // past the canvas foot, on top of its claims.
    double claimed_bottom = 0;
    if (const auto it = state.applied_claims.find(Side::Bottom); it != state.applied_claims.end())
        claimed_bottom = largest_claim(it->second);
    const double bottom_extra = std::max(bottom_span - claimed_bottom, 0.0);
    const double length = s + bottom_span - entry(input, Side::Top, "topChartPadding").start;
    // How much of the length a plot this high leaves over (below 0: short).
    const auto spare = [&](double plot) {
        return length - plot - room(needs.over, plot, other_top) - room(needs.under, plot, other_bottom) -
               bottom_extra;
    };
    if (!(length > 0) || !(spare(0) >= 0)) return std::nullopt;
    double low = 0;
    double high = length;
    if (spare(high) >= 0) {
        low = high;
    } else {
        for (int i = 0; i < 60; ++i) {
            const double mid = (low + high) / 2;
            (spare(mid) >= 0 ? low : high) = mid;
        }
    }
    return std::pair{most(needs.over, low), most(needs.under, low)};
}

// Rows 0, 1, 3 and 4: each label 15 px high (or its font's), 4.5 px off its
// bar's end.
VerticalTotalsRoom vertical_totals_room(const SpaceRequestInput& input, const VerticalTotalLabels& labels,
                                        std::string_view top_id, std::string_view bottom_id) {
    const ChartContext& context = context_of(input);
    const double h = vertical_total_label_height(context);
    const double s = input.state.value_axis_start_px;
    const auto [ts, tz] = entry(input, Side::Top, "topChartPadding");
    VerticalTotalsRoom measured;
    for (double v : labels.over) keep_max(measured.top, tz + ts - (pixel(input, v) - 3.5 - h - 1));
    for (double v : labels.under) keep_max(measured.bottom, pixel(input, v) + 3.5 + h + 1 - s);

    const double reach = 3.5 + h + 1;
    VerticalNeeds needs;
    for (double v : labels.over) needs.over.push_back({reach, 1 - input.span.span_fraction(v)});
    for (double v : labels.under) needs.under.push_back({reach, input.span.span_fraction(v)});
    const auto solved = solved_vertical_rooms(input, needs, top_id, bottom_id);
    if (!solved) return measured;
    VerticalTotalsRoom room;
    if (!labels.over.empty()) room.top = solved->first;
    room.bottom = std::max(solved->second, 0.0);
    return room;
}

VerticalTotalLabels stacked_total_labels(const SpaceRequestInput& input) {
    VerticalTotalLabels labels;
    for (std::size_t c = 0; c < context_of(input).model.category_count(); ++c) {
        const double p = sum_at(input.totals.positive, c);
        const double n = sum_at(input.totals.negative, c);
        if (p > 0 && p + n >= 0) labels.over.push_back(p);
        if (n < 0 && p + n < 0) labels.under.push_back(n);
    }
    return labels;
}

VerticalTotalLabels clustered_total_labels(const SpaceRequestInput& input) {
    const ChartModel& model = context_of(input).model;
    VerticalTotalLabels labels;
    for (std::size_t c = 0; c < model.category_count(); ++c)
        for (std::size_t s = 0; s < model.series_count(); ++s) {
            const double v = model.value_at(s, c);
            if (v > 0) labels.over.push_back(v);
            if (v < 0) labels.under.push_back(v);
        }
    return labels;
}

constexpr std::string_view kStackedTop = "stacked-bar-totals-top-padding";
constexpr std::string_view kStackedBottom = "stacked-bar-totals-bottom-padding";
constexpr std::string_view kClusteredTop = "clustered-bar-totals-top-padding";
constexpr std::string_view kClusteredBottom = "clustered-bar-totals-bottom-padding";

}  // namespace

double vertical_total_label_height(const ChartContext& context) {
    const std::optional<double> size = context.model.totals.font_size;
    return size ? std::floor(*size * 1.333 * 1.1 + 0.5) : 15.0;
}

void stacked_totals_top_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const double tz = entry(input, Side::Top, "topChartPadding").size;
    const VerticalTotalsRoom room = vertical_totals_room(input, stacked_total_labels(input), kStackedTop, kStackedBottom);
    push_space_claim(claims, Side::Top, std::floor(room.top.value_or(tz - 999) + 0.5), kStackedTop);
}

void stacked_totals_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const VerticalTotalsRoom room = vertical_totals_room(input, stacked_total_labels(input), kStackedTop, kStackedBottom);
    push_space_claim(claims, Side::Bottom, room.bottom, kStackedBottom);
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
    if (context_of(input).model.category_count() == 0) return;
    const double tz = entry(input, Side::Top, "topChartPadding").size;
    const VerticalTotalsRoom room =
        vertical_totals_room(input, clustered_total_labels(input), kClusteredTop, kClusteredBottom);
    push_space_claim(claims, Side::Top, std::floor(room.top.value_or(tz - 999) + 0.5), kClusteredTop);
}

void clustered_totals_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    if (context_of(input).model.category_count() == 0) return;
    const VerticalTotalsRoom room =
        vertical_totals_room(input, clustered_total_labels(input), kClusteredTop, kClusteredBottom);
    push_space_claim(claims, Side::Bottom, room.bottom, kClusteredBottom);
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
// the columns whose change is on the row's side, or the part's size as read
// when none is; capped at a third of the canvas height. Solved with the
// labels on the other side (solved_vertical_rooms), each label's height
// over (or depth under) its anchor as the row measures it.
void waterfall_vertical_row(const SpaceRequestInput& input, ClaimsMap& claims, bool top) {
    const ChartContext& context = context_of(input);
    const EntrySpan top_part = entry(input, Side::Top, "topChartPadding");
    const EntrySpan bottom_part = entry(input, Side::Bottom, "bottomChartPadding");
    const auto [start, size] = top ? top_part : bottom_part;
    const std::vector<WaterfallColumn> columns = compute_waterfall_columns(context.model);
    const double height = context.model.canvas_height;
    double g = 0;
    bool any = false;
    VerticalNeeds needs;
    needs.cap = height / 3;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const auto bounds = waterfall_total_label_bounds(input, columns[k], k);
        if (!bounds) continue;
        const double anchor = waterfall_label_anchor(columns[k], k);
        const double y = pixel(input, anchor);
        const double f = input.span.span_fraction(anchor);
        const bool over = columns[k].delta >= 0;
        if (over) needs.over.push_back({y - bounds->first, 1 - f});
        else if (columns[k].delta < 0) needs.under.push_back({bounds->second - y, f});
        else continue;
        if (over != top) continue;
        const double candidate = top ? start - bounds->first : bounds->second - (height - start);
        if (!any) {
            g = candidate;
            any = true;
        } else {
            keep_max(g, candidate);
        }
    }
    double amount = any ? std::floor(size + g + 0.5) : size;
    if (any) {
        if (needs.over.empty()) needs.top_floor = top_part.size;
        if (needs.under.empty()) needs.bottom_floor = bottom_part.size;
        if (const auto solved = solved_vertical_rooms(input, needs, "waterfall-totals-top-padding",
                                                      "waterfall-totals-bottom-padding"))
            amount = std::floor((top ? solved->first : solved->second) + 0.5);
    }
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
