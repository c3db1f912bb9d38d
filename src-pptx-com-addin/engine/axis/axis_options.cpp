#include "engine/axis/axis_options.h"

#include <algorithm>

#include "engine/json/json_read.h"
#include "engine/model/chart_model.h"

namespace kg::engine {
namespace {

bool has_id(const Json& axis, std::string_view id) {
    auto text = json_text(json_member(axis, "id"));
    return text && *text == id;
}

}  // namespace

const Json& primary_axis_options(const ChartModel& model) {
    const Json& axes = json_member(model.document, "axes");
    const Json& primary = json_member(axes, model.horizontal ? "bottom" : "left");
    if (has_id(primary, "primaryRange")) return primary;
    for (const char* side : {"left", "bottom", "top", "right"}) {
        const Json& axis = json_member(axes, side);
        if (has_id(axis, "primaryRange")) return axis;
    }
    return primary;
}

const Json* secondary_axis_options(const ChartModel& model) {
    if (!model.line_series) return nullptr;
    const auto& flags = model.line_series->secondary_line;
    if (std::none_of(flags.begin(), flags.end(), [](bool b) { return b; })) return nullptr;
    const Json& axes = json_member(model.document, "axes");
    for (const char* side : {"right", "left", "top", "bottom"}) {
        const Json& axis = json_member(axes, side);
        if (has_id(axis, "secondaryRange")) return &axis;
    }
    return nullptr;
}

const Json& axis_labels(const Json& axis) { return json_member(axis, "labels"); }

}  // namespace kg::engine
