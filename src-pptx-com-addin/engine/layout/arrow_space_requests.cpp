#include "src-pptx-com-addin/engine/layout/arrow_space_requests.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include "src-pptx-com-addin/engine/annotations/cagr_texts.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/layout/arrow_geometry_requests.h"
#include "src-pptx-com-addin/engine/layout/total_labels.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/level_lines/cagr_arrow_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {

namespace {

// The estimate's view of one pass: value positions, end values and label
// reserves.
struct ArrowEstimate {
    const SpaceRequestInput& input;
    const ChartContext& context;
    TotalsMeasure measure;

    explicit ArrowEstimate(const SpaceRequestInput& in)
        : input(in), context(*in.metrics.context), measure{in.metrics, in.totals} {}

    bool waterfall() const { return context.model.stacking_mode == StackingMode::Waterfall; }

    double position(double v) const { return value_pixel_on_axis(input)(v); }

    double end_value(std::size_t category, std::optional<std::size_t> series) const {
        return series ? context.model.value_at(*series, category) : category_total_value(measure, category);
    }

    // Where that end stands on the value axis: a column total of a chart
    // whose bars show shares stands at the top of its stack.
    double end_level(std::size_t category, std::optional<std::size_t> series) const {
        if (!series)
            if (const std::optional<double> top = share_stack_top(context, category)) return *top;
        return end_value(category, series);
    }

    bool negative_side(double v) const { return v < 0 && !waterfall(); }

    // The bar end plus the room its label takes (signed: up for positive bars).
    double bar_end(std::size_t category, double v, std::optional<std::size_t> series) const {
        const bool n = negative_side(v);
        const double r = series ? value_label_extent(measure, category, *series, n)
                                : total_label_reserve(context, category, n);
        return position(v) + r;
    }

    // What a category's bars reach on the positive side when an arrow joins
    // no series pair: the sum of all series' values in a waterfall, else the
    // category's total.
    double positive_clearance(std::size_t category) const {
        if (const std::optional<double> top = share_stack_top(context, category)) return *top;
        if (!waterfall()) return category_total_value(measure, category);
        double v = 0;
        for (std::size_t s = 0; s < context.model.series_values.size(); ++s) v += context.model.value_at(s, category);
        return v;
    }

    // On the negative side: the category's total in a waterfall, nothing
    // where the bars show shares (their stacks stand on 0), else the stack's
    // negative sum.
    double negative_clearance(std::size_t category) const {
        if (share_stack_top(context, category)) return 0;
        return waterfall() ? category_total_value(measure, category) : input.totals.negative_at(category);
    }
};

using SeriesPair = std::optional<std::pair<std::size_t, std::size_t>>;

// The columns strictly between an arrow's two ends, from the lower one up;
// the steps below walk it on from where the last one stopped.
struct ColumnCursor {
    std::size_t next = 0;
    std::size_t end = 0;
};

ColumnCursor columns_between(std::size_t a, std::size_t b) { return {std::min(a, b) + 1, std::max(a, b)}; }

// Over the remaining columns where the larger of the pair's two values is
// above 0: the running minimum of that value's position plus the first
// series' value-label extent, from `start`.
double cagr_label_top(const ArrowEstimate& est, ColumnCursor& columns, std::pair<std::size_t, std::size_t> pair,
                      double start) {
    const ChartModel& model = est.context.model;
    double top = start;
    for (; columns.next < columns.end; ++columns.next) {
        const std::size_t l = columns.next;
        const double v = std::max(model.value_at(pair.first, l), model.value_at(pair.second, l));
        if (v > 0) top = std::fmin(top, est.position(v) + value_label_extent(est.measure, l, pair.first, false));
    }
    return top;
}

// Over the remaining columns whose positive-side clearance is above 0: the
// running minimum of its position moved up by the total label's reserve.
double cagr_total_label_top(const ArrowEstimate& est, ColumnCursor& columns, double start) {
    double top = start;
    for (; columns.next < columns.end; ++columns.next) {
        const std::size_t l = columns.next;
        const double v = est.positive_clearance(l);
        if (v > 0) top = std::fmin(top, est.position(v) + total_label_reserve(est.context, l, false));
    }
    return top;
}

// The smallest label-topped bar end strictly between a and b, over
// categories whose value is above 0; none when there is none.
std::optional<double> highest_between(const ArrowEstimate& est, std::size_t a, std::size_t b, const SeriesPair& pair) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    ColumnCursor columns = columns_between(a, b);
    const double top = pair ? cagr_label_top(est, columns, *pair, inf) : cagr_total_label_top(est, columns, inf);
    if (top == inf) return std::nullopt;
    return top;
}

bool has_text(const ArrowAnnotation& value) {
    const std::optional<std::string>& text = value.style.text;
    return text && !text->empty();
}

}  // namespace

ValuePixelOnAxis value_pixel_on_axis(const SpaceRequestInput& input) { return ValuePixelOnAxis{&input}; }

double value_label_end(const SpaceRequestInput& input, double base, double v, std::size_t category, bool per_value,
                       std::size_t series) {
    const bool negative = v < 0 && input.metrics.context->model.stacking_mode != StackingMode::Waterfall;
    const double p = base + value_pixel_on_axis(input)(v);
    const TotalsMeasure measure{input.metrics, input.totals};
    const double x = per_value ? std::fabs(value_label_extent(measure, category, series, negative))
                               : total_label_extent(measure, category, negative);
    return negative ? p - x : p + x;
}

void push_top_arrow_claim(const PlotEdgeState& state, ClaimsMap& claims, bool any_arrow, double top,
                          std::string_view id) {
    if (!any_arrow) return;
    const EntrySpan entry = padding_entry(state.bands.top, "topChartPadding");
    push_space_claim(claims, Side::Top, std::floor(entry.start + entry.size - top + 0.5), id);
}

double arrow_top_claim_amount(double chart_padding_size, double far_limit, double smallest_y) {
    if (!std::isfinite(smallest_y)) return 0;
    return std::max(std::ceil(chart_padding_size + (far_limit - smallest_y)), 0.0);
}

double difference_label_pill_reach(std::optional<double> font_size) {
    const double f = font_size.value_or(11) * 1.333;
    const double k = std::max(f, std::floor(f * 1.1 + 0.5));
    const double l = std::max(std::floor(std::max(k, 10.0) * 0.12 * 10 + 0.5) / 10, 1.8) + 0.2;
    const double c1 = (l * 2 + k) * 0.5;
    const double c2 = std::max(f * 0.2, 2.0) + std::min(k * 0.5, f * 0.5) + 0.5;
    return std::max(c1, c2);
}

void cagr_arrow_top_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    if (const std::optional<ArrowAnchorMap> map = arrow_geometry_for_requests(input)) {
        measured_arrow_top_claim(input, claims, *map, false);
        return;
    }
    const ArrowEstimate est(input);
    const ChartModel& model = est.context.model;
    const std::vector<ArrowEntry> entries =
        annotation_entries(est.context.model.annotations.cagrs, est.context.model.category_count());
    double k = (model.canvas_width - input.state.bands.left.total - input.state.bands.right.total) /
               static_cast<double>(std::max<std::size_t>(model.category_count(), 1));
    k = std::fmax(k, 1);
    bool any = false;
    double best = std::numeric_limits<double>::infinity();
    for (const ArrowEntry& entry : entries) {
        const auto pair = series_pair(est.context, *entry.entry);
        const std::optional<std::size_t> sa = pair ? std::optional(pair->first) : std::nullopt;
        const std::optional<std::size_t> sb = pair ? std::optional(pair->second) : std::nullopt;
        const double va = est.end_value(entry.start, sa);
        const double vb = est.end_value(entry.end, sb);
        double ya = est.bar_end(entry.start, est.end_level(entry.start, sa), sa);
        double yb = est.bar_end(entry.end, est.end_level(entry.end, sb), sb);
        if (entry.start != entry.end) {
            const double d = (static_cast<double>(entry.end) - static_cast<double>(entry.start)) * k;
            // The lower end is raised, as the arrow is drawn, whichever way
            // the arrow runs.
            std::tie(ya, yb) = limit_cagr_slope(ya, yb, d, false);
        }
        if (const std::optional<double> q = highest_between(est, entry.start, entry.end, pair)) {
            ya = std::min(ya, *q);
            yb = std::min(yb, *q);
        }
        const double n = std::fabs(static_cast<double>(entry.end) - static_cast<double>(entry.start));
        bool valid = false;
        if (n > 0 && va > 0 && vb >= 0) {
            const double r = std::pow(vb / va, 1 / n) - 1;
            valid = std::isfinite(r) && r != 0;
        }
        double top = std::min(ya, yb);
        if (valid || has_text(*entry.entry)) {
            const std::optional<double> size = entry.entry->style.font_size;
            const double h = size ? std::floor(*size * 1.333 * 1.1 + 0.5) * 0.5 : 6;
            top = std::min(top, top - h - 2);
        }
        best = std::min(best, top);
        any = true;
    }
    push_top_arrow_claim(input.state, claims, any, best, "cagr-arrows-top-padding");
}

void difference_arrow_top_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    if (const std::optional<ArrowAnchorMap> map = arrow_geometry_for_requests(input)) {
        measured_arrow_top_claim(input, claims, *map, true);
        return;
    }
    const ArrowEstimate est(input);
    bool any = false;
    double best = std::numeric_limits<double>::infinity();
    for (const ArrowEntry& entry : annotation_entries(est.context.model.annotations.difference_arrows, est.context.model.category_count())) {
        const auto pair = series_pair(est.context, *entry.entry);
        const std::optional<std::size_t> sa = pair ? std::optional(pair->first) : std::nullopt;
        const std::optional<std::size_t> sb = pair ? std::optional(pair->second) : std::nullopt;
        const double va = est.end_level(entry.start, sa);
        const double vb = est.end_level(entry.end, sb);
        if (va < 0 && vb < 0) continue;  // the arrow runs below the bars
        double top = std::min(est.bar_end(entry.start, va, sa), est.bar_end(entry.end, vb, sb)) - 15;
        top -= difference_label_pill_reach(entry.entry->style.font_size) + 1;
        best = std::min(best, top);
        any = true;
    }
    push_top_arrow_claim(input.state, claims, any, best, "difference-arrows-top-padding");
}

namespace {

// The estimate of arrows beside the bars of a horizontal chart, in canvas x:
// bar ends moved past their labels, and the outermost label-topped bar end
// between two arrow ends.
struct SideArrowEstimate {
    const ArrowEstimate& est;
    double x0 = 0;  // the plot's left edge: canvas x of p(v) is x0 + p(v)

    using Pair = SeriesPair;

    double x_of(double v) const { return x0 + est.position(v); }

    // The room of the label beyond a bar end, never negative.
    double extent(std::size_t category, std::optional<std::size_t> series, bool negative) const {
        return series ? std::fabs(value_label_extent(est.measure, category, *series, negative))
                      : total_label_extent(est.measure, category, negative);
    }

    // The outer x of a bar end: left of a negative bar (not in waterfalls),
    // else right of it.
    double end_x(double v, std::size_t category, std::optional<std::size_t> series) const {
        return value_label_end(est.input, x0, v, category, series.has_value(), series.value_or(0));
    }

    // A category's clearance for the arrow on one side: with a series pair
    // the smaller (negative side) or larger of its two values, else what the
    // category's bars reach on that side.
    double clearance(std::size_t category, const Pair& pair, bool negative) const {
        if (pair) {
            const ChartModel& model = est.context.model;
            const double sv = model.value_at(pair->first, category), ev = model.value_at(pair->second, category);
            return negative ? std::min(sv, ev) : std::max(sv, ev);
        }
        return negative ? est.negative_clearance(category) : est.positive_clearance(category);
    }

    std::optional<std::size_t> label_series(const Pair& pair) const {
        return pair ? std::optional(pair->first) : std::nullopt;
    }

    // The outer x of a category's bar end past its label on one side.
    double label_edge(std::size_t category, double v, const Pair& pair, bool negative) const {
        const double x = extent(category, label_series(pair), negative);
        return negative ? x_of(v) - x : x_of(v) + x;
    }
};

using FoundCategory = std::optional<std::pair<std::size_t, double>>;

// The first remaining column whose negative-side clearance is below 0, with
// that value; the cursor stops after it.
FoundCategory first_negative_category(const SideArrowEstimate& side, ColumnCursor& columns,
                                      const SideArrowEstimate::Pair& pair) {
    while (columns.next < columns.end) {
        const std::size_t l = columns.next++;
        const double v = side.clearance(l, pair, true);
        if (v < 0) return std::pair{l, v};
    }
    return std::nullopt;
}

// The first remaining column whose positive-side clearance is above 0.
FoundCategory first_positive_category(const SideArrowEstimate& side, ColumnCursor& columns,
                                      const SideArrowEstimate::Pair& pair) {
    while (columns.next < columns.end) {
        const std::size_t l = columns.next++;
        const double v = side.clearance(l, pair, false);
        if (v > 0) return std::pair{l, v};
    }
    return std::nullopt;
}

// Over the remaining columns reaching the negative side: the running
// minimum of their label edges, from `start`.
double lowest_label_edge(const SideArrowEstimate& side, ColumnCursor& columns, const SideArrowEstimate::Pair& pair,
                         double start) {
    double low = start;
    for (; columns.next < columns.end; ++columns.next) {
        const double v = side.clearance(columns.next, pair, true);
        if (v < 0) low = std::fmin(low, side.label_edge(columns.next, v, pair, true));
    }
    return low;
}

// Over the remaining columns reaching the positive side: the running
// maximum of their label edges, from `start`.
double highest_label_edge(const SideArrowEstimate& side, ColumnCursor& columns, const SideArrowEstimate::Pair& pair,
                          double start) {
    double high = start;
    for (; columns.next < columns.end; ++columns.next) {
        const double v = side.clearance(columns.next, pair, false);
        if (v > 0) high = std::fmax(high, side.label_edge(columns.next, v, pair, false));
    }
    return high;
}

// Over the categories strictly between a and b whose value reaches the
// side: the largest right edge (positive side) or the smallest left edge;
// the first such category seeds the fold.
std::optional<double> outermost_between(const SideArrowEstimate& side, std::size_t a, std::size_t b,
                                        const SideArrowEstimate::Pair& pair, bool negative) {
    ColumnCursor columns = columns_between(a, b);
    if (negative) {
        const FoundCategory first = first_negative_category(side, columns, pair);
        if (!first) return std::nullopt;
        return lowest_label_edge(side, columns, pair, side.label_edge(first->first, first->second, pair, true));
    }
    const FoundCategory first = first_positive_category(side, columns, pair);
    if (!first) return std::nullopt;
    return highest_label_edge(side, columns, pair, side.label_edge(first->first, first->second, pair, false));
}

double widest_part(const std::vector<annotations::LabelLine>& lines) {
    double w = 0;
    for (const annotations::LabelLine& line : lines) w = std::max(w, line.width);
    return w;
}

// The step between bars along a horizontal chart's category axis.
double horizontal_bar_step(const SpaceRequestInput& input) {
    const ChartModel& model = input.metrics.context->model;
    const double n = static_cast<double>(model.category_count());
    const double g = model.bar_padding;
    const double span = model.canvas_height - input.state.bands.bottom.total - input.state.bands.top.total;
    const double step = span / std::max(g * 0.5 * 2 + (n - g), 1.0);
    // Waterfall bars stand one step apart whatever their padding.
    const double bar = model.stacking_mode == StackingMode::Waterfall && model.category_count() >= 2 ? step
                                                                                                     : (1 - g) * step;
    return bar > 0 ? bar : 1;
}

}  // namespace

void arrow_side_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    if (const std::optional<ArrowAnchorMap> map = arrow_geometry_for_requests(input)) {
        measured_arrow_side_claims(input, claims, *map);
        return;
    }
    const ArrowEstimate est(input);
    const ChartContext& context = est.context;
    const EntrySpan right_pad = padding_entry(input.state.bands.right, "rightChartPadding");
    const EntrySpan left_pad = padding_entry(input.state.bands.left, "leftChartPadding");
    const double limit = context.model.canvas_width - right_pad.start;
    const SideArrowEstimate side{est, input.state.bands.left.total};
    constexpr double kUnset = -999;
    double right = kUnset, left = kUnset;

    for (const ArrowEntry& entry : annotation_entries(context.model.annotations.difference_arrows, context.model.category_count())) {
        const auto pair = series_pair(context, *entry.entry);
        const std::optional<std::size_t> sa = pair ? std::optional(pair->first) : std::nullopt;
        const std::optional<std::size_t> sb = pair ? std::optional(pair->second) : std::nullopt;
        const double va = est.end_value(entry.start, sa);
        const double vb = est.end_value(entry.end, sb);
        const double hw =
            widest_part(annotations::level_label_lines(input.metrics, entry.entry->style, va, vb)) * 0.5 + 4;
        const double la = est.end_level(entry.start, sa);
        const double lb = est.end_level(entry.end, sb);
        if (la < 0 && lb < 0) {  // the arrow stands left of the bars
            double low = std::min(side.x_of(la) - side.extent(entry.start, sa, true),
                                  side.x_of(lb) - side.extent(entry.end, sb, true)) - 18;
            if (const auto q = outermost_between(side, entry.start, entry.end, pair, true); q && *q < low) low = *q - 8;
            left = std::max(left, left_pad.start - (low - hw));
        } else {
            double high = std::max(side.end_x(la, entry.start, sa), side.end_x(lb, entry.end, sb)) + 18;
            if (const auto q = outermost_between(side, entry.start, entry.end, pair, false); q && *q > high)
                high = *q + 8;
            right = std::max(right, hw + high - limit);
        }
    }

    const double k = horizontal_bar_step(input);
    for (const ArrowEntry& entry : annotation_entries(context.model.annotations.cagrs, context.model.category_count())) {
        const auto pair = series_pair(context, *entry.entry);
        const std::optional<std::size_t> sa = pair ? std::optional(pair->first) : std::nullopt;
        const std::optional<std::size_t> sb = pair ? std::optional(pair->second) : std::nullopt;
        const double va = est.end_value(entry.start, sa);
        const double vb = est.end_value(entry.end, sb);
        double xa = side.end_x(est.end_level(entry.start, sa), entry.start, sa);
        double xb = side.end_x(est.end_level(entry.end, sb), entry.end, sb);
        if (entry.start != entry.end) {
            const double d = (static_cast<double>(entry.end) - static_cast<double>(entry.start)) * k;
            // The lower end is raised outward (to the right), as the arrow
            // is drawn; the vertical rule would pull the far end inward.
            std::tie(xa, xb) = limit_cagr_slope(xa, xb, d, true);
        }
        if (const auto q = outermost_between(side, entry.start, entry.end, pair, false)) {
            xa = std::max(xa, *q);
            xb = std::max(xb, *q);
        }
        const double periods = std::fabs(static_cast<double>(entry.end) - static_cast<double>(entry.start));
        const std::string rate = annotations::cagr_label_text(context, entry.entry->style, va, vb, periods);
        const double h =
            widest_part(annotations::annotation_label_font(input.metrics, entry.entry->style, arrow_kind_word(ArrowKind::Cagr), "", rate, 0)) * 0.5;
        xa += entry.entry->start_y_offset.value_or(0);
        xb += entry.entry->end_y_offset.value_or(0);
        right = std::max(right, std::max(xa, xb) + h + 4 - limit);
    }

    if (right > kUnset) push_space_claim(claims, Side::Right, std::floor(right_pad.size + right + 0.5), "h-arrows-right");
    if (left > kUnset) push_space_claim(claims, Side::Left, std::floor(left_pad.size + left + 0.5), "h-arrows-left");
}

// Only measured geometry reaches below the axis; the estimate has no bottom
// claim.
void difference_arrow_bottom_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    if (const std::optional<ArrowAnchorMap> map = arrow_geometry_for_requests(input))
        measured_arrow_bottom_claim(input, claims, *map);
}

}  // namespace kg::chart
