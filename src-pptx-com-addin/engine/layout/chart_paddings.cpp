#include "src-pptx-com-addin/engine/layout/chart_paddings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/layout/space_requests.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {

namespace {

constexpr std::array<std::string_view, 5> kArrowClaimIds{
    "h-arrows-left", "h-arrows-right", "cagr-arrows-top-padding", "difference-arrows-top-padding",
    "difference-arrows-bottom-padding"};

bool same_scale(const std::optional<AxisScale>& a, const std::optional<AxisScale>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->min == b->min && a->max == b->max && a->step == b->step && a->breaks == b->breaks);
}

// Bands whose every amount lies this close to the other's are the same
// bands: room converging by ever smaller fractions (a name's reach past the
// plot measured over a plot it narrows) gives states that never repeat
// exactly once they no longer move by anything a drawing shows.
constexpr double kSameBandPx = 0.01;

bool near(double a, double b) { return std::fabs(a - b) < kSameBandPx; }

bool same_band(const EdgeBand& a, const EdgeBand& b) {
    if (a.parts.size() != b.parts.size() || a.entries.size() != b.entries.size() || !near(a.total, b.total))
        return false;
    for (std::size_t i = 0; i < a.parts.size(); ++i)
        if (a.parts[i].name != b.parts[i].name || a.parts[i].counts != b.parts[i].counts ||
            !near(a.parts[i].amount, b.parts[i].amount))
            return false;
    for (auto i = a.entries.begin(), j = b.entries.begin(); i != a.entries.end(); ++i, ++j)
        if (i->first != j->first || !near(i->second.start, j->second.start) || !near(i->second.end, j->second.end) ||
            !near(i->second.size, j->second.size))
            return false;
    return true;
}

bool same_claims(const ClaimsMap& a, const ClaimsMap& b) {
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right})
        if (!same_side_claims(a, b, side)) return false;
    return true;
}

// Whether every claim `narrow` applied is also applied by `wide`, at least as
// large; and one at least larger or only in `wide`.
bool wider_claims(const ClaimsMap& wide, const ClaimsMap& narrow) {
    bool larger = false;
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right}) {
        const auto w = wide.find(side);
        const auto n = narrow.find(side);
        const std::vector<SpaceClaim> none;
        const std::vector<SpaceClaim>& ws = w == wide.end() ? none : w->second;
        const std::vector<SpaceClaim>& ns = n == narrow.end() ? none : n->second;
        for (const SpaceClaim& claim : ns) {
            const auto same = std::find_if(ws.begin(), ws.end(), [&](const SpaceClaim& c) { return c.id == claim.id; });
            if (same == ws.end() || same->amount < claim.amount) return false;
            if (same->amount > claim.amount) larger = true;
        }
        for (const SpaceClaim& claim : ws)
            if (std::none_of(ns.begin(), ns.end(), [&](const SpaceClaim& c) { return c.id == claim.id; })) larger = true;
    }
    return larger;
}

}  // namespace

bool same_pass_state(const PlotEdgeState& a, const PlotEdgeState& b) {
    if (!(a.tick_step == b.tick_step) || !(a.refused_tick_step == b.refused_tick_step) || !(a.label_fit == b.label_fit))
        return false;
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right})
        if (!same_band(a.bands[side], b.bands[side])) return false;
    if (a.category_name_lines != b.category_name_lines || a.category_name_lines_rose != b.category_name_lines_rose)
        return false;
    if (a.value_labels_crowded_out != b.value_labels_crowded_out) return false;
    if (!near(a.value_axis_start_px, b.value_axis_start_px) || !near(a.value_axis_end_px, b.value_axis_end_px))
        return false;
    if (!same_scale(a.scatter_scale, b.scatter_scale) || !same_scale(a.secondary_scale, b.secondary_scale)) return false;
    if (a.edges_known != b.edges_known || !same_claims(a.applied_claims, b.applied_claims)) return false;
    return true;
}

PlotEdgeState initial_plot_edge_state(const ChartContext& context, const LayoutHints& hints) {
    PlotEdgeState state;
    const std::vector<NamedSpan> left{{"boundPadding", 0, 30, 30}, {"leftChartPadding", 30, 30, 0}};
    const std::vector<NamedSpan> right{{"boundPadding", 0, 20, 20}, {"rightChartPadding", 20, 20, 0}};
    const std::vector<NamedSpan> top{{"titleTopPadding", 0, 6, 6}, {"topChartPadding", 6, 30, 10}};
    const std::vector<NamedSpan> bottom{{"bottomChartPadding", 6, 30, 0}};
    state.bands.left = edge_band_from_spans(left, 30);
    state.bands.right = edge_band_from_spans(right, 20);
    state.bands.top = edge_band_from_spans(top, 30);
    state.bands.bottom = edge_band_from_spans(bottom, 30);
    const std::optional<double> interval = context.model.axes.primary_axis().labels.custom_tick_interval;
    if (interval && *interval > 0) state.tick_step = *interval;
    else if (!hints.choose_ticks_from_plot) state.tick_step = layout_value_axis(context.model).step;
    state.value_axis_start_px = 0;
    state.value_axis_end_px = 1;
    // With the step an earlier padding run settled, when there was one.
    state.secondary_scale = secondary_axis_scale(context);
    return state;
}

void carry_applied_arrow_amounts(ClaimsMap& claims, const ClaimsMap& applied) {
    for (auto& [side, list] : claims) {
        const auto from = applied.find(side);
        if (from == applied.end()) continue;
        for (SpaceClaim& claim : list) {
            if (std::find(kArrowClaimIds.begin(), kArrowClaimIds.end(), claim.id) == kArrowClaimIds.end()) continue;
            const auto same = std::find_if(from->second.begin(), from->second.end(),
                                           [&](const SpaceClaim& c) { return c.id == claim.id; });
            if (same != from->second.end()) claim.amount = same->amount;
        }
    }
}

PaddingSolverRun run_padding_passes(PlotEdgeState initial, std::uint64_t initial_passes,
                                    const PaddingSolverSteps& steps) {
    PaddingSolverRun run;
    PlotEdgeState current = std::move(initial);
    PerSide<double> edges_before;
    PlotEdgeState built_from;
    // Whether the last pass found value labels crowded out that the one
    // before kept room for: its bands still hold that room, the next
    // pass's do not.
    bool labels_crowded_out = false;
    auto one_pass = [&] {
        edges_before = steps.level_arrows(current);
        if (steps.value_labels_moved) built_from = current;
        const PerSide<bool> crowded_before = current.value_labels_crowded_out;
        PlotEdgesResult result = steps.pass(current);
        labels_crowded_out = result.state.value_labels_crowded_out != crowded_before;
        current = result.state;
        run.passes.push_back(PaddingPass{std::move(result.state), std::move(result.all_claims), false});
    };
    // A state the tests below find settled is the plot the drawing sets the
    // names under: names it leaves no line of room keep none. The pass run
    // from it without them is tested again (their room given to the plot may
    // move what it settled).
    auto settle = [&] {
        if (steps.names_hidden_in_their_room && steps.names_hidden_in_their_room(current)) {
            current.category_name_lines = 0;
            one_pass();
            return false;
        }
        run.settled = true;
        return true;
    };
    const std::uint64_t first = std::max<std::uint64_t>(initial_passes, 1);
    while (run.passes.size() < std::min(first, kMaxPaddingPasses)) one_pass();
    while (run.passes.size() < kMaxPaddingPasses) {
        const std::size_t n = run.passes.size();
        // A pass that gave back the state it was built from has found its
        // fixed point, whatever the test below says: the requests asked
        // against the state see other room than the pass itself gave them
        // (names shown over the plot before their own reach took room).
        if (n >= 2 && same_pass_state(current, run.passes[n - 2].state)) {
            if (settle()) break;
            continue;
        }
        // Passes that take turns between two states, each built from the
        // other (room claimed over one plot that the plot it leaves no
        // longer needs, then claimed again over that plot), reach no fixed
        // point. When the claims of one state are all at least those of the
        // other, that one settles the layout: its texts were given the room
        // the other's plot asks of them, and its own plot asks for less.
        if (n >= 3 && same_pass_state(current, run.passes[n - 3].state)) {
            const PlotEdgeState& before = run.passes[n - 2].state;
            if (wider_claims(current.applied_claims, before.applied_claims)) {
                if (settle()) break;
                continue;
            }
            if (wider_claims(before.applied_claims, current.applied_claims)) {
                current = before;
                if (settle()) break;
                continue;
            }
        }
        ClaimsMap claims = steps.test_claims(current);
        if (steps.arrow_geometry) carry_applied_arrow_amounts(claims, current.applied_claims);
        const PerSide<double> edges_after = steps.level_arrows(current);
        bool unchanged = true;
        for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right})
            if (!same_side_claims(claims, current.applied_claims, side)) {
                unchanged = false;
                break;
            }
        if (unchanged && steps.value_labels_moved) unchanged = !steps.value_labels_moved(built_from, current);
        if (labels_crowded_out) unchanged = false;
        if (unchanged && edges_after == edges_before) {
            if (settle()) break;
            continue;
        }
        // Passes that will end unsettled are drawn from their last state:
        // the last pass leaves out the names the plot before it hides.
        if (run.passes.size() + 1 == kMaxPaddingPasses && steps.names_hidden_in_their_room &&
            steps.names_hidden_in_their_room(current))
            current.category_name_lines = 0;
        one_pass();
    }
    run.final_state = std::move(current);
    return run;
}

ChartPaddings compute_chart_paddings(ChartContext& context, const text::TextMetrics& input_metrics,
                                     const LayoutHints& hints) {
    text::TextMetrics metrics = input_metrics;
    metrics.context = &context;
    const bool vertical = !context.model.horizontal;
    ChartPaddings out;
    out.stack_totals = category_stack_totals(context.model);
    const StackTotals& totals = out.stack_totals;
    auto axis_of = [&context](const PlotEdgeState& s) {
        return layout_value_axis_with_breaks(context.model, s.tick_step.has_value(), s.tick_step.value_or(0));
    };

    PaddingSolverSteps steps;
    steps.pass = [&](const PlotEdgeState& s) { return compute_plot_edges(context, metrics, totals, s, hints); };
    steps.test_claims = [&](const PlotEdgeState& s) {
        const AxisScale axis = axis_of(s);
        return apply_layout_space_requests({metrics, axis, totals, s}, hints.include_arrow_requests);
    };
    steps.level_arrows = [&](const PlotEdgeState& s) {
        const AxisScale axis = axis_of(s);
        return vertical ? level_arrow_edge_room(context, metrics, s, axis, s.bands.left, s.bands.right)
                        : level_arrow_edge_room(context, metrics, s, axis, s.bands.top, s.bands.bottom);
    };
    steps.arrow_geometry = hints.features.arrow_geometry;
    steps.names_hidden_in_their_room = [&](const PlotEdgeState& s) {
        return bottom_names_hidden_in_their_room(metrics, s, axis_of(s));
    };
    // The value labels beside the plot of a vertical chart (a horizontal
    // chart's run along the bottom, their room is a line's height).
    steps.value_labels_moved = [&](const PlotEdgeState& before, const PlotEdgeState& now) {
        if (!vertical) return false;
        const MeasureWidth measure = [&metrics](std::string_view text, double size_px, std::string_view family) {
            return metrics.measure_width(text, size_px, family);
        };
        const AxisScale a = axis_of(before), b = axis_of(now);
        for (const Side side : {Side::Left, Side::Right}) {
            const AxisOptions& options = context.model.axes.sides[side];
            if (!options.labels_shown() || !options.is_value_axis()) continue;
            const double was = value_axis_label_extent(context, options, a, before.secondary_scale, measure);
            const double is = value_axis_label_extent(context, options, b, now.secondary_scale, measure);
            if (was != is) return true;
        }
        return false;
    };

    PaddingSolverRun run = run_padding_passes(initial_plot_edge_state(context, hints), hints.initial_passes, steps);
    // Passes that end unsettled leave a last state whose bands were built over
    // the value axis of the step before it: the value labels' width, the
    // totals' room and the names were measured on that axis, while the step
    // the last pass then chose for its plot is one no band has measured (its
    // labels may be wider than their room, onto the legend beside them). The
    // drawing keeps the step its bands were built with.
    if (!run.settled && run.passes.size() >= 2)
        run.final_state.tick_step = run.passes[run.passes.size() - 2].state.tick_step;

    out.unserved_requests = unserved_space_requests(context);
    out.value_scale = axis_of(run.final_state);
    const PlotEdgeState& final_state = run.final_state;
    set_plot_edges(out, final_state, context.model.canvas_width, context.model.canvas_height);
    out.scatter_scale = final_state.scatter_scale;
    out.secondary_scale = final_state.secondary_scale;
    out.passes_computed = run.passes.size();
    out.settled = run.passes.size() < kMaxPaddingPasses;
    out.passes = std::move(run.passes);
    return out;
}

}  // namespace kg::chart
