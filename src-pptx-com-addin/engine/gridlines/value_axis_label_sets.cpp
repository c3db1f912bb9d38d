/*
 * Turns the value axes of a laid-out chart into label sets that pair tick pixels with a number
 * format and a side. value_axes_layout looks up which scale the left and the right side follow and
 * passes each side on to the primary or the secondary builder. The top secondary set is not in
 * that list; it has its own function, which reuses the secondary builder. The frame's context
 * pointer is dereferenced without a check, so it must be set before any of these calls.
 */
#include "src-pptx-com-addin/engine/gridlines/value_axis_label_sets.h"

#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

const AxisOptions& axis(const ValueAxisFrame& frame, Side side) { return frame.context->model.axes.sides[side]; }

}  // namespace

ValueAxisLabelSet primary_axis_label_set(const ValueAxisFrame& frame, Side side) {
    // A side other than Right reads the left axis' label options, while the set still reports the
    // side it was asked for.
    const AxisLabelOptions& labels = axis(frame, side == Side::Right ? Side::Right : Side::Left).labels;
    ValueAxisLabelSet set;
    set.side = side;
    set.ticks = ValueScale::on_plot(frame.scale, frame.plot, frame.context->model.horizontal).ticks();
    set.number_format = number_format_for_value(labels.number_format, frame.scale.step);
    set.step = frame.scale.step;
    return set;
}

std::optional<ValueAxisLabelSet> secondary_axis_label_set(const ValueAxisFrame& frame, Side side) {
    const AxisOptions* options = frame.context->model.axes.secondary_axis();
    if (!options) return std::nullopt;
    const AxisScale* scale = frame.secondary;
    // frame.secondary may be null, so this test stands before the first dereference of scale.
    if (!secondary_scale_labelled(scale)) return std::nullopt;
    ValueAxisLabelSet set;
    set.side = side;
    set.ticks = ValueScale::on_plot(*scale, frame.plot, frame.context->model.horizontal).ticks();
    set.number_format = number_format_for_value(axis_number_format(options->labels), scale->step);
    set.step = scale->step;
    return set;
}

std::optional<ValueAxisLabelSet> top_secondary_axis_label_set(const ValueAxisFrame& frame) {
    if (!top_secondary_axis_drawn(frame.context->model)) return std::nullopt;
    return secondary_axis_label_set(frame, Side::Top);
}

std::vector<ValueAxisLabelSet> value_axes_layout(const ValueAxisFrame& frame) {
    std::vector<ValueAxisLabelSet> sets;
    const ChartModel& model = frame.context->model;
    const auto add = [&](ValueAxisScale scale, Side side) {
        if (scale == ValueAxisScale::Primary) {
            sets.push_back(primary_axis_label_set(frame, side));
        } else if (scale == ValueAxisScale::Secondary) {
            // A refused secondary scale adds nothing, so the list holds zero to two sets and an
            // index does not tell the side; read set.side instead.
            if (auto set = secondary_axis_label_set(frame, side)) sets.push_back(std::move(*set));
        }
    };
    add(left_value_axis_scale(model), Side::Left);
    add(right_value_axis_scale(model), Side::Right);
    return sets;
}

Json value_axis_label_set_json(const ValueAxisLabelSet& set) {
    Json ticks = Json::array();
    for (const TickPixel& tick : set.ticks) ticks.push_back({{"value", tick.value}, {"pixel", tick.pixel}});
    return {{"ticks", std::move(ticks)}, {"numberFormat", set.number_format}, {"side", drawing_side_code(set.side)}};
}

}  // namespace kg::chart
