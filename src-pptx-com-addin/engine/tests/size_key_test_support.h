// Bubble chart contexts and a measurer of round widths for the size key tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>

#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::testing {

// Every character is 10 canvas pixels wide (the host answers in points at
// the host scale).
class TenPixelMeasurer : public text::TextMeasurer {
public:
    Result<double> measure(std::string_view text, const text::FontSpec&) override {
        return static_cast<double>(text.size()) * 7.5 * text::kHostWidthScale;
    }
    bool has_font(const text::FontSpec&) override { return true; }
};

// A scatter chart with the sizes 10, 40 and 100 (header ["", "X", "Y", "Size",
// "Group"]) and the given `sizeKey`, with further options merged over it.
inline ChartContext bubble_context(Json size_key, Json rows = nullptr, Json options = Json::object()) {
    if (rows.is_null()) rows = Json::array({{"a", 1, 1, 10, "G"}, {"b", 2, 2, 40, "G"}, {"c", 3, 3, 100, "G"}});
    Json data = Json::array({Json::array({"", "X", "Y", "Size", "Group"})});
    for (const Json& row : rows) data.push_back(row);
    Json d = {{"chartType", "scatter"},
              {"canvas", {{"width", 800}, {"height", 450}}},
              {"seriesData", data},
              {"sizeKey", std::move(size_key)}};
    if (options.is_object()) d.merge_patch(options);
    std::optional<ChartModel> model = build_chart_model(d);
    EXPECT_TRUE(model) << d.dump();
    return ChartContext{model ? std::move(*model) : ChartModel{}, {}};
}

inline text::TextMetrics ten_pixel_metrics(const ChartContext& context, TenPixelMeasurer& measurer) {
    text::TextMetrics m;
    m.context = &context;
    m.measurer = &measurer;
    return m;
}

}  // namespace kg::chart::testing
