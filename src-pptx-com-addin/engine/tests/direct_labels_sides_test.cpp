// Side, placement, gap, anchors and manual offsets of direct labels.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// Checks the small geometry and option rules that the placing of direct labels rests on: side,
// gap, spacing, box anchor and manual offset. Rules that need options alone are fed through
// read_direct_label_options, while those that need a whole chart get a context from sides_chart.
// That helper merges a case's options over a one-category stacked bar document, so a case names
// just the members it changes; the second part of the context stays empty.
ChartContext sides_chart(Json options) {
    Json doc = {{"chartType", "stackedBar"},
                {"canvas", {{"width", 800}, {"height", 450}}},
                {"seriesData", Json::array({Json::array({"", "A"}), Json::array({"S", 1})})}};
    doc.merge_patch(options);
    std::optional<ChartModel> model = build_chart_model(doc);
    EXPECT_TRUE(model);
    return ChartContext{model ? std::move(*model) : ChartModel{}, {}};
}

// The side stays as configured in both orientations, while the placement is turned for horizontal
// charts: left becomes top and right becomes bottom. Matching is case-sensitive, so "LEFT" falls
// back to right.
TEST(DirectLabelSides, SideAndPlacement) {
    struct Case {
        Json options;
        Side side;
        Side placement;
    };
    const Case cases[] = {
        {Json::object(), Side::Right, Side::Right},
        {{{"directLabels", {{"side", "left"}}}}, Side::Left, Side::Left},
        {{{"directLabels", {{"side", "LEFT"}}}}, Side::Right, Side::Right},
        {{{"directLabels", {{"side", "left"}}}, {"orientation", "horizontal"}}, Side::Left, Side::Top},
        {{{"orientation", "horizontal"}}, Side::Right, Side::Bottom},
    };
    for (const Case& c : cases) {
        const DirectLabelOptions options = read_direct_label_options(c.options);
        EXPECT_EQ(direct_labels_side(options), c.side) << c.options.dump();
        EXPECT_EQ(direct_labels_placement(options), c.placement) << c.options.dump();
    }
}

// Visibility needs the boolean true, not the text "true". Orientation counts per type: a
// horizontal stacked bar keeps its labels, a horizontal line chart loses them.
TEST(DirectLabelSides, ShownOnlyForTrueOnTypesThatTakeThem) {
    const Json on = {{"visible", true}};
    EXPECT_TRUE(read_direct_label_options({{"chartType", "line"}, {"directLabels", on}}).shown);
    EXPECT_FALSE(read_direct_label_options({{"chartType", "line"}, {"directLabels", {{"visible", "true"}}}}).shown);
    EXPECT_FALSE(read_direct_label_options({{"chartType", "line"}}).shown);
    EXPECT_FALSE(read_direct_label_options({{"chartType", "line"}, {"orientation", "horizontal"}, {"directLabels", on}}).shown);
    EXPECT_TRUE(
        read_direct_label_options({{"chartType", "stackedBar"}, {"orientation", "horizontal"}, {"directLabels", on}}).shown);
    EXPECT_FALSE(read_direct_label_options({{"chartType", "clusteredBar"}, {"directLabels", on}}).shown);
}

// The result is true just when labels are shown, the chart is vertical and no right axis is drawn.
// An axis is switched off by the boolean false in enabled; the number 0 leaves it drawn.
TEST(DirectLabelSides, WithoutAxisOnlyWhenNoValueAxisIsDrawnBesideThem) {
    struct Case {
        Json options;
        bool without_axis;
    };
    const Json on = {{"visible", true}};
    const Case cases[] = {
        {{{"directLabels", on}}, true},
        {{{"directLabels", on}, {"axes", {{"right", {{"visible", true}}}}}}, false},
        {{{"directLabels", on}, {"axes", {{"right", {{"visible", true}, {"enabled", false}}}}}}, true},
        {{{"directLabels", on}, {"axes", {{"right", {{"visible", true}, {"enabled", 0}}}}}}, false},
        {{{"directLabels", on}, {"orientation", "horizontal"}}, false},
        {{{"directLabels", {{"visible", false}}}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(direct_labels_without_axis(sides_chart(c.options)), c.without_axis) << c.options.dump();
}

// The gap is 6 px at the default size 11 and grows in proportion: 22 gives 12, and 14 gives 7.64,
// which comes out as 7.5. Size 1 would give about 0.55 but is held at 1. Zero and negative sizes
// count as the default.
TEST(DirectLabelSides, GapScalesWithTheSharedFontSize) {
    struct Case {
        Json text;
        double gap;
    };
    const Case cases[] = {{{{"fontSize", 14}}, 7.5}, {{{"fontSize", 1}}, 1}, {{{"fontSize", 0}}, 6},
                          {Json::object(), 6},       {{{"fontSize", -4}}, 6}, {{{"fontSize", 22}}, 12}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(direct_label_gap(sides_chart({{"directLabels", {{"text", c.text}}}})), c.gap) << c.text.dump();
}

// Labels stacked beside the plot are 2 px apart. Labels in a row above or below it need more room,
// and that spacing grows with the font: 6 px at size 11, 12 px at size 22.
TEST(DirectLabelSides, SpacingBetweenLabels) {
    EXPECT_DOUBLE_EQ(direct_label_spacing(sides_chart(Json::object()), Side::Right), 2);
    EXPECT_DOUBLE_EQ(direct_label_spacing(sides_chart(Json::object()), Side::Top), 6);
    EXPECT_DOUBLE_EQ(direct_label_spacing(sides_chart({{"directLabels", {{"text", {{"fontSize", 22}}}}}}), Side::Bottom), 12);
}

// The anchor is the point of the label box that faces the plot: for a label on the right its left
// edge, x = 10, and on the left its right edge, 10 + 30 = 40. Top and bottom both use the centre,
// (25, 40).
TEST(DirectLabelSides, BoxAnchors) {
    const Rect box{10, 20, 30, 40};
    EXPECT_EQ(box_anchor_for_side(Side::Right, box), (CanvasPoint{10, 40}));
    EXPECT_EQ(box_anchor_for_side(Side::Left, box), (CanvasPoint{40, 40}));
    EXPECT_EQ(box_anchor_for_side(Side::Top, box), (CanvasPoint{25, 40}));
    EXPECT_EQ(box_anchor_for_side(Side::Bottom, box), (CanvasPoint{25, 40}));
}

// A missing or non-numeric member counts as 0. An offset of (0, 0), or a manualPlacement that is
// no object, gives no offset at all, so callers can tell a moved label from an unmoved one.
TEST(DirectLabelSides, ManualOffsets) {
    auto offset = [](Json manual) {
        return direct_label_manual_offset(
            read_direct_label_options({{"directLabels", {{"overrides", {{"1", {{"manualPlacement", manual}}}}}}}}), 1);
    };
    EXPECT_EQ(offset({{"dx", 3}}), (CanvasPoint{3, 0}));
    EXPECT_EQ(offset({{"dx", "a"}, {"dy", -2.5}}), (CanvasPoint{0, -2.5}));
    EXPECT_FALSE(offset({{"dx", 0}, {"dy", 0}}));
    EXPECT_FALSE(offset("3,4"));
}

}  // namespace
}  // namespace kg::chart
