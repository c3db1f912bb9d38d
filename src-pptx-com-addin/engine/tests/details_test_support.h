// Hand-built layouts for the details builder tests: a chart document read
// into its model, a plot rectangle and a value scale set by hand.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/details/chart_details.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart::testing {

// The document of a chart: `type`, a 600 x 400 canvas, the header row of
// `categories` and the `rows` (each ["name", values...]), with `options`
// merged over it.
inline Json details_document(std::string_view type, std::vector<std::string> categories, std::vector<Json> rows,
                             Json options = Json::object()) {
    Json header = Json::array({""});
    for (const std::string& c : categories) header.push_back(c);
    Json data = Json::array({header});
    for (const Json& row : rows) data.push_back(row);
    Json d = {{"chartType", type}, {"canvas", {{"width", 600}, {"height", 400}}}, {"seriesData", data}};
    d.merge_patch(options);
    return d;
}

// A layout of the document with the plot (100, 50, 400, 300) and a value
// axis min..max by step; stack totals as given.
inline ChartLayout details_layout(const Json& document, double min, double max, double step,
                                  std::vector<double> positive = {}, std::vector<double> negative = {},
                                  Rect plot = {100, 50, 400, 300}) {
    std::optional<ChartModel> model = build_chart_model(document);
    EXPECT_TRUE(model) << document.dump();
    ChartLayout layout;
    layout.edit_context() = ChartContext{model ? std::move(*model) : ChartModel{}, {}};
    AxisScale scale;
    scale.min = min;
    scale.max = max;
    scale.step = step;
    layout.paddings.value_scale = scale;
    layout.paddings.stack_totals = StackTotals{std::move(positive), std::move(negative)};
    layout.paddings.plot_left = plot.x;
    layout.paddings.plot_top = plot.y;
    layout.paddings.plot_width = plot.width;
    layout.paddings.plot_height = plot.height;
    settle_value_scales(layout);
    return layout;
}

inline std::vector<DrawElement> details_of(const ChartLayout& layout) {
    text::TextMetrics metrics;
    metrics.context = &layout.context;
    return build_chart_details(layout, metrics);
}

inline const DrawElement* element_by_id(const std::vector<DrawElement>& elements, std::string_view id) {
    for (const DrawElement& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

inline std::vector<std::string> ids_starting(const std::vector<DrawElement>& elements, std::string_view prefix) {
    std::vector<std::string> ids;
    for (const DrawElement& e : elements)
        if (e.id.starts_with(prefix)) ids.push_back(e.id);
    return ids;
}

// The id families in list order, runs of one family written once:
// "gridline-left", "axisLabel-bottom", "totalLabel", "dataLabel", "leadline",
// "legend".
inline std::vector<std::string> id_families(const std::vector<DrawElement>& elements) {
    std::vector<std::string> families;
    for (const DrawElement& e : elements) {
        std::string family = e.id.substr(0, e.id.find('-'));
        if (family == "gridline" || family == "axisLabel") family = e.id.substr(0, e.id.find('-', family.size() + 1));
        if (family.starts_with("legend")) family = "legend";
        if (families.empty() || families.back() != family) families.push_back(family);
    }
    return families;
}

}  // namespace kg::chart::testing
