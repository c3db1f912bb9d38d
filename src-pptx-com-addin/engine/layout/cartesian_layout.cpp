/*
 * Turns a chart document or a ready model into a finished layout through a fixed run of steps, in
 * which later steps read what earlier ones left in the shared chart context. Text boxes come
 * first, the padding solver works from them, and a small loop runs the solver again while the room
 * for direct labels is still off. The value scales are settled last, on the final paddings. The
 * remaining functions lay out with estimated text widths, or derive from a finished layout the
 * views that block placement works with.
 */
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"

#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/bands/docking.h"
#include "src-pptx-com-addin/engine/blocks/chart_text_boxes.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_placement.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

constexpr double kDirectLabelSettleTolerance = 1;  // px

}  // namespace

std::optional<ChartLayout> layout_cartesian_chart(const Json& document, const CartesianLayoutInputs& inputs) {
    // 1.
    std::optional<ChartModel> model = build_chart_model(document);
    if (!model) return std::nullopt;
    return layout_cartesian_chart(std::move(*model), inputs);
}

ChartLayout layout_cartesian_chart(ChartModel model, const CartesianLayoutInputs& inputs) {
    ChartLayout layout{ChartContext(std::move(model))};
    // The context is edited in place inside the layout. The metrics and the step lambdas below
    // refer to it and to the layout's paddings, so each solver run sees what the run before it
    // wrote.
    ChartContext& context = layout.edit_context();
    // 2., 3.
    context.text_boxes = read_plot_regions(inputs.reference_layout ? *inputs.reference_layout : Json());
    if (inputs.measurements) measure_chart_texts(*inputs.measurements, context.text_boxes);
    // 4., 5.
    layout.params = CartesianLayoutParams{};
    if (inputs.host) build_chart_context(context, layout.params, host_or_estimate_width(inputs.host));
    // 6.
    text::TextMetrics metrics;
    metrics.context = &context;
    metrics.oracle = inputs.recorded_widths;
    metrics.measurer = inputs.host;
    metrics.wrapped_lines = std::make_shared<text::WrappedLinesMemo>();
    // 7.
    layout.paddings = compute_chart_paddings(context, metrics, inputs.hints);
    // 8.
    DirectLabelRoomSteps steps;
    // Reads the paddings through the captured layout at the time of the call, so after a rerun it
    // answers for the new plot frame.
    steps.needed = [&] { return direct_labels_needed_space(metrics, layout.paddings, layout.plot_frame()); };
    steps.reserved = [&] {
        const auto reserved = layout_direct_series_labels(metrics, direct_labels_placement(context.model.direct_labels));
        return reserved ? reserved->first : 0.0;
    };
    steps.rerun = [&](double room) {
        // The room has to be in the context before the solver starts, since the solver is handed
        // no other word of it.
        context.layout_state.direct_label_space = room;
        layout.paddings = compute_chart_paddings(context, metrics, inputs.hints);
    };
    layout.padding_runs = settle_direct_label_room(steps);
    // 9.
    settle_value_scales(layout);
    return layout;
}

std::uint32_t settle_direct_label_room(const DirectLabelRoomSteps& steps) {
    // Starts at 1 because the caller has already run the solver once. With 40 px needed and 30
    // reserved, the solver runs again with 40; if it then reserves 40 and 40.6 are needed, the gap
    // of 0.6 ends the loop and 2 is returned. The third run's result is taken without another
    // check.
    std::uint32_t runs = 1;
    while (runs < kMaxPaddingRuns) {
        const std::optional<double> needed = steps.needed();
        if (!needed || std::fabs(*needed - steps.reserved()) <= kDirectLabelSettleTolerance) break;
        steps.rerun(*needed);
        ++runs;
    }
    return runs;
}

Result<double> EstimatingHost::measure(std::string_view, const text::FontSpec&) {
    return Error{"no_host", "no host"};
}

bool EstimatingHost::has_font(const text::FontSpec&) { return true; }

std::optional<ChartLayout> layout_with_estimates(const Json& document) {
    EstimatingHost host;
    CartesianLayoutInputs inputs;
    inputs.host = &host;
    return layout_cartesian_chart(document, inputs);
}

ChartLayout layout_with_estimates(ChartModel model) {
    EstimatingHost host;
    CartesianLayoutInputs inputs;
    inputs.host = &host;
    return layout_cartesian_chart(std::move(model), inputs);
}

// The metrics point into the layout, which must stay alive and in place while they are used.
text::TextMetrics layout_text_metrics(const ChartLayout& layout) {
    text::TextMetrics metrics;
    metrics.context = &layout.context;
    return metrics;
}

PlotEdges settled_plot_edges(const ChartLayout& layout) {
    return PlotEdges{layout.paddings.bands, layout.plot_frame()};
}

BandState settled_band_state(const ChartLayout& layout, const text::TextMetrics& metrics) {
    const ChartContext& context = layout.context;
    const Rect plot = layout.plot_frame();
    BandState state;
    state.context = &context;
    state.metrics = metrics;
    state.options = layout.params;
    state.docking_spans = true;
    state.vertical_span = {plot.y, plot.height};
    state.horizontal_span = {plot.x, plot.width};
    state.value_max = layout.value_scale.max;
    state.value_min = layout.value_scale.min;
    state.value_step = layout.value_scale.step;
    state.value_breaks = layout.value_scale.breaks;
    state.secondary_scale = layout.paddings.secondary_scale;
    // The hook outlives this call and refers to the layout's own context, so the layout must
    // outlive the state. The span arrives as start and length but is passed on as two ends: start
    // 50 and length 300 become 50 and 350.
    state.hooks.docked_row = [&context](Side side, BandSpanAlong span) -> std::optional<double> {
        const auto band = dock_legend_blocks(context, side, span.start, span.start + span.length, std::nullopt);
        if (!band) return std::nullopt;
        return band->depth;
    };
    return state;
}

}  // namespace kg::chart
