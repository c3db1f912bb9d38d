#include "engine/model/axis_options.h"

#include "engine/json/json_read.h"

namespace kg::engine {
namespace {

std::optional<bool> axis_flag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return std::nullopt;
}

AxisLabelOptions read_axis_label_options(const Json& labels) {
    AxisLabelOptions o;
    o.visible = axis_flag(json_member(labels, "visible"));
    o.font_size = json_number(json_member(labels, "fontSize"));
    if (auto family = json_text(json_member(labels, "fontFamily"))) o.font_family = std::string(*family);
    o.custom_min = json_number(json_member(labels, "customMin"));
    o.custom_max = json_number(json_member(labels, "customMax"));
    o.custom_tick_interval = json_number(json_member(labels, "customTickInterval"));
    o.preferred_tick_interval = json_number(json_member(labels, "preferredTickInterval"));
    o.number_format = json_member(labels, "numberFormat");
    o.legacy_format = json_member(labels, "format");
    return o;
}

AxisOptions read_axis_options(const Json& axis) {
    AxisOptions o;
    o.id = std::string(json_text(json_member(axis, "id")).value_or(""));
    o.visible = axis_flag(json_member(axis, "visible"));
    o.enabled = axis_flag(json_member(axis, "enabled"));
    o.labels = read_axis_label_options(json_member(axis, "labels"));
    o.breaks = json_member(axis, "breaks");
    return o;
}

}  // namespace

ChartAxes read_chart_axes(const Json& document, bool horizontal, bool has_secondary_line) {
    ChartAxes axes;
    const Json& json = json_member(document, "axes");
    for (Side side : kAllSides) axes.sides[side] = read_axis_options(json_member(json, side_name(side)));

    axes.primary = horizontal ? Side::Bottom : Side::Left;
    if (axes.sides[axes.primary].id != "primaryRange") {
        for (Side side : {Side::Left, Side::Bottom, Side::Top, Side::Right}) {
            if (axes.sides[side].id == "primaryRange") {
                axes.primary = side;
                break;
            }
        }
    }
    if (has_secondary_line) {
        for (Side side : {Side::Right, Side::Left, Side::Top, Side::Bottom}) {
            if (axes.sides[side].id == "secondaryRange") {
                axes.secondary = side;
                break;
            }
        }
    }
    return axes;
}

}  // namespace kg::engine
