/*
 * Covers the helpers that rank property names near a mistyped one, from edit distance through the
 * nearness test to the final list, and two unrelated helpers for the edges of shaded regions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/key_suggestions.h"
#include "src-pptx-com-addin/engine/shaded_regions/region_edges.h"

namespace kg::chart {
namespace {

TEST(KeySuggestions, EditDistanceIgnoresCaseAndCountsScalars) {
    EXPECT_EQ(edit_distance("fontsize", "fontSize"), 0u);
    EXPECT_EQ(edit_distance("colr", "color"), 1u);
    EXPECT_EQ(edit_distance("", "abc"), 3u);
    // Two replacements, k to s and e to i, and the added g.
    EXPECT_EQ(edit_distance("kitten", "sitting"), 3u);
    // One scalar each, whatever their UTF-8 length.
    EXPECT_EQ(edit_distance("\xC3\xA9t\xC3\xA9", "ete"), 2u);          // été / ete
    EXPECT_EQ(edit_distance("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"), 0u);  // ÉTÉ / été
    // Full lower-case mapping: U+0130 (İ) becomes i + U+0307.
    EXPECT_EQ(edit_distance("\xC4\xB0", "i\xCC\x87"), 0u);
}

TEST(KeySuggestions, NearKeyMatch) {
    EXPECT_TRUE(near_key_match("fontsize", "fontSize"));
    EXPECT_TRUE(near_key_match("colr", "color"));
    EXPECT_FALSE(near_key_match("x", "labelContent"));
    EXPECT_TRUE(near_key_match("Format", "numberFormat"));  // contained
    EXPECT_TRUE(near_key_match("foo", "footnote"));
    EXPECT_TRUE(near_key_match("numberFormatAbsolute", "numberFormat"));  // the other way round
    // 12 characters allow distance 4; 7 allow 2.
    EXPECT_TRUE(near_key_match("abcdefghijkl", "abcdefghwxyz"));
    // The first seven letters agree and five differ, one over the limit.
    EXPECT_FALSE(near_key_match("abcdefghijkl", "abcdefgvwxyz"));
    EXPECT_TRUE(near_key_match("abcdefg", "abcdexy"));
    // Three letters differ where two are allowed.
    EXPECT_FALSE(near_key_match("abcdefg", "abcdwxy"));
}

TEST(KeySuggestions, OrderIsByDistanceThenGivenOrder) {
    // The distances are 1 for "color", 2 for "colors" and 3 for "fill", whichever way the keys are
    // given.
    EXPECT_EQ(nearest_key_order({"color", "colors", "fill"}, "colr"),
              (std::vector<std::string>{"color", "colors", "fill"}));
    EXPECT_EQ(nearest_key_order({"fill", "colors", "color"}, "colr"),
              (std::vector<std::string>{"color", "colors", "fill"}));
    // All three are one edit away. "b" is given first but comes last, so ties are sorted here, and
    // the repeated "abx" is listed once.
    EXPECT_EQ(suggest_keys({"b", "abx", "aby", "abx"}, "ab"), (std::vector<std::string>{"abx", "aby", "b"}));
}

TEST(RegionEdges, ShiftMovesNumbersOnly) {
    using namespace shaded_regions;
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so a bare sum compared exactly would not equal
    // 0.3.
    EXPECT_EQ(shift_edge_value(ValueEdge{0.1}, 0.2), RegionYEdge(ValueEdge{0.3}));
    EXPECT_EQ(shift_edge_value(ValueEdge{-5}, 2.5), RegionYEdge(ValueEdge{-2.5}));
    // An edge that names a place instead of a number has nothing to add to and stays as it is.
    EXPECT_EQ(shift_edge_value(EndEdge{true}, 3), RegionYEdge(EndEdge{true}));
    EXPECT_EQ(shift_edge_value(LevelLineEdge{"L1"}, 3), RegionYEdge(LevelLineEdge{"L1"}));
}

TEST(RegionEdges, ScaleExtentFollowsTheOrientation) {
    // Any scale type will do; it is handed back unchanged beside the pixels.
    struct FakeScale {
        double start, end;
    };
    const Rect plot{10, 20, 300, 200};
    // Horizontally the extent runs from the left, 10, to 10 + 300. Vertically it starts at the
    // bottom, 20 + 200, and ends at the top, 20, because pixel rows grow downwards.
    auto h = shaded_regions::scale_with_pixel_extent(FakeScale{0, 100}, true, plot);
    EXPECT_EQ(h.start_pixel, 10);
    EXPECT_EQ(h.end_pixel, 310);
    EXPECT_EQ(h.scale.end, 100);
    auto v = shaded_regions::scale_with_pixel_extent(FakeScale{0, 100}, false, plot);
    EXPECT_EQ(v.start_pixel, 220);
    EXPECT_EQ(v.end_pixel, 20);
}

}  // namespace
}  // namespace kg::chart
