#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/text/tests/fixture_fonts.h"

namespace kg::addin::text {
namespace {

using testing::FixtureMeasurer;
using testing::style;

TEST(MeasureText, SumsAdvancesPerLineAndScalesTheBlock) {
    FixtureMeasurer m;
    ASSERT_TRUE(m.measurer);
    struct Case {
        const char* text;
        double width, height;
        std::uint64_t lines;
    } cases[] = {
        {"", 0, 12.1171875, 1},                      // empty: one line of width 0
        {"ab", 10.6025390625, 12.1171875, 1},        // (5 + 5.5) x 517/512
        {"ab\nx", 10.6025390625, 24.234375, 2},      // the wider line; two lines high
        {"x\r\nab", 10.6025390625, 24.234375, 2},    // CR LF is one break
        {"ab\n", 10.6025390625, 24.234375, 2},       // a final break opens an empty line
        {"a\tb", 45.9443359375, 12.1171875, 1},    // a tab runs to 4 em (40 pt), then b
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto size = m->measure_text(c.text, style("KgTest Sans", 10));
        ASSERT_TRUE(size) << size.error().text;
        EXPECT_DOUBLE_EQ(size->width, c.width);
        EXPECT_DOUBLE_EQ(size->height, c.height);
        EXPECT_EQ(size->lines, c.lines);
    }
}

TEST(MeasureText, KerningPairsApplyFromTwelvePoints) {
    FixtureMeasurer m;
    // 11.5 pt: each 600-unit advance is 6.9 -> 6.875; no pair.
    EXPECT_DOUBLE_EQ(m->measure_text("AV", style("KgTest Sans", 11.5))->width, 13.88427734375);
    // 12 pt: 7.2 -> 7.25 each, and the A-V pair -0.96 -> -1.
    EXPECT_DOUBLE_EQ(m->measure_text("AV", style("KgTest Sans", 12))->width, 13.6318359375);
    // Pairs only between neighbours: "A V" has none.
    EXPECT_DOUBLE_EQ(m->measure_text("A V", style("KgTest Sans", 12))->width, 17.6708984375);
}

TEST(MeasureText, InvalidSizesFailWithTheSize) {
    FixtureMeasurer m;
    const struct {
        double size;
        const char* message;
    } cases[] = {{0, "font size 0"},
                 {-1.5, "font size -1.5"},
                 {std::numeric_limits<double>::quiet_NaN(), "font size NaN"},
                 {std::numeric_limits<double>::infinity(), "font size inf"}};
    for (const auto& c : cases) {
        const auto size = m->measure_text("ab", style("KgTest Sans", c.size));
        ASSERT_FALSE(size);
        EXPECT_EQ(size.error(), MeasureError::failed(c.message));
    }
    EXPECT_EQ(m->cached_measurements(), 0u);
}

TEST(MeasureText, FamilyInOtherLetterCaseIsAnsweredFromTheCache) {
    FixtureMeasurer m;
    const auto first = m->measure_text("ab", style("KgTest Sans", 10));
    const auto second = m->measure_text("ab", style("KGTEST SANS", 10));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(m->cached_measurements(), 1u);
    (void)m->measure_text("ab", style("KgTest Sans", 10.000000000000002));  // another size is another entry
    EXPECT_EQ(m->cached_measurements(), 2u);
}

TEST(MeasureText, EngineInterfaceAnswersPointsAndErrorCodes) {
    FixtureMeasurer m({"KgTestSans-Regular.ttf"});
    chart::text::TextMeasurer& host = *m.measurer;
    EXPECT_DOUBLE_EQ(*host.measure("ab", style("KgTest Sans", 10)), 10.6025390625);
    EXPECT_EQ(host.measure("ab", style("Nowhere", 10)).error().code, "font_missing");
    EXPECT_EQ(host.measure("ab", style("KgTest Sans", 0)).error().code, "measure_failed");
    EXPECT_TRUE(host.has_font(style("kgtest sans", 10)));
    EXPECT_FALSE(host.has_font(style("Nowhere", 10)));
}

TEST(MeasureWrapped, BreaksBetweenWordsAndInsideWideWords) {
    FixtureMeasurer m;
    // At 10 pt: a 5, b 5.5, x 5, i 2, W 9, space 2.5.
    const struct {
        const char* text;
        double max_width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 20, {""}},
        {"ab ab", 11, {"ab", "ab"}},
        {"ab ab", 24, {"ab ab"}},
        {"aaaaa x", 13, {"aa", "aa", "a x"}},  // a too-wide word's last piece goes on like a word
        {"W a", 5, {"W", "a"}},                // a character wider than the limit stands alone
        {"a  b", 6, {"a", "b"}},               // never a break inside a run of spaces
        {"a\n\nb", 20, {"a", "", "b"}},        // an empty paragraph is an empty line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto wrapped = m->measure_wrapped(c.text, style("KgTest Sans", 10), c.max_width);
        ASSERT_TRUE(wrapped) << wrapped.error().text;
        EXPECT_EQ(wrapped->line_texts, c.lines);
        EXPECT_EQ(wrapped->size.lines, c.lines.size());
    }
    const auto two = m->measure_wrapped("ab ab", style("KgTest Sans", 10), 11);
    EXPECT_DOUBLE_EQ(two->size.width, 10.6025390625);
    EXPECT_DOUBLE_EQ(two->size.height, 24.234375);
}

}  // namespace
}  // namespace kg::addin::text
