/*
 * Checks the label in a donut's hole in three stages: choosing its texts and fonts, scaling and
 * stacking its lines, and placing them as draw elements. The shared document has slices of 30, 20
 * and 50, so the total is 100 and each value equals its percentage. A measurer that derives widths
 * from the character count replaces real fonts, which lets sizes and positions be worked out by
 * hand. Measuring happens in pixels, while font sizes and final element positions are in points,
 * at 0.75 pt to the pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/pie/pie_center_label.h"
#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/tests/pie_test_support.h"

namespace kg::chart {
namespace {

using namespace pie_test;

Json centre_document(const Json& centre_label) {
    return pie_document({{"seriesData", Json::parse(R"([["", ""], ["a", 30], ["b", "20"], ["c", 50]])")},
                         {"pie", {{"innerRadiusRatio", 0.5}, {"centerLabel", centre_label}}}});
}

// Flattens the lines to "role:text" in their stacking order, so a case checks the caption's
// position as well as its wording.
std::vector<std::string> centre_texts(const Json& centre_label) {
    const Json document = centre_document(centre_label);
    std::vector<std::string> out;
    for (const CenterLabelLine& line : center_label_texts(context_of(document).model, pie_slices(document)).lines)
        out.push_back(line.role + ":" + line.text);
    return out;
}

TEST(PieCenterLabelTexts, HeadlineByContent) {
    using Lines = std::vector<std::string>;
    // Slice numbers start at 0, so slice 1 is "b": 20, or 20% of 100. Slice 7 does not exist,
    // which drops the headline but keeps the caption. A number written with a decimal point is not
    // taken as an index, even 1.0, and both such cases show slice 0 with its 30. Custom texts are
    // trimmed, including the no-break space, and an empty or absent text produces no line.
    const struct {
        const char* centre;
        Lines expected;
    } cases[] = {
        {R"({"content": "total"})", {"headline:100"}},
        {R"({})", {"headline:100"}},
        {R"({"content": "slice", "slice": 1, "sliceMetric": "share"})", {"headline:20%"}},
        {R"({"content": "slice", "slice": 1})", {"headline:20"}},  // the value cell "20" is read as a number
        {R"({"content": "slice", "slice": 7, "caption": "Share"})", {"caption:Share"}},
        {R"({"content": "slice", "slice": 1.5})", {"headline:30"}},
        {R"({"content": "slice", "slice": 1.0})", {"headline:30"}},
        {R"({"content": "custom", "text": "  Hello\u00a0"})", {"headline:Hello"}},
        {R"({"content": "custom", "caption": " Total "})", {"caption:Total"}},
        {R"({"content": "custom", "text": "H", "caption": "C", "captionPosition": "above"})", {"caption:C", "headline:H"}},
        {R"({"content": "custom", "text": "H", "caption": "", "captionPosition": "above"})", {"headline:H"}},
    };
    for (const auto& c : cases) EXPECT_EQ(centre_texts(Json::parse(c.centre)), c.expected) << c.centre;
}

TEST(PieCenterLabelTexts, FontsAndWeights) {
    const Json document = centre_document(Json::parse(R"({"caption": "Total", "fontColor": "#123456"})"));
    const CenterLabelTexts texts = center_label_texts(context_of(document).model, pie_slices(document));
    EXPECT_EQ(texts.family, "Arial");
    ASSERT_EQ(texts.lines.size(), 2u);
    EXPECT_TRUE(texts.lines[0].bold);
    EXPECT_EQ(texts.lines[0].font_size, 20);
    EXPECT_EQ(texts.lines[0].color, "#123456");
    EXPECT_FALSE(texts.lines[1].bold);
    EXPECT_EQ(texts.lines[1].font_size, 10);
    EXPECT_EQ(texts.lines[1].color, "#123456");

    // Each weight setting affects its own line: the headline loses its default bold while the
    // caption gains it.
    const Json normal = centre_document(Json::parse(
        R"({"caption": "Total", "fontWeight": "normal", "captionFontWeight": "bold", "fontFamily": "Inter"})"));
    const CenterLabelTexts set = center_label_texts(context_of(normal).model, pie_slices(normal));
    EXPECT_EQ(set.family, "Inter");
    EXPECT_FALSE(set.lines[0].bold);
    EXPECT_TRUE(set.lines[1].bold);
}

TEST(PieCenterLabelFit, ScalesDownInStepsOfFivePercent) {
    const ChartContext context = pie_context();
    // The metrics keep a pointer to this object, so it must outlive them. Its request log is read
    // after the fit.
    PieCharMeasurer measurer;
    const text::TextMetrics metrics = metrics_with(context, &measurer);
    const std::vector<CenterLabelLine> pair{{"100", "headline", "#333333", 20, true, false},
                                            {"Total", "caption", "#333333", 10, false, false}};
    // Nothing fits a 5 px hole: the pair is measured at the scales 1, 0.95, ...
    // down to just below 0.45 (about 9 pt); just below 0.4 would be under 8 pt.
    EXPECT_FALSE(fit_center_label(5, metrics, "Arial", pair));
    std::vector<double> headline_points;
    for (const auto& [text, font] : measurer.requests)
        if (text == "100") headline_points.push_back(font.size_pt);
    // Twelve headline requests are the scales 1 to 0.45 in steps of 0.05. There is no further pass
    // for the headline alone, so dropping the caption is left to the layout.
    ASSERT_EQ(headline_points.size(), 12u);
    EXPECT_NEAR(headline_points.front(), 19.995, 1e-9);  // 20 pt x 1.333 px, back in points
    EXPECT_NEAR(headline_points[1], 18.99525, 1e-9);
    EXPECT_NEAR(headline_points.back(), 8.99775, 1e-9);

    // A single line stands centred on the hole.
    const std::vector<std::pair<double, double>> one_size{{40, 30}};
    // Each pair is width and height. The start is minus half the total height, here -30 / 2, and a
    // single line needs no gap.
    EXPECT_EQ(center_label_start_and_gap(one_size), std::make_pair(-15.0, 0.0));
    const std::vector<PlacedCenterLine> one = stack_center_lines(one_size, -15, 0, {pair[0]}, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].middle, 0);
    // Two lines: a gap of 0.15 x the taller line between them.
    const std::vector<std::pair<double, double>> two_sizes{{40, 30}, {30, 10}};
    // The total is 30 + 4.5 + 10 = 44.5, so the stack starts at -22.25 and the whole block, not
    // the headline, is centred on the hole.
    EXPECT_EQ(center_label_start_and_gap(two_sizes), std::make_pair(-22.25, 4.5));
    const std::vector<PlacedCenterLine> two = stack_center_lines(two_sizes, -22.25, 4.5, pair, 0.5);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_DOUBLE_EQ(two[0].middle, -22.25 + 15);
    EXPECT_DOUBLE_EQ(two[1].middle, -22.25 + 30 + 4.5 + 5);
    // The scale applies to the font size here, 20 x 0.5, while the measured sizes passed in are
    // used as they are.
    EXPECT_EQ(two[0].font_size, 10);

    // A headline under 8 pt never shows.
    EXPECT_FALSE(fit_center_label(500, metrics, "Arial", {{"100", "headline", "#333333", 7.5, true, false}}));
}

TEST(PieCenterLabelLayout, CaptionDroppedBeforeTheHeadline) {
    PieCharMeasurer measurer;
    measurer.em = 0.5;  // half the pixel size a character
    // Places the label around (200, 150) px with an outer radius twice the inner one, matching the
    // document's ratio of 0.5.
    const auto layout = [&](const Json& centre, double inner_radius) {
        const ChartContext context = context_of(centre_document(centre));
        return layout_pie_center_label(metrics_with(context, &measurer), pie_slices(context.model.pie_rows, context.model.pie),
                                       {200, 150, 2 * inner_radius, inner_radius});
    };
    const Json with_caption = {{"visible", true}, {"caption", "Total"}};

    const std::vector<DrawElement> roomy = layout(with_caption, 100);
    ASSERT_EQ(roomy.size(), 2u);
    EXPECT_EQ(roomy[0].id, "pieCenterLabel-headline");
    EXPECT_EQ(roomy[1].id, "pieCenterLabel-caption");
    EXPECT_EQ(roomy[0].text->text, "100");
    EXPECT_EQ(roomy[0].text->font_size, 20);
    EXPECT_TRUE(roomy[0].text->bold);
    EXPECT_EQ(roomy[0].text->align, "center");
    EXPECT_EQ(roomy[0].kind, ElementKind::Other);
    // "100" at 26.66 px: 39.99 px wide, 24 + 6 = 30 px high; the pair is 30 + 4.5 + 15 px high.
    EXPECT_NEAR(roomy[0].x, (200 - 39.99 / 2) * 0.75, 1e-9);
    // The headline's top is the top of the whole pair, half of 49.5 px above the centre.
    EXPECT_NEAR(roomy[0].y, (150 - 24.75) * 0.75, 1e-9);
    EXPECT_NEAR(roomy[0].height, 30 * 0.75, 1e-9);

    // Room for the headline alone (at full size), not for the pair above 8 pt.
    const std::vector<DrawElement> tight = layout(with_caption, 25.5 / 0.88);
    ASSERT_EQ(tight.size(), 1u);
    EXPECT_EQ(tight[0].id, "pieCenterLabel-headline");
    // Without the caption the headline is fitted afresh from full size, not at a scale already
    // reached for the pair.
    EXPECT_EQ(tight[0].text->font_size, 20);

    // A 7 pt headline is too small even in a roomy hole, and the caption does not appear without
    // it. The next two cases are a visible flag that is a string, and no hole at all.
    EXPECT_TRUE(layout({{"visible", true}, {"fontSize", 7}, {"caption", "Total"}}, 100).empty());
    EXPECT_TRUE(layout({{"visible", "true"}}, 100).empty());
    EXPECT_TRUE(layout(with_caption, 0).empty());
}

}  // namespace
}  // namespace kg::chart
