// Named gaps, em spacing and the distance from an axis line to its labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/tests/blocks_test_support.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"

namespace kg::chart {
namespace {

using testing::blocks_context;
using T = SpacingToken;

// Each row must survive the round trip from name to token and back, so two rows that share a name
// but not a token fail here. The fixed count makes adding or removing a token a deliberate change
// to this test.
TEST(SpacingTable, TwentyOneTokensByName) {
    ASSERT_EQ(spacing_table().size(), 21u);
    for (const SpacingRow& row : spacing_table()) {
        const Result<SpacingToken> token = spacing_token_from_name(row.name);
        ASSERT_TRUE(token.ok()) << row.name;
        EXPECT_EQ(*token, row.token);
        EXPECT_EQ(spacing_token_name(row.token), row.name);
    }
    const Result<SpacingToken> unknown = spacing_token_from_name("titleAboveX");
    // The fatal assertion stops the test before error() is read from a result that holds a token.
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().message, "unknown spacing token titleAboveX");
}

// A missing, zero, negative or NaN size falls back to the token's unscaled gap. Otherwise the gap
// grows in proportion to the size, so TitleAbove goes from 3 to 6 at size 22, which makes 11 its
// reference size.
TEST(SpacingForKey, ScalesToHalfPixelsNeverBelowOne) {
    struct Case { T token; std::optional<double> size; double gap; };
    const Case cases[] = {
        {T::TitleAbove, std::nullopt, 3},
        {T::TitleAbove, 22, 6},
        {T::TitleAbove, 0, 3},
        {T::TitleAbove, -4, 3},
        {T::TitleAbove, std::nan(""), 3},
        {T::DirectLabelGap, 2, 1},     // 0.5 would be below 1
        {T::FootnoteAbove, 12, 4},     // reference size 6
        {T::FootnoteBelow, 12, 10},
        {T::LegendItemGap, 11, 9.5},
        {T::LegendItemGap, 12, 10.5},  // 2 x 12 x 9.5 / 11 = 20.73 -> 21 / 2
        {T::GuideGap, 11, 16},
        {T::CanvasEdge, 18, 6},
    };
    // Expected gaps are multiples of 0.5, which a double holds exactly, so plain equality is
    // enough. The -1 only labels a missing size in the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(spacing_for_key(c.token, c.size), c.gap) << spacing_token_name(c.token) << " " << c.size.value_or(-1);
}

TEST(EmSpacing, FiniteNonNegativeCappedAtSixEm) {
    // The spacing as the block reader takes it from `spacing.edge`.
    const auto em = [](Json value) {
        return em_spacing(read_text_block_options({{"spacing", {{"edge", std::move(value)}}}}).spacing_edge, 12);
    };
    EXPECT_EQ(em(Json(1)), 16);
    // 10 em is cut to 6 em, and 6 x 12 points x 4/3 gives 96 px.
    EXPECT_EQ(em(Json(10)), 6 * 12 * 4.0 / 3);
    EXPECT_EQ(em(Json(0)), 0);
    // A rejected value yields nullopt, which stays distinct from the valid spacing 0 above.
    EXPECT_EQ(em(Json(-1)), std::nullopt);
    // Infinity bypasses the reader here and is rejected as not finite, not capped at 6 em.
    EXPECT_EQ(em_spacing(std::numeric_limits<double>::infinity(), 12), std::nullopt);
    // A number written as a string is not converted.
    EXPECT_EQ(em(Json("2")), std::nullopt);
    EXPECT_EQ(em(Json()), std::nullopt);
}

TEST(AxisLabelOffset, LargerOfLabelGapAndTickExtent) {
    const Json ticks = {{"visible", true}};
    const Json short_ticks = {{"visible", true}, {"length", 4}};
    const Json zero_ticks = {{"visible", true}, {"length", 0}};
    struct Case { Json labels; const Json* ticks; double offset; };
    const Case cases[] = {
        {nullptr, nullptr, 8},                                      // default gap
        {{{"distanceFromAxis", 0}}, nullptr, 0},
        {{{"distanceFromAxis", -3}}, &ticks, 8},                    // tick extent alone: 6 + 2
        {{{"distanceFromAxis", 0}}, &zero_ticks, 8},                // length 0 counts as 6
        {{{"fontSize", 24}}, nullptr, 16},                          // 8 scaled by 24 / 12
        {{{"fontSize", 24}}, &short_ticks, 16},                     // ticks 4 + 4 = 8
        {{{"fontSize", 6}}, &ticks, 7.5},                           // gap 4; ticks 6 + max(1.5, 1)
        {{{"fontSize", 6}, {"distanceFromAxis", 20}}, &ticks, 10},  // 20 x 6 / 12
        {{{"distanceFromAxis", 3}, {"fontSize", "big"}}, nullptr, 3},
    };
    for (const Case& c : cases) {
        // The id has to name a value axis, because tick marks on any other axis are not reported
        // and the tick cases would then test the label gap alone.
        Json axis = {{"id", "primaryRange"}, {"labels", c.labels}};
        if (c.ticks) axis["tickMarks"] = *c.ticks;
        const AxisOptions options = read_axis_options(axis);
        EXPECT_EQ(axis_label_offset(options.labels, options.visible_tick_marks()), c.offset) << c.labels.dump();
    }
}

TEST(AxisLabelOffset, TickMarksOnlyOnValueAxes) {
    const Json marks = {{"visible", true}, {"length", 9}};
    // The null check finishes within the full expression, so the returned pointer is never used
    // after the temporary options are destroyed.
    const auto ticks = [](const Json& axis) { return read_axis_options(axis).visible_tick_marks() != nullptr; };
    EXPECT_TRUE(ticks({{"id", "primaryRange"}, {"tickMarks", marks}}));
    EXPECT_TRUE(ticks({{"id", "secondaryRange"}, {"tickMarks", marks}}));
    EXPECT_FALSE(ticks({{"id", "domain"}, {"tickMarks", marks}}));
    // An axis without an id does not count as a value axis.
    EXPECT_FALSE(ticks({{"tickMarks", marks}}));
    // Only the boolean true makes tick marks visible; the number 1 does not.
    EXPECT_FALSE(ticks({{"id", "primaryRange"}, {"tickMarks", {{"visible", 1}}}}));
}

TEST(BottomAxisLabelOffset, TrimmedGapOrTickExtent) {
    // 12-point labels, default distance 8, no tick marks: trim 4, max(2, 8 - 4).
    const auto offset = [](const Json& axis) { return bottom_axis_label_offset(read_axis_options(axis)); };
    EXPECT_EQ(offset({{"labels", {{"fontSize", 12}}}}), 4);
    EXPECT_EQ(offset({{"labels", {{"distanceFromAxis", 2}}}}), 2);   // trim / 2
    EXPECT_EQ(offset({{"labels", {{"fontSize", 24}}}}), 8);          // 16 - 8
    // The tick extent 6 + 2 = 8 is not trimmed, so it wins over the trimmed gap of 4.
    EXPECT_EQ(offset({{"id", "primaryRange"}, {"tickMarks", {{"visible", true}}}}), 8);
}

TEST(LegendSpacing, EmValuesAndDefaults) {
    const auto spacing = [](Json legend, std::string_view key) {
        return legend_spacing(blocks_context({{"legend", std::move(legend)}}),
                              key == "inner" ? SpacingSide::Inner : SpacingSide::Edge);
    };
    // legend.spacing in em is not capped.
    EXPECT_DOUBLE_EQ(spacing({{"spacing", {{"inner", 10}}}, {"text", {{"fontSize", 11}}}}, "inner"), 11 * 10 * 4.0 / 3);
    EXPECT_EQ(spacing({{"spacing", {{"edge", 1}}}}, "edge"), 16);  // 12 without a font size
    // Without a spacing entry the default inner gap scales with the legend's font size: 16 at 22
    // points, against 8 for an empty legend.
    EXPECT_EQ(spacing({{"text", {{"fontSize", 22}}}}, "inner"), 16);
    EXPECT_EQ(spacing(Json::object(), "inner"), 8);
    const Json top = {{"visible", true}, {"position", "topLeft"}, {"text", {{"fontSize", 22}}}};
    EXPECT_EQ(spacing(top, "edge"), 4);
    // The default edge gap depends on the position: 4 for the top legend above, nothing for one on
    // the right.
    EXPECT_EQ(spacing({{"visible", true}, {"position", "right"}}, "edge"), 0);
}

TEST(SizeKeySpacing, TopTakesTheLegendPair) {
    const ChartContext context = blocks_context({{"legend", {{"text", {{"fontSize", 22}}}}},
                                             {"sizeKey", {{"spacing", {{"edge", 1}}}, {"text", {{"fontSize", 22}}}}}});
    // Pairs hold the edge gap first, then the inner one. The size key's own 1 em edge would give
    // 22 x 4/3 = 29.33, so the 4 shows that it is ignored at the top.
    EXPECT_EQ(size_key_spacing(context, Side::Top), (std::pair{4.0, 16.0}));
    EXPECT_EQ(size_key_spacing(context, Side::Left), (std::pair{22 * 4.0 / 3, 16.0}));
    const ChartContext plain = blocks_context({{"sizeKey", {{"spacing", {{"edge", -1}, {"inner", 9}}}}}});
    // The negative edge is rejected and becomes the default 0, while 9 em is capped at 6 em,
    // unlike the legend's own spacing.
    EXPECT_EQ(size_key_spacing(plain, Side::Right), (std::pair{0.0, 6 * 12 * 4.0 / 3}));
    EXPECT_EQ(size_key_spacing(blocks_context({}), Side::Bottom), (std::pair{0.0, 8.0}));
}

}  // namespace
}  // namespace kg::chart
