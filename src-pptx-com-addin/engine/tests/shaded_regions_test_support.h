// A hand-made laid-out chart for the shaded-region tests: plot 600 x 400 at
// (100, 50) on an 800 x 500 canvas, value axis 0..100, so the value v stands
// at y = 450 - 4 v (x = 100 + 6 v on a horizontal chart), and three
// categories have their centres at 200, 400 and 600 (step 200).
#pragma once

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart::shaded_regions::test {

inline Json region_doc(const std::string& type, Json regions, Json extra = Json::object()) {
    Json doc = chart::test::category_doc(type, Json::array({"Q1", "Q2", "Q3"}),
                                          {Json::array({"A", 10, 20, 30}), Json::array({"B", 5, -5, 15})},
                                          std::move(extra));
    doc["canvas"] = {{"width", 800}, {"height", 500}};
    doc["annotations"]["shadedRegions"] = std::move(regions);
    return doc;
}

inline ChartLayout region_layout(const Json& doc, double min = 0, double max = 100) {
    ChartLayout layout{chart::test::context_of(doc)};
    ChartPaddings& p = layout.paddings;
    p.plot_left = 100;
    p.plot_top = 50;
    p.plot_width = 600;
    p.plot_height = 400;
    p.value_scale.min = min;
    p.value_scale.max = max;
    p.value_scale.step = 20;
    settle_value_scales(layout);
    return layout;
}

}  // namespace kg::chart::shaded_regions::test
