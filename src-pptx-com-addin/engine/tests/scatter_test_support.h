// Scatter chart contexts for the scatter tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/axis/axis_scale.h"

namespace kg::chart::testing {

// A scatter chart on a `width` x 450 canvas whose rows (name, x, y, size,
// category) follow the header, with the options merged over it.
inline ChartContext scatter_context(Json rows, Json options = Json::object(), double width = 800) {
    Json data = Json::array({Json::array({"", "X", "Y", "Size", "Group"})});
    for (const Json& row : rows) data.push_back(row);
    Json d = {{"chartType", "scatter"}, {"canvas", {{"width", width}, {"height", 450}}}, {"seriesData", data}};
    if (options.is_object()) d.merge_patch(options);
    std::optional<ChartModel> model = build_chart_model(d);
    EXPECT_TRUE(model) << d.dump();
    return ChartContext{model ? std::move(*model) : ChartModel{}, {}};
}

inline AxisScale scale_of(double min, double max, double step) {
    AxisScale s;
    s.min = min;
    s.max = max;
    s.step = step;
    return s;
}

// Bottom axis label options.
inline Json x_labels(Json labels) { return {{"axes", {{"bottom", {{"labels", std::move(labels)}}}}}}; }

}  // namespace kg::chart::testing
