// The direct labels' text style and the per-series visibility check.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/direct_labels/direct_label_style.h"

namespace kg::chart {
namespace {

// Checks how a direct label's text style is resolved and which series have their label hidden. A
// style member is looked up in the series override, then in the shared directLabels text, then for
// some members in the legend text, and ends at a default. Passing std::nullopt instead of a series
// index asks for the shared style without overrides.
TEST(DirectLabelStyle, AnEmptyDocumentGivesTheDefaults) {
    EXPECT_EQ(direct_label_style(Json::object(), std::nullopt),
              (DirectLabelTextStyle{11.0, "#333333", "Arial", "normal", "normal", true}));
}

// The legend is bold here, yet the weight stays normal: weight is not among the borrowed members.
TEST(DirectLabelStyle, TheLegendLendsSizeColourAndFamilyOnly) {
    const Json doc = {{"legend", {{"text", {{"fontSize", 9}, {"fontWeight", "bold"}, {"fontColor", "#123456"}}}}}};
    const DirectLabelTextStyle style = direct_label_style(doc, std::nullopt);
    EXPECT_EQ(style.font_size, 9.0);
    EXPECT_EQ(style.font_weight, "normal");
    EXPECT_EQ(style.font_color, "#123456");
}

TEST(DirectLabelStyle, ASeriesOverrideChangesOnlyThatSeries) {
    const Json doc = {{"directLabels",
                       {{"text", {{"fontSize", 14}}}, {"overrides", {{"2", {{"text", {{"fontWeight", "bold"}}}}}}}}}};
    EXPECT_EQ(direct_label_style(doc, 2).font_weight, "bold");
    // The override sets just the weight, so the size still comes from the shared text.
    EXPECT_EQ(direct_label_style(doc, 2).font_size, 14.0);
    EXPECT_EQ(direct_label_style(doc, 1).font_weight, "normal");
    EXPECT_EQ(direct_label_style(doc, std::nullopt).font_weight, "normal");
    // The model keeps the same styles per series.
    const DirectLabelOptions options = read_direct_label_options(doc);
    // Both ways of reading a style must agree, with and without an override for the series.
    EXPECT_EQ(options.style_for(2), direct_label_style(doc, 2));
    EXPECT_EQ(options.style_for(1), direct_label_style(doc, std::nullopt));
}

TEST(DirectLabelStyle, MistypedMembersFallThrough) {
    const Json legend = {{"text", {{"fontColor", "#123456"}, {"fontSize", 9}}}};
    const Json doc = {{"directLabels", {{"text", {{"colorBySeries", "false"}, {"fontColor", 7}, {"fontSize", 0}}}}},
                      {"legend", legend}};
    const DirectLabelTextStyle style = direct_label_style(doc, std::nullopt);
    // The text "false" is no boolean, so the default true stands.
    EXPECT_TRUE(style.color_by_series);
    EXPECT_EQ(style.font_color, "#123456");
    EXPECT_EQ(style.font_size, 11.0);  // 0 is the default, without asking the legend
    const Json no_legend = {{"directLabels", {{"text", {{"fontColor", 7}, {"fontSize", -3}}}}}};
    EXPECT_EQ(direct_label_style(no_legend, std::nullopt).font_color, "#333333");
    // Only 0 is replaced by the default size; a negative size passes through unchanged.
    EXPECT_EQ(direct_label_style(no_legend, std::nullopt).font_size, -3.0);
}

// Keys are compared as text, so "02" does not address series 2. The values 0, null and "false" do
// not hide a label either.
TEST(DirectLabelVisible, OnlyTheBooleanFalseUnderTheSeriesKeyHides) {
    struct Case {
        Json overrides;
        bool series_2_visible;
    };
    const Case cases[] = {
        {{{"2", {{"visible", false}}}}, false},
        {{{"2", {{"visible", 0}}}}, true},
        {{{"2", {{"visible", nullptr}}}}, true},
        {{{"2", {{"visible", "false"}}}}, true},
        {{{"02", {{"visible", false}}}}, true},
        {{{"2", Json::object()}}, true},
    };
    for (const Case& c : cases) {
        const Json doc = {{"directLabels", {{"overrides", c.overrides}}}};
        EXPECT_EQ(direct_label_visible(read_direct_label_options(doc), 2), c.series_2_visible) << c.overrides.dump();
        // An override for one series must leave its neighbour visible.
        EXPECT_TRUE(direct_label_visible(read_direct_label_options(doc), 1)) << c.overrides.dump();
    }
    EXPECT_TRUE(direct_label_visible(read_direct_label_options(Json::object()), 0));
}

}  // namespace
}  // namespace kg::chart
