// The anchor targets of the editing overlay on a hand-made layout: plot
// 800 x 500 at (100, 50) on a 1000 x 600 canvas, value axis 0..100 (value v
// at y = 550 - 5 v), four categories whose bars are 140 px wide starting at
// 130 + 200 i.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/edit_anchor_targets.h"
#include "src-pptx-com-addin/engine/tests/fixed_plot_layout.h"

namespace kg::chart {
namespace {

ChartLayout edit_targets_layout(const Json& doc, double max = 100) {
    ChartLayout layout{test::context_of(doc)};
    test::fix_plot_layout(layout, 0, max, 20);
    test::stack_totals_from_model(layout);
    return layout;
}

Json edit_targets_doc(const std::string& type, Json extra = Json::object()) {
    Json doc = test::category_doc(type, test::numbered_labels(4),
                                  {Json::array({"A", 10, 10, 10, 10}), Json::array({"B", 20, 20, 20, 20}),
                                   Json::array({"C", 30, nullptr, 30, 30})},
                                  std::move(extra));
    doc["canvas"] = {{"width", 1000}, {"height", 600}};
    return doc;
}

EditAnchorTargets targets_of(const Json& doc, double max = 100) {
    const ChartLayout layout = edit_targets_layout(doc, max);
    const text::TextMetrics metrics{&layout.context, nullptr, nullptr};
    return layout_level_lines_for_edit(layout, metrics);
}

TEST(EditAnchorTargets, StackedChartsHaveOneSlotPerCategoryDefaultingToTheTopmostPoint) {
    // Series C is a line without a point in category 1, so its anchor there does not resolve.
    const Json combo = {{"combo", {{"seriesTypes", {{"0", "bar"}, {"1", "bar"}, {"2", "line"}}}}}};
    const auto targets = targets_of(edit_targets_doc("combo", combo));
    ASSERT_EQ(targets.slots.size(), 4u);
    ASSERT_EQ(targets.slot_defaults.size(), 4u);
    EXPECT_EQ(targets.slots[1], (CategorySlot{false, 0, 1, 400}));
    // Its default is the top of series 1's segment (10 + 20).
    EXPECT_EQ(targets.slot_defaults[1], (ScreenAnchor{true, 400, 400}));
    EXPECT_TRUE(targets.slot_defaults[0].found);
    EXPECT_EQ(targets.slot_defaults[0].y, 400);  // the line's point at 30
    // 11 data points: category by category, series by series.
    ASSERT_EQ(targets.targets.size(), 11u);
    EXPECT_EQ(targets.targets[3].anchor, (std::variant<DataPointTarget, LevelLineTarget>{DataPointTarget{1, 0}}));
    EXPECT_EQ(targets.targets[5].anchor, (std::variant<DataPointTarget, LevelLineTarget>{DataPointTarget{2, 0}}));
}

TEST(EditAnchorTargets, ClusteredChartsHaveASlotPerVisibleSeries) {
    const Json hidden = {{"seriesVisibility", {{"overrides", {{"1", false}}}}}};
    const auto targets = targets_of(edit_targets_doc("clusteredBar", hidden));
    ASSERT_EQ(targets.slots.size(), 8u);
    // Bars 140 px wide, two visible series: slots of 70 px from 130.
    EXPECT_EQ(targets.slots[0], (CategorySlot{true, 0, 0, 165}));
    EXPECT_EQ(targets.slots[1], (CategorySlot{true, 2, 0, 235}));
    EXPECT_EQ(targets.slot_defaults[1], (ScreenAnchor{true, 235, 400}));
    // The hidden series still offers its points as targets.
    std::size_t hidden_targets = 0;
    for (const auto& target : targets.targets) {
        if (const auto* point = std::get_if<DataPointTarget>(&target.anchor)) hidden_targets += point->series == 1;
    }
    EXPECT_EQ(hidden_targets, 4u);

    Json reversed = hidden;
    reversed["bar"] = {{"reverseStackOrder", true}};
    const auto flipped = targets_of(edit_targets_doc("clusteredBar", reversed));
    EXPECT_EQ(flipped.slots[0], (CategorySlot{true, 2, 0, 165}));
    EXPECT_EQ(flipped.slots[1], (CategorySlot{true, 0, 0, 235}));
}

TEST(EditAnchorTargets, LevelLinesAddOneTargetPerVisibleLinePosition) {
    const Json lines = {{"annotations",
                         {{"levelLines",
                           {{"goal", {{"value", 40}}}, {"off", {{"value", 20}, {"visible", false}}}, {"bad", {{"value", "x"}}}}}}}};
    const auto targets = targets_of(edit_targets_doc("stackedBar", lines));
    std::vector<LevelLineTarget> levels;
    for (const auto& target : targets.targets) {
        if (const auto* line = std::get_if<LevelLineTarget>(&target.anchor)) {
            levels.push_back(*line);
            EXPECT_EQ(target.y, 350);
        }
    }
    ASSERT_FALSE(levels.empty());
    for (std::size_t p = 0; p < levels.size(); ++p) EXPECT_EQ(levels[p], (LevelLineTarget{"goal", p}));
    EXPECT_TRUE(std::holds_alternative<LevelLineTarget>(targets.targets.back().anchor));
}

TEST(EditAnchorTargets, HorizontalChartsPutTheValueAcross) {
    const auto targets = targets_of(edit_targets_doc("stackedBar", {{"orientation", "horizontal"}}));
    ASSERT_FALSE(targets.slot_defaults.empty());
    // Value 60 on 0..100 across the 800 px plot from x 100; category 0 centred in the first quarter of the height.
    EXPECT_EQ(targets.slot_defaults[0].x, 580);
    EXPECT_NEAR(targets.slot_defaults[0].y, 50 + 62.5, 1e-9);
}

TEST(EditAnchorTargets, NothingOnAnEmptyValueDomainOrWithoutCategories) {
    const auto empty_domain = targets_of(edit_targets_doc("stackedBar"), 0);
    EXPECT_TRUE(empty_domain.slots.empty());
    EXPECT_TRUE(empty_domain.slot_defaults.empty());
    EXPECT_TRUE(empty_domain.targets.empty());
    Json no_categories = test::category_doc("stackedBar", Json::array(), {Json::array({"A"})});
    EXPECT_TRUE(targets_of(no_categories).targets.empty());
}

}  // namespace
}  // namespace kg::chart
