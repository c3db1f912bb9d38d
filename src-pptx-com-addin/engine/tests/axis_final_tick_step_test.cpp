#include "src-pptx-com-addin/engine/axis/final_tick_step.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/tests/axis_test_documents.h"
#include "src-pptx-com-addin/engine/axis/tick_steps.h"

namespace kg::chart {
namespace {

using test::chart_doc;
using test::model_of;

struct CountingMeasure {
    int calls = 0;
    double width = 0;
    std::vector<double> sizes;
    MeasureWidth fn() {
        return [this](std::string_view, double size, std::string_view) {
            ++calls;
            sizes.push_back(size);
            return width;
        };
    }
};

Json link(double min, double max, double interval) {
    return Json{{"scaleLink", {{"id", "a"}, {"range", {{"min", min}, {"max", max}, {"interval", interval}}}}}};
}

TEST(FinalTickStep, LinkedChartsTakeTheSharedInterval) {
    CountingMeasure measure;
    std::optional<double> no_secondary;
    ChartModel m = model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 80})}), link(0, 100, 20)));
    std::optional<double> secondary = 3;
    EXPECT_EQ(choose_final_tick_step(m, {}, measure.fn(), std::nullopt, secondary), 20);
    EXPECT_EQ(measure.calls, 0);
    EXPECT_EQ(secondary, 3);
    // Data below the link's minimum: the link is ignored.
    ChartModel low = model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 80})}), link(10, 100, 20)));
    EXPECT_EQ(choose_final_tick_step(low, {}, measure.fn(), std::nullopt, no_secondary),
              choose_tick_step_from_data(0, 80, 450, 12 * 1.3333 * 1.2, {}, {}, false, false));
    // 100 % charts: 0..100 must fit.
    Json rows = Json::array({Json::array({"A", 5, 6})});
    ChartModel pct = model_of(chart_doc("stackedBar100", rows, link(0, 100, 25)));
    EXPECT_EQ(choose_final_tick_step(pct, {}, measure.fn(), std::nullopt, no_secondary), 25);
    ChartModel pct90 = model_of(chart_doc("stackedBar100", rows, link(0, 90, 30)));
    EXPECT_NE(choose_final_tick_step(pct90, {}, measure.fn(), std::nullopt, no_secondary), 30);
}

TEST(FinalTickStep, VerticalChartsUseTheLabelSizeBetweenThePaddings) {
    CountingMeasure measure;
    std::optional<double> no_secondary;
    Json doc = chart_doc("stackedBar", Json::array({Json::array({"A", 37})}));
    doc["axes"]["left"]["labels"] = Json::object();  // no fontSize: 12 pt
    ChartModel m = model_of(doc);
    double step = choose_final_tick_step(m, {40, 60, 0, 0}, measure.fn(), std::nullopt, no_secondary);
    EXPECT_EQ(step, choose_tick_step_from_data(0, 37, 450 - 40 - 60, 15.9996 * 1.2, {}, {}, false, false));
    EXPECT_EQ(measure.calls, 0);
    doc["axes"]["left"]["labels"]["fontSize"] = 9;
    ChartModel m9 = model_of(doc);
    EXPECT_EQ(choose_final_tick_step(m9, {40, 60, 0, 0}, measure.fn(), std::optional<double>(4), no_secondary),
              choose_tick_step_from_data(0, 37, 350, 9 * 1.3333 * 1.2, {}, {true, 4}, false, false));
}

// A plot built over a step too short to hold it refuses that step: the
// wider step it takes leaves a taller plot, which would hold the narrower
// one again, and the padding passes would take turns between the two.
TEST(FinalTickStep, AStepThePlotBuiltOverItCannotHoldStaysOut) {
    CountingMeasure measure;
    std::optional<double> no_secondary;
    ChartModel m = model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 37})})));
    const double fresh = choose_final_tick_step(m, {}, measure.fn(), std::nullopt, no_secondary);
    std::optional<double> refused;
    const double wide = choose_final_tick_step(m, {}, measure.fn(), fresh, no_secondary, 30.0, refused);
    EXPECT_GT(wide, fresh);
    EXPECT_EQ(refused, std::optional<double>(fresh));
    // Over the wider step the plot holds the narrower one again: refused, it
    // stays out; with none refused it is taken again, and none is refused.
    EXPECT_GT(choose_final_tick_step(m, {}, measure.fn(), wide, no_secondary, 450.0, refused), fresh);
    EXPECT_EQ(refused, std::optional<double>(fresh));
    std::optional<double> none;
    EXPECT_EQ(choose_final_tick_step(m, {}, measure.fn(), wide, no_secondary, 450.0, none), fresh);
    EXPECT_EQ(none, std::nullopt);
}

TEST(FinalTickStep, HorizontalChartsMeasureThreeSampleLabels) {
    CountingMeasure measure;
    Json doc = chart_doc("stackedBar", Json::array({Json::array({"A", 37})}),
                         {{"orientation", "horizontal"},
                          {"axes", {{"left", {{"id", "domain"}}},
                                    {"bottom", {{"id", "primaryRange"}, {"labels", {{"fontSize", 12}}}}}}}});
    ChartModel m = model_of(doc);
    std::optional<double> secondary = 3;
    double step = choose_final_tick_step(m, {0, 0, 50, 30}, measure.fn(), std::nullopt, secondary);
    EXPECT_EQ(measure.calls, 3);
    // Widths of 0: the label size stands in.
    EXPECT_EQ(step, choose_tick_step_from_data(0, 37, 600 - 50 - 30, 12 * 1.3333 * 1.2, {}, {}, false, false));
    // Without a secondary axis the cached secondary step stays.
    EXPECT_EQ(secondary, 3);
    measure.width = 60;
    EXPECT_EQ(choose_final_tick_step(m, {0, 0, 50, 30}, measure.fn(), std::nullopt, secondary),
              choose_tick_step_from_data(0, 37, 520, 72, {}, {}, false, false));
}

TEST(FinalTickStep, HorizontalChartsRefitTheSecondaryStep) {
    CountingMeasure measure;
    Json rows = Json::array({Json::array({"Bars", 1, 2, 3}), Json::array({"L", 3, 20, 47})});
    Json doc = chart_doc("combo", rows,
                         {{"orientation", "horizontal"},
                          {"combo", {{"seriesTypes", {{"0", "bar"}, {"1", "line"}}}}},
                          {"axes", {{"left", {{"id", "domain"}}},
                                    {"bottom", {{"id", "primaryRange"}}},
                                    {"right", {{"id", "secondaryRange"}, {"boundSeries", {1}}}}}}});
    ChartModel m = model_of(doc);
    std::optional<double> secondary = 1234;
    choose_final_tick_step(m, {0, 0, 0, 0}, measure.fn(), std::nullopt, secondary);
    ASSERT_TRUE(secondary);
    EXPECT_NE(*secondary, 1234);
    EXPECT_EQ(*secondary, compute_secondary_axis_scale(m, ScaleOverride{600, 1.2 * 15.9996}, std::nullopt)->step);
}

TEST(FinalTickStep, CustomBoundsUseTheBoundedChoice) {
    CountingMeasure measure;
    std::optional<double> no_secondary;
    Json doc = chart_doc("stackedBar", Json::array({Json::array({"A", 37})}),
                         {{"axes", {{"left", {{"labels", {{"customMin", -7}}}}}}}});
    ChartModel m = model_of(doc);
    EXPECT_EQ(choose_final_tick_step(m, {0, 0, 0, 0}, measure.fn(), std::nullopt, no_secondary),
              choose_tick_step(-7, 37, 450, 12 * 1.3333 * 1.2, true, false, {}, {}, false, false));
}

TEST(SecondaryAxisSampleLabels, LowMiddleAndHighOfTheSecondaryData) {
    Json rows = Json::array({Json::array({"Bars", 1}), Json::array({"L", 47})});
    Json doc = chart_doc("combo", rows,
                         {{"combo", {{"seriesTypes", {{"0", "bar"}, {"1", "line"}}}}},
                          {"axes", {{"right", {{"id", "secondaryRange"}, {"boundSeries", {1}},
                                               {"labels", {{"fontSize", 12}}}}}}}});
    EXPECT_EQ(secondary_axis_sample_labels(model_of(doc)), (std::vector<std::string>{"0", "23.5", "47"}));
    EXPECT_TRUE(secondary_axis_sample_labels(model_of(chart_doc("stackedBar", rows))).empty());
}

}  // namespace
}  // namespace kg::chart
