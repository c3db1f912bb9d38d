#include "engine/gridlines/value_axis_label_sets.h"

#include "engine/axis/secondary_axis.h"
#include "engine/format/number_format.h"
#include "engine/json/json_read.h"
#include "engine/model/chart_context.h"

namespace kg::engine {

namespace {

const Json& axis(const ValueAxisFrame& frame, std::string_view side) {
    return axis_options_by_side(*frame.context, side);
}

std::optional<ValueAxisLabelSet> secondary_set(const ValueAxisFrame& frame, std::uint8_t side) {
    const Json* options = frame.context->secondary_axis_options();
    if (!options) return std::nullopt;
    const std::optional<AxisScale> scale = compute_secondary_axis_scale(frame.context->model, std::nullopt);
    if (!scale || !(scale->step > 0) || !(scale->max > scale->min)) return std::nullopt;
    ValueAxisLabelSet set;
    set.side = side;
    set.ticks = tick_pixels(*scale, 0, tick_count(*scale), frame.plot, frame.context->model.horizontal);
    set.number_format = number_format_for_value(axis_number_format(*options), scale->step);
    return set;
}

}  // namespace

ValueAxisLabelSet primary_axis_label_set(const ValueAxisFrame& frame, std::uint8_t side) {
    const Json& labels = json_member(axis(frame, side == 3 ? "right" : "left"), "labels");
    ValueAxisLabelSet set;
    set.side = side;
    set.ticks = tick_pixels(frame.scale, 0, tick_count(frame.scale), frame.plot, frame.context->model.horizontal);
    set.number_format = number_format_for_value(json_member(labels, "numberFormat"), frame.scale.step);
    return set;
}

std::optional<ValueAxisLabelSet> secondary_axis_label_set(const ValueAxisFrame& frame, std::uint8_t side) {
    return secondary_set(frame, side);
}

std::optional<ValueAxisLabelSet> top_secondary_axis_label_set(const ValueAxisFrame& frame) {
    const ChartContext& context = *frame.context;
    const Json& top = axis(frame, "top");
    if (!context.model.horizontal || context.secondary_axis_options() != &top) return std::nullopt;
    if (!json_is_true(json_member(top, "visible")) || json_is_false(json_member(top, "enabled"))) return std::nullopt;
    return secondary_set(frame, 0);
}

std::vector<ValueAxisLabelSet> value_axes_layout(const ValueAxisFrame& frame) {
    std::vector<ValueAxisLabelSet> sets;
    const ChartContext& context = *frame.context;
    const std::optional<std::string_view> left = json_text(json_member(axis(frame, "left"), "id"));
    if (left == "secondaryRange" && context.secondary_axis_options()) {
        if (auto set = secondary_set(frame, 2)) sets.push_back(std::move(*set));
    } else if (left != "domain") {
        sets.push_back(primary_axis_label_set(frame, 2));
    }
    const std::optional<std::string_view> right = json_text(json_member(axis(frame, "right"), "id"));
    if (right == "secondaryRange") {
        if (auto set = secondary_set(frame, 3)) sets.push_back(std::move(*set));
    } else if (right == "primaryRange") {
        sets.push_back(primary_axis_label_set(frame, 3));
    }
    return sets;
}

double value_to_pixel(const ValueAxisFrame& frame, double value) {
    return value_pixel(frame.scale, frame.plot, frame.context->model.horizontal, value);
}

Json value_axis_label_set_json(const ValueAxisLabelSet& set) {
    Json ticks = Json::array();
    for (const TickPixel& tick : set.ticks) ticks.push_back({{"value", tick.value}, {"pixel", tick.pixel}});
    return {{"ticks", std::move(ticks)}, {"numberFormat", set.number_format}, {"side", set.side}};
}

}  // namespace kg::engine
