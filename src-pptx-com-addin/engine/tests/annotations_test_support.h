// Chart contexts and measuring for the annotation tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/engine/annotations/label_box.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::annotations::test {

// A two-category chart of `chart_type` with `extra` merged over the document.
inline ChartContext annotation_context(const std::string& chart_type = "stackedBar", Json extra = Json::object()) {
    Json doc = {{"chartType", chart_type},
                {"canvas", {{"width", 600}, {"height", 300}}},
                {"seriesData", Json::array({Json::array({"", "C0", "C1"}), Json::array({"A", 1, 2})})}};
    doc.merge_patch(extra);
    auto model = build_chart_model(doc);
    EXPECT_TRUE(model) << doc.dump();
    return ChartContext{std::move(*model), {}};
}

// The label item of one line at a document font size in points.
inline LabelItem item_at(double size_pt, double width) {
    const double px = size_pt * 1.333;
    return {px, width, std::fmax(px, std::floor(px * 1.1 + 0.5))};
}

}  // namespace kg::chart::annotations::test
