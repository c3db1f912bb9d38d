// Label parts, label texts, font families and the measured label lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/tests/annotations_test_support.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"

namespace kg::chart::annotations {
namespace {

using Parts = std::vector<std::string>;

// One entry and the parts expected for it. The kind matters because it limits which parts are
// allowed: "cagr" has no absolute line.
struct PartsCase {
    std::string name;
    Json entry;
    std::string kind;
    Parts parts;
};

// A labelParts array is filtered in list order, keeping each allowed name once: percentage, label,
// percentage, bogus leaves percentage, label. If nothing is left, the defaults apply: the value
// lines follow displayMode, or are just the percentage for cagr, and "label" goes in front only if
// the entry has a label text. A listed "label" is kept even without a text.
TEST(AnnotationLabelParts, ListedPartsThenDefaults) {
    const std::vector<PartsCase> cases = {
        {"listed: duplicates and unknown names dropped",
         {{"labelParts", {"percentage", "label", "percentage", "bogus"}}}, "difference", {"percentage", "label"}},
        {"listed: cagr has no absolute line", {{"labelParts", {"absolute", "percentage"}}}, "cagr", {"percentage"}},
        {"listed: non-text elements skipped", {{"labelParts", {1, nullptr, "absolute"}}}, "level", {"absolute"}},
        {"listed: nothing allowed falls back to the cagr default", {{"labelParts", {"absolute"}}}, "cagr",
         {"percentage"}},
        {"listed but not an array: displayMode decides",
         {{"labelParts", "absolute"}, {"displayMode", "absoluteWithPercentage"}}, "level", {"absolute", "percentage"}},
        {"empty list: label in front of the default", {{"labelParts", Json::array()}, {"label", "Growth"}}, "level",
         {"label", "percentage"}},
        {"percentageWithAbsolute", {{"displayMode", "percentageWithAbsolute"}}, "difference",
         {"percentage", "absolute"}},
        {"absolute", {{"displayMode", "absolute"}}, "difference", {"absolute"}},
        {"unknown displayMode", {{"displayMode", "Absolute"}}, "difference", {"percentage"}},
        {"cagr ignores displayMode", {{"displayMode", "absolute"}, {"label", "x"}}, "cagr", {"label", "percentage"}},
        {"blank label, text takes its place", {{"label", "  "}, {"text", " T "}}, "level", {"label", "percentage"}},
        {"blank label and non-text text: no label part", {{"label", "  "}, {"text", 5}}, "level", {"percentage"}},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(label_parts(read_annotation_style(c.entry), c.kind), c.parts);
    }
}

// The first of label and text that is still non-empty after trimming wins. A value that is not
// text counts as missing, and with neither usable the result is an empty string, also for an entry
// that is not an object.
TEST(AnnotationLabelText, LabelThenTextTrimmed) {
    const std::vector<std::pair<Json, std::string>> cases = {
        {{{"label", "  Growth  "}, {"text", "other"}}, "Growth"},
        {{{"label", "\u3000\u00a0"}, {"text", "\tNote\n"}}, "Note"},  // Unicode blanks
        {{{"label", 7}, {"text", "Note"}}, "Note"},
        {{{"label", ""}, {"text", " "}}, ""},
        {Json::object(), ""},
        {Json("not an object"), ""},
    };
    for (const auto& [entry, text] : cases) EXPECT_EQ(annotation_label_text(read_annotation_style(entry)), text) << entry.dump();
}

// The order is the entry, differenceArrows, dataLabels, the root of the document and finally
// Arial. Each case removes the source that won before it, so the next one in the chain shows.
TEST(AnnotationFontFamily, EntryThenDocumentChain) {
    const Json full = {{"fontFamily", "Root"},
                       {"annotations",
                        {{"differenceArrows", {{"fontFamily", "Diff"}}}, {"dataLabels", {{"fontFamily", "Data"}}}}}};
    // Leaves out differenceArrows, so the data labels' family is the next in line.
    const Json data_only = {{"fontFamily", "Root"}, {"annotations", {{"dataLabels", {{"fontFamily", "Data"}}}}}};
    struct Case {
        Json document, entry;
        std::string family;
    };
    const std::vector<Case> cases = {
        {full, {{"fontFamily", "Entry"}}, "Entry"},
        {full, {{"fontFamily", ""}}, ""},  // an empty text counts
        {full, {{"fontFamily", 3}}, "Diff"},
        {data_only, Json::object(), "Data"},
        {Json{{"fontFamily", "Root"}}, Json::object(), "Root"},
        {Json::object(), Json::object(), "Arial"},
    };
    for (const Case& c : cases) {
        // The document's part of the chain is resolved once, into label_font_family, and the
        // entry's family is then put before it.
        EXPECT_EQ(annotation_font_family(read_annotation_style(c.entry), read_annotation_options(c.document).label_font_family),
                  c.family)
            << c.entry.dump();
    }
}

// Same context and metrics as the builder tests need, again with context declared first because
// metrics takes its address.
class AnnotationLabelFont : public ::testing::Test {
protected:
    ChartContext context = test::annotation_context("stackedBar", {{"fontFamily", "Calibri"}});
    text::TextMetrics metrics{&context, nullptr, nullptr};

    // Expected widths are measured with the same metrics instead of being written as numbers. They
    // check that the label code passes the right text, the pixel size (points x 1.333) and the
    // document's family.
    double width_of(const std::string& text, double size_pt) const {
        return metrics.measure_width(text, size_pt * 1.333, "Calibri");
    }
};

TEST_F(AnnotationLabelFont, LinesTextsSizesColoursAndStacking) {
    // Each field tests one rule: "label" is listed without a text and shows "<text>",
    // fontSizePercentage changes only the percentage line, "#abc" is widened to "#AABBCC", and an
    // unreadable colour falls back to the default grey.
    const Json entry = {{"labelParts", {"label", "absolute", "percentage"}},
                        {"fontSize", 10},
                        {"fontSizePercentage", 6},
                        {"fontColorAbsolute", "#abc"},
                        {"fontColorPercentage", "no colour"}};
    const auto lines = annotation_label_font(metrics, read_annotation_style(entry), "difference", "+5", "+10%", 100);
    ASSERT_EQ(lines.size(), 3u);
    // Heights: 13.33 px -> floor(14.663 + 0.5) = 15; 7.998 px -> 9. The block
    // is 2 + 15 + 15 + 9 = 41 px tall around y = 100, so it starts at 79.5.
    const std::vector<LabelLine> expected = {
        {"label", "<text>", "#444444", 10, 10 * 1.333, width_of("<text>", 10), 15, 79.5 + 7.5},
        {"absolute", "+5", "#AABBCC", 10, 10 * 1.333, width_of("+5", 10), 15, 95.5 + 7.5},
        {"percentage", "(+10%)", "#666666", 6, 6 * 1.333, width_of("(+10%)", 6), 9, 111.5 + 4.5},
    };
    // Compares the doubles exactly, which works because the expected values are built by the same
    // products as the results.
    EXPECT_EQ(lines, expected);
}

// The first value line is plain and dark, the second gets parentheses and the lighter grey. The
// label between them does not count, so "+5" is the second value line although it is the third
// line of the block.
TEST_F(AnnotationLabelFont, ParenthesesAndGreysCountOnlyValueLines) {
    const Json entry = {{"labelParts", {"percentage", "label", "absolute"}}, {"label", "Gap"}};
    const auto lines = annotation_label_font(metrics, read_annotation_style(entry), "level", "+5", "+10%", 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "+10%");
    EXPECT_EQ(lines[0].colour, "#444444");
    EXPECT_EQ(lines[1].text, "Gap");
    EXPECT_EQ(lines[1].colour, "#444444");
    EXPECT_EQ(lines[2].text, "(+5)");
    EXPECT_EQ(lines[2].colour, "#666666");
    // Default size 8 pt: 10.664 px, 12 px tall; block 2 + 36 centred on 0.
    EXPECT_DOUBLE_EQ(lines[0].size, 8);
    // The lines cover -19 to -7, -6 to 6 and 7 to 19, which puts their centres at -13, 0 and 13.
    EXPECT_DOUBLE_EQ(lines[0].centre_y, -19 + 6);
    EXPECT_DOUBLE_EQ(lines[2].centre_y, 19 - 6);
}

// A value of the wrong JSON kind is treated as missing and is not converted: the text "12" does
// not become size 12, true is not a size, and 255 is not a colour.
TEST_F(AnnotationLabelFont, WrongKindsFallBack) {
    const Json entry = {{"fontSize", "12"}, {"fontSizePercentage", true}, {"fontColorPercentage", 255},
                        {"fontFamily", Json::array()}};
    const auto lines = annotation_label_font(metrics, read_annotation_style(entry), "cagr", "", "+3%", 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].size, 8);
    EXPECT_EQ(lines[0].colour, "#444444");
    EXPECT_DOUBLE_EQ(lines[0].width, width_of("+3%", 8));  // the document's family
}

TEST_F(AnnotationLabelFont, BoxExtentUsesTheEntryShape) {
    const Json pill = {{"displayMode", "absoluteWithPercentage"}};
    const Json circle = {{"displayMode", "absoluteWithPercentage"}, {"labelShape", "circle"}};
    const Json not_text = {{"displayMode", "absoluteWithPercentage"}, {"labelShape", 1}};
    // One set of items serves all three entries, because labelShape changes the box around the
    // lines but not the lines themselves.
    const auto items = label_items(annotation_label_font(metrics, read_annotation_style(pill), "difference", "+5", "+10%", 0));
    // Takes the whole way from entry to box, while the size lambda below starts from measured
    // items and a given shape. Equal pairs show that label_box_extent reads the shape from the
    // entry.
    const auto extent = [&](const Json& entry) {
        const BoxSize b = label_box_extent(metrics, read_annotation_style(entry), "difference", "+5", "+10%");
        return std::pair(b.width, b.height);
    };
    const auto size = [&](std::string_view shape) {
        const BoxSize b = label_box_size(items, shape);
        return std::pair(b.width, b.height);
    };
    EXPECT_EQ(extent(pill), size("pill"));
    EXPECT_EQ(extent(circle), size("circle"));
    // A labelShape that is not text gives the pill, just as a missing one does. An unknown text
    // would give a rectangle instead.
    EXPECT_EQ(extent(not_text), size("pill"));
}

// Metrics without a chart context have no document to take a family from, so the chain ends at
// Arial. Label measuring must therefore cope with a missing context.
TEST(AnnotationLabelFontWithoutContext, MeasuresInArial) {
    const text::TextMetrics metrics;
    const auto lines = annotation_label_font(metrics, AnnotationStyle{}, "level", "+1", "+2%", 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].width, metrics.measure_width("+2%", 8 * 1.333, "Arial"));
}

}  // namespace
}  // namespace kg::chart::annotations
