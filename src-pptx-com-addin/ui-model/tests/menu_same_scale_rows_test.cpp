// The "Same scale" block of the context menu: on which labels it is added
// and which rows it holds.
#include "src-pptx-com-addin/ui-model/menu/same_scale_rows.h"

#include <gtest/gtest.h>

namespace kg::addin::menu {
namespace {

// Builds a document with two series and one category whose value axis, primaryRange, is on the
// left. Each member of extra replaces the top-level member of that name whole and is not merged
// into it, so passing axes would drop both default ones.
Json chart(const char* type, Json extra = Json::object()) {
    Json doc{{"chartType", type},
             {"canvas", {{"width", 600}, {"height", 450}}},
             {"seriesData", Json::array({Json::array({"", "C0", "C1"}), Json::array({"A", 5, 6})})},
             {"axes", {{"left", {{"id", "primaryRange"}}}, {"bottom", {{"id", "domain"}}}}}};
    for (const auto& [k, v] : extra.items()) doc[k] = v;
    return doc;
}

TEST(SameScaleRows, OnlyOnThePrimaryValueAxisLabelsOfAChartThatCanShare) {
    struct Case {
        Json doc;
        std::optional<std::string> key;
        bool applies;
    };
    Json right = chart("stackedBar");
    // The sides are swapped: the primary axis is on the right and the left one is secondary. The
    // last two cases accept axisLabel-right-1 and refuse axisLabel-left-1, so the side must follow
    // from the axis ids and not from the word "left".
    right["axes"] = {{"right", {{"id", "primaryRange"}}}, {"left", {{"id", "secondaryRange"}}}, {"bottom", {{"id", "domain"}}}};
    const Case cases[] = {
        {chart("stackedBar"), "axisLabel-left-0", true},
        {chart("line"), "axisLabel-left-3", true},
        {chart("stackedBar"), std::nullopt, false},              // the plot area
        {chart("stackedBar"), "axisLabel-bottom-0", false},      // the category axis
        {chart("stackedBar"), "axisLabel-left", false},          // no label index part
        {chart("stackedBar100"), "axisLabel-left-0", false},     // cannot share
        {chart("pie"), "axisLabel-left-0", false},
        {right, "axisLabel-right-1", true},
        {right, "axisLabel-left-1", false},                     // the secondary axis
    };
    for (const Case& c : cases) EXPECT_EQ(same_scale_block_applies(c.doc, c.key), c.applies) << c.key.value_or("none");
}

TEST(SameScaleRows, HeaderLinkAndUnlinkWhenLinked) {
    const std::vector<PortedMenuRow> alone = same_scale_rows(chart("stackedBar"), false);
    ASSERT_EQ(alone.size(), 3u);
    EXPECT_EQ(alone[0].row, (Json{{"kind", "separator"}}));
    EXPECT_EQ(alone[1].row.value("label", ""), "Same scale");
    EXPECT_TRUE(alone[1].row.value("header", false));
    // The fallback is the opposite of the expected value, so a header row with no enabled member
    // fails here as well.
    EXPECT_FALSE(alone[1].row.value("enabled", true));
    EXPECT_EQ(alone[2].row.value("id", ""), "scaleLink.link");
    EXPECT_EQ(alone[2].row.value("label", ""), "Link scale with the other charts on this slide");
    EXPECT_FALSE(alone[2].row.value("enabled", true));
    // The action can be read from the row even while the row is disabled.
    EXPECT_EQ(scale_link_action(alone[2].row), "link");
    for (const PortedMenuRow& r : alone) EXPECT_FALSE(r.command);

    // Two inputs differ from the first call: the document carries a string id and the second
    // argument is true. The link row becomes enabled and an unlink row follows it as the fourth.
    const std::vector<PortedMenuRow> linked = same_scale_rows(chart("stackedBar", {{"scaleLink", {{"id", "k1"}}}}), true);
    ASSERT_EQ(linked.size(), 4u);
    EXPECT_TRUE(linked[2].row.value("enabled", false));
    EXPECT_EQ(linked[3].row.value("label", ""), "Unlink scale");
    EXPECT_TRUE(linked[3].row.value("enabled", false));
    EXPECT_EQ(scale_link_action(linked[3].row), "unlink");
    // A numeric id is no link.
    EXPECT_EQ(same_scale_rows(chart("stackedBar", {{"scaleLink", {{"id", 3}}}}), true).size(), 3u);
    // A row with only a label yields no action rather than a default one.
    EXPECT_EQ(scale_link_action(Json{{"label", "Delete"}}), std::nullopt);
}

}  // namespace
}  // namespace kg::addin::menu
