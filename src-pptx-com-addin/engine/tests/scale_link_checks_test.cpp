/*
 * Checks the questions asked before charts share a value axis: whether a chart may take part,
 * which side its axis is on, whether two charts' axis settings differ, and whether a linked range
 * can hold the data. The first three work on the JSON document, while the last needs a built model
 * and the samples of its primary axis. Documents are put together by small helpers, so each case
 * differs from its neighbour in little more than the property under test.
 */
#include "src-pptx-com-addin/engine/scale_link/scale_link.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/tests/axis_test_documents.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"

namespace kg::chart {
namespace {

using test::chart_doc;
using test::model_of;

// The values 5 and 6 are positive and small, so the tests that use this turn on the chart type or
// the settings rather than the data.
Json one_series(const char* type) { return chart_doc(type, Json::array({Json::array({"A", 5, 6})})); }

TEST(ScaleLinkRefusal, ChartsWithoutASharableAxis) {
    // Orientation is 0 for vertical, 1 for horizontal and 2 wherever a refusal is expected. The
    // two answers are checked together, so a type that becomes sharable has to change both.
    struct Case { Json doc; std::optional<std::string> refusal; std::uint8_t orientation; };
    Json horizontal = one_series("stackedBar");
    horizontal["orientation"] = "horizontal";
    Json scatter{{"chartType", "scatter"}, {"seriesData", {{"", "x", "y"}, {"p", 1, 2}}}};
    std::vector<Case> cases{
        {one_series("stackedBar"), std::nullopt, 0},
        {horizontal, std::nullopt, 1},
        {one_series("waterfall"), std::nullopt, 0},
        {one_series("stackedBar100"), kHundredPercentKeepsItsAxis, 2},
        {one_series("stackedArea100"), kHundredPercentKeepsItsAxis, 2},
        {one_series("donut"), kNoValueAxisToShare, 2},
        {one_series("pie"), kNoValueAxisToShare, 2},
        {one_series("mekko"), kNoValueAxisToShare, 2},
        {chart_doc("barMekko", Json::array({Json::array({"W", 1, 2}), Json::array({"A", 5, 6})})),
         kNoValueAxisToShare, 2},
        {scatter, kNoValueAxisToShare, 2},
        {one_series("bubble"), kNoValueAxisToShare, 2},
        {Json{{"chartType", "stackedBar"}}, kNoValueAxisToShare, 2},  // no seriesData: no model
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scale_link_refusal(c.doc), c.refusal) << c.doc.dump();
        EXPECT_EQ(scale_link_orientation(c.doc), c.orientation) << c.doc.dump();
    }
}

// The side is found by the axis id, not by position: the entries with the id "domain" are passed
// over. An empty axes object falls back to the default, left for a vertical chart, and an unknown
// chart type gives no side.
TEST(PrimaryValueAxisSide, DefaultSideOrTheFirstPrimaryRange) {
    Json h = one_series("stackedBar");
    h["orientation"] = "horizontal";
    h["axes"] = {{"bottom", {{"id", "primaryRange"}}}, {"left", {{"id", "domain"}}}};
    EXPECT_EQ(primary_value_axis_side(h), "bottom");
    Json v = one_series("stackedBar");
    v["axes"] = {{"left", {{"id", "domain"}}}, {"right", {{"id", "primaryRange"}}}};
    EXPECT_EQ(primary_value_axis_side(v), "right");
    v["axes"] = Json::object();
    EXPECT_EQ(primary_value_axis_side(v), "left");
    EXPECT_FALSE(primary_value_axis_side(Json{{"chartType", "radar"}}));
}

TEST(ValueAxisSettingsDiffer, StrictNumbersOnThePrimaryAxis) {
    // Writes to the left axis, the default side of a vertical stacked bar. operator[] creates the
    // missing objects on the way.
    auto with = [](Json labels) {
        Json d = one_series("stackedBar");
        d["axes"]["left"]["labels"] = std::move(labels);
        return d;
    };
    EXPECT_FALSE(value_axis_settings_differ(with({{"customMin", 0}}), with({{"customMin", 0}})));
    // 0 and 0.0 are equal as numbers but count as different here, because the JSON integer and the
    // JSON float are told apart.
    EXPECT_TRUE(value_axis_settings_differ(with({{"customMin", 0}}), with({{"customMin", 0.0}})));
    EXPECT_TRUE(value_axis_settings_differ(with({{"customTickInterval", 5}}), with(Json::object())));
    EXPECT_TRUE(value_axis_settings_differ(with({{"preferredTickInterval", 2}}), with({{"preferredTickInterval", 4}})));
    // Non-numbers count as absent.
    EXPECT_FALSE(value_axis_settings_differ(with({{"customMax", nullptr}}), with({{"customMax", "9"}})));
    // Label settings that do not shape the scale, such as the font size, make no difference.
    EXPECT_FALSE(value_axis_settings_differ(with({{"fontSize", 9}}), with({{"fontSize", 12}})));
    // No model for b: no difference.
    EXPECT_FALSE(value_axis_settings_differ(with({{"customMin", 1}}), Json{{"chartType", "pie"}}));
}

// The samples must come from the same model as the link, since the range is accepted or refused by
// them.
std::optional<ScaleLinkRange> linked_of(const ChartModel& m) {
    return linked_value_range(m, primary_axis_samples(m));
}

TEST(LinkedValueRange, OnlyWhenTheDataFits) {
    Json link{{"scaleLink", {{"id", "a"}, {"range", {{"min", 0}, {"max", 100}, {"interval", 20}}}}}};
    auto with_link = [&](const char* type, double value) {
        return model_of(chart_doc(type, Json::array({Json::array({"A", value})}), link));
    };
    // 90 lies within 0 to 100, so the stored range comes back unchanged, interval included. 120
    // passes the upper end and -1 the lower, and either one drops the whole range instead of
    // widening it.
    EXPECT_EQ(linked_of(with_link("stackedBar", 90)), (ScaleLinkRange{0, 100, 20}));
    EXPECT_FALSE(linked_of(with_link("stackedBar", 120)));
    EXPECT_FALSE(linked_of(with_link("stackedBar", -1)));
    // 100 % charts count their data as 0..100.
    EXPECT_TRUE(linked_of(with_link("stackedBar100", 500)));
    // Without a scaleLink there is no range, although 5 and 6 would fit.
    EXPECT_FALSE(linked_of(model_of(one_series("stackedBar"))));
}

}  // namespace
}  // namespace kg::chart
