// Number formats and signed value texts of annotation labels, and the level
// label between two values.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/tests/annotations_test_support.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/annotations/value_texts.h"

namespace kg::chart::annotations {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Wraps the fields in a custom number format. Fields left out stay absent, so the formatter's own
// defaults apply to them.
Json custom(Json fields) { return {{"mode", "custom"}, {"customFormat", std::move(fields)}}; }
// The full default format of annotation values, with every field written out because the tests
// compare the JSON as a whole. The absolute and the percentage default differ only in the postfix.
Json plain_custom(std::string postfix) {
    return custom({{"prefix", ""}, {"postfix", std::move(postfix)}, {"thousandSeparator", ","},
                   {"decimalSeparator", "."}, {"decimalPlaces", 0}, {"scaleDown", 0}});
}

// The sign is chosen first and the magnitude formatted after it, so halves round away from zero on
// both sides: -3.25 gives "-3.3%" and 1234.5 gives "+1,235". NaN is not at least 0 and so gets the
// minus, and it drops the postfix.
TEST(AnnotationSignedValueText, SignThenMagnitude) {
    const Json one_decimal_percent = custom({{"decimalPlaces", 1}, {"postfix", "%"}});
    struct Case {
        double value;
        Json format;
        std::string text;
    };
    const std::vector<Case> cases = {
        {2.5, nullptr, "+2.5"},
        {-2.5, nullptr, "-2.5"},
        {0, nullptr, "+0"},
        {-0.0, nullptr, "+0"},  // negative zero is not below 0
        {-3.25, one_decimal_percent, "-3.3%"},
        {1234.5, custom({{"decimalPlaces", 0}}), "+1,235"},
        {kNaN, nullptr, "-NaN"},
        {kNaN, one_decimal_percent, "-NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(signed_value_text(c.value, c.format), c.text) << c.value;
}

TEST(AnnotationNumberFormat, EntryFormatsAndDefaults) {
    const Json data_format = custom({{"decimalPlaces", 2}});
    const Json totals_format = custom({{"decimalPlaces", 3}});
    // Two and three decimals keep the data label and the total format apart, so the result shows
    // which of them was followed.
    const Json document = {
        {"annotations", {{"dataLabels", {{"numberFormat", data_format}}}, {"totals", {{"numberFormat", totals_format}}}}}};
    struct Case {
        std::string name;
        Json document, entry;
        bool percentage;
        Json format;
    };
    // The two kinds have different defaults: absolute values follow the data labels, percentages
    // do not. The "%" is part of the default only, so an entry's own customFormat without a
    // postfix prints none.
    const std::vector<Case> cases = {
        {"absolute follows the data labels by default", document, Json::object(), false, data_format},
        {"absolute default without data label format", Json::object(), Json::object(), false, plain_custom("")},
        {"absolute: a non-object is the default", document, {{"numberFormatAbsolute", "x"}}, false, data_format},
        {"percentage default: plain with %", document, Json::object(), true, plain_custom("%")},
        {"percentage: a non-object is the default", document, {{"numberFormatPercentage", 3}}, true,
         plain_custom("%")},
        {"own custom format is taken whole", document,
         {{"numberFormatPercentage", custom({{"decimalPlaces", 1}})}}, true, custom({{"decimalPlaces", 1}})},
        {"own object without customFormat gets the postfix", document,
         {{"numberFormatPercentage", {{"mode", "custom"}}}}, true, plain_custom("%")},
        {"own link followed", document,
         {{"numberFormatAbsolute", {{"mode", "linked"}, {"source", "totalLabels"}}}}, false, totals_format},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(annotation_number_format(label_number_formats(c.document), read_annotation_style(c.entry), c.percentage),
                  c.format);
    }
}

// The two values and the texts expected for the change between them. The percentage is written
// without the parentheses that it gets as the second line.
struct LevelCase {
    std::string chart_type;
    double start, end;
    std::string absolute, percentage;
};

// The percentage is (end - start) / |start|, so its sign follows the direction of the change even
// below zero: -40 to -20 is 20 / 40 = +50%. A start of 0 would divide by zero and gives "+0%"
// instead. In a 100% chart the values are percentages already, so 20 to 35 is +15%, not +75%.
TEST(AnnotationLevelLabel, TextsFromTwoValues) {
    const AnnotationStyle entry = read_annotation_style({{"displayMode", "absoluteWithPercentage"}});
    const std::vector<LevelCase> cases = {
        {"stackedBar", 50, 75, "+25", "+50%"},
        {"stackedBar", -50, -75, "-25", "-50%"},  // relative to |start|
        {"stackedBar", -40, -20, "+20", "+50%"},
        {"stackedBar", 0, 10, "+10", "+0%"},      // no change relative to 0
        {"stackedBar", kNaN, 10, "-NaN", "-NaN"},
        {"stackedBar100", 20, 35, "+15", "+15%"},  // percentage points
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.chart_type + " " + std::to_string(c.start) + " -> " + std::to_string(c.end));
        const ChartContext context = test::annotation_context(c.chart_type);
        // Holds the address of the context of this round, so both are created anew for each case,
        // the context first.
        const text::TextMetrics metrics{&context, nullptr, nullptr};
        const auto lines = level_label_lines(metrics, entry, c.start, c.end);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, c.absolute);
        EXPECT_EQ(lines[1].text, "(" + c.percentage + ")");
        // The items must match the lines in number, order and width, since box sizes are worked
        // out from the items and texts are drawn from the lines.
        const auto items = level_label_items(metrics, entry, c.start, c.end);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1].width, lines[1].width);
    }
}

TEST(AnnotationLevelLabel, LinesUseTheLevelKindAndFormats) {
    const ChartContext context = test::annotation_context(
        "stackedBar", {{"annotations", {{"dataLabels", {{"numberFormat", custom({{"decimalPlaces", 1}})}}}}}});
    const text::TextMetrics metrics{&context, nullptr, nullptr};
    // "absolute" is listed first to show that the list order is kept. The circle is not the
    // default shape, so the size check below would fail if the entry's shape were ignored.
    const AnnotationStyle entry = read_annotation_style({{"labelParts", {"absolute", "label"}}, {"labelShape", "circle"}});
    const auto lines = level_label_lines(metrics, entry, 4, 6);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "+2.0");  // the data labels' format
    EXPECT_EQ(lines[1].text, "<text>");
    const auto items = label_items(lines);

    // Starts from the two values alone and must reach the same box as the lines measured above,
    // otherwise the space kept for a label would not fit what is drawn.
    const BoxSize extent = level_label_box_extent(metrics, entry, 4, 6);
    const BoxSize circle = label_box_size(items, "circle");
    EXPECT_EQ(extent.width, circle.width);
    EXPECT_EQ(extent.height, circle.height);
}

}  // namespace
}  // namespace kg::chart::annotations
