// The drawing elements of placed direct labels.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/direct_labels/direct_label_elements.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_style.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"

namespace kg::chart {
namespace {

// Checks how a placed label becomes drawing elements: a text box, followed by a leader line where
// one is wanted, with canvas pixels turned into points at 0.75 each. placed_at builds a two-line
// label of series 4 by hand, and the first three tests adjust its anchor or flags before calling
// placed_label_elements. The last test runs direct_label_elements on a chart laid out from JSON,
// so it also covers which series get a label and what colour they take.
PlacedDirectLabel placed_at(double x, double y, double width, double height) {
    PlacedDirectLabel placed;
    placed.label.lines = {"North", "East"};
    placed.label.color = "#1E90FF";
    placed.label.style = direct_label_style(Json::object(), std::nullopt);
    placed.label.series = 4;
    placed.label.width = width;
    placed.label.height = height;
    placed.position_x = x;
    placed.position_y = y;
    // The anchor starts on the label's own position, so a leader has no length until a test moves
    // the anchor.
    placed.anchor_x = x;
    placed.anchor_y = y;
    return placed;
}

TEST(DirectLabelElements, ATextBoxInPointsAlignedAwayFromThePlot) {
    const std::vector<DrawElement> right = placed_label_elements(placed_at(100, 50, 40, 14), Side::Right);
    ASSERT_EQ(right.size(), 1u);
    const DrawElement& text = right[0];
    EXPECT_EQ(text.id, "directLabel-4");
    EXPECT_EQ(text.key, "directLabel-4");
    EXPECT_EQ(text.kind, ElementKind::Other);
    EXPECT_EQ(text.series, 4u);
    // For a label on the right, position_x is the left edge and position_y the vertical middle:
    // 100 x 0.75 = 75, (50 - 7) x 0.75 = 32.25, and 40 x 14 px become 30 x 10.5 points.
    EXPECT_EQ((Rect{text.x, text.y, text.width, text.height}), (Rect{75, 32.25, 30, 10.5}));
    ASSERT_TRUE(text.text);
    EXPECT_EQ(text.text->align, "left");
    EXPECT_EQ(text.text->text, "North\nEast");
    // The colour is label.color; the style set in placed_at carries the default font colour, which
    // must not win here.
    EXPECT_EQ(text.text->font_color, "#1E90FF");
    EXPECT_FALSE(text.fill);
    EXPECT_FALSE(text.tag);

    const std::vector<DrawElement> left = placed_label_elements(placed_at(100, 50, 40, 14), Side::Left);
    EXPECT_EQ(left[0].text->align, "right");
    // On the left the position is the right edge of the box: (100 - 40) x 0.75 = 45.
    EXPECT_DOUBLE_EQ(left[0].x, 45);
}

TEST(DirectLabelElements, ALabelAboveThePlotWithItsLeader) {
    PlacedDirectLabel placed = placed_at(200, 20, 60, 14);
    placed.anchor_x = 260;
    placed.anchor_y = 90;
    placed.leader = true;
    const std::vector<DrawElement> elements = placed_label_elements(placed, Side::Top);
    ASSERT_EQ(elements.size(), 2u);
    // Above the plot the position is the centre of the box: 200 - 60 / 2 = 170 and 20 - 14 / 2 =
    // 13, both still in pixels.
    EXPECT_DOUBLE_EQ(elements[0].x, 170 * 0.75);
    EXPECT_DOUBLE_EQ(elements[0].y, 13 * 0.75);
    EXPECT_EQ(elements[0].text->align, "center");
    const DrawElement& leader = elements[1];
    EXPECT_EQ(leader.id, "directLabelLeader-4");
    EXPECT_EQ(leader.kind, ElementKind::Line);
    EXPECT_EQ(leader.series, 4u);
    ASSERT_TRUE(leader.path);
    ASSERT_EQ(leader.path->size(), 3u);
    // Vertical first: down from the label's lower edge, then across to 3 px above the end.
    EXPECT_DOUBLE_EQ((*leader.path)[0].a, leader.path->at(1).a);
    EXPECT_DOUBLE_EQ(leader.path->at(2).a, 260 * 0.75);
    EXPECT_DOUBLE_EQ(leader.path->at(2).b, 87 * 0.75);
}

TEST(DirectLabelElements, BesideTagsAndShortLeaders) {
    PlacedDirectLabel beside = placed_at(300, 100, 40, 14);
    beside.beside = true;
    const std::vector<DrawElement> plain = placed_label_elements(beside, Side::Right);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].tag, "early");
    // A leader asked for but shorter than 4 px is left out.
    beside.leader = true;
    // The label starts at x = 300 on the anchor's height, so this leader would span just 2 px.
    beside.anchor_x = 298;
    EXPECT_EQ(placed_label_elements(beside, Side::Right).size(), 1u);
}

TEST(DirectLabelElements, NumberedBySeriesAndColouredByStyle) {
    const Json doc = {
        {"chartType", "stackedBar"},
        {"canvas", {{"width", 800}, {"height", 450}}},
        {"seriesData", Json::array({Json::array({"", "a", "b"}), Json::array({"S0", 1, 2}),
                                    Json::array({"S1", 2, 1}), Json::array({"S2", 3, 3})})},
        {"directLabels",
         {{"visible", true},
          {"text", {{"colorBySeries", false}, {"fontColor", "#00FF00"}}},
          {"overrides", {{"1", {{"visible", false}}}}}}}};
    const std::optional<ChartLayout> layout = layout_with_estimates(doc);
    ASSERT_TRUE(layout);
    std::vector<std::string> ids;
    for (const DrawElement& e : direct_label_elements(*layout, layout_text_metrics(*layout))) {
        ids.push_back(e.id);
        if (e.text) {
            // With colorBySeries false, the shared fontColor replaces the series colours.
            EXPECT_EQ(e.text->font_color, "#00FF00") << e.id;
        }
    }
    // The override key "1" hides S1. Ids carry the series index, so S2 stays 2 rather than closing
    // the gap.
    EXPECT_EQ(ids, (std::vector<std::string>{"directLabel-0", "directLabel-2"}));
}

}  // namespace
}  // namespace kg::chart
