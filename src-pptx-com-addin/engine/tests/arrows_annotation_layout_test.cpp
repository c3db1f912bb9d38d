// The annotation layout driver on hand-laid charts (plot 800 x 500 at
// (100, 50), value axis 0..100): which kinds each chart type draws, in which
// order, and with how many edit handles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/arrows/annotation_layout.h"
#include "src-pptx-com-addin/engine/tests/fixed_plot_layout.h"

namespace kg::chart {
namespace {

// One entry of every kind: difference arrow "d", CAGR arrow "c", level arrow
// "l" and level line "h".
Json every_annotation_kind() {
    return {{"differenceArrows", {{"d", {{"start", 0}, {"end", 2}}}}},
            {"cagrs", {{"c", {{"start", 0}, {"end", 3}}}}},
            {"levelArrows", {{"l", {{"anchorPoints", {{{"columnIndex", 0}}, {{"columnIndex", 2}}}}}}}},
            {"levelLines", {{"h", {{"value", 30}}}}}};
}

std::unique_ptr<test::FixedPlotChart> annotated_chart(const std::string& type, double min, double max,
                                                      Json extra = Json::object()) {
    Json doc = test::category_doc(type, test::numbered_labels(4), {Json::array({"A", 20, 60, 40, 80})},
                                  std::move(extra));
    doc["canvas"] = {{"width", 1000}, {"height", 600}};
    doc["annotations"] = every_annotation_kind();
    auto chart = std::make_unique<test::FixedPlotChart>(
        test::FixedPlotChart{ChartLayout{test::context_of(doc)}, {}});
    test::fix_plot_layout(chart->layout, min, max, 20);
    test::stack_totals_from_model(chart->layout);
    chart->metrics = text::TextMetrics{&chart->layout.context, nullptr, nullptr};
    return chart;
}

std::vector<std::string> shape_keys(const std::vector<annotations::AnnotationShape>& shapes) {
    std::vector<std::string> keys;
    for (const auto& shape : shapes) keys.push_back(shape.key);
    return keys;
}

TEST(AnnotationLayout, KindsAndOrderByChartType) {
    const std::vector<std::string> level_lines = {"hll-line-h", "hll-label-h"};
    struct Case {
        const char* type;
        Json extra;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"stackedBar", Json::object(), {"d", "c", "l", "hll-line-h", "hll-label-h"}},
        {"clusteredBar", Json::object(), {"d", "c", "l", "hll-line-h", "hll-label-h"}},
        {"stackedBar", {{"orientation", "horizontal"}}, {"d", "c", "l", "hll-line-h", "hll-label-h"}},
        {"waterfall", Json::object(), {"d", "c", "l", "hll-line-h", "hll-label-h"}},
        // No CAGR arrow on bar-Mekko columns or on the points of a line.
        {"barMekko", Json::object(), {"d", "l", "hll-line-h", "hll-label-h"}},
        {"line", Json::object(), {"d", "l", "hll-line-h", "hll-label-h"}},
        // Areas and Mekko charts: level lines only.
        {"stackedArea", Json::object(), level_lines},
        {"mekko", Json::object(), level_lines},
    };
    // The same whether the arrow geometry (and its lanes) place the arrows.
    const FeatureSwitches switch_sets[] = {{false, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        for (const FeatureSwitches& switches : switch_sets) {
            SCOPED_TRACE(std::string(c.type) + " " + c.extra.dump() + " geometry " +
                         std::to_string(switches.arrow_geometry) + " lanes " + std::to_string(switches.arrow_lanes));
            const auto chart = annotated_chart(c.type, 0, 100, c.extra);
            EXPECT_EQ(shape_keys(layout_annotations(chart->layout, chart->metrics, switches)), c.keys);
        }
    }
}

TEST(AnnotationLayout, EmptyValueScaleDrawsNothingNotEvenLevelLines) {
    for (const double max : {0.0, -5.0}) {
        const auto chart = annotated_chart("stackedBar", 0, max);
        EXPECT_TRUE(layout_annotations(chart->layout, chart->metrics, {}).empty()) << max;
    }
}

TEST(AnnotationLayout, ArrowsOfferTheirEditHandles) {
    const auto chart = annotated_chart("stackedBar", 0, 100);
    const auto shapes = layout_annotations(chart->layout, chart->metrics, {});
    ASSERT_EQ(shape_keys(shapes).size(), 5u);
    EXPECT_EQ(shapes[0].handles.size(), 4u);  // difference arrow
    EXPECT_EQ(shapes[1].handles.size(), 5u);  // CAGR arrow
    EXPECT_EQ(shapes[2].handles.size(), 3u);  // level arrow
    EXPECT_EQ(shapes[0].elements.front().id, "annotation-d-line");
}

}  // namespace
}  // namespace kg::chart
