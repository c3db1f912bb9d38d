/*
 * Checks how pie label text is made, from raw cells to a string that fits a given width. Cells are
 * read as numbers or text, values and shares are formatted, label_parts picks what to show,
 * label_text_parts joins it into separate parts, and fit_label_text shortens and measures them.
 * The parts stay separate because only the name may be shortened and because value parts can use
 * another font. The tests call each stage on its own with literal input, so a failure points at
 * one stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/model/pie_rows.h"
#include "src-pptx-com-addin/engine/pie/pie_label_text.h"
#include "src-pptx-com-addin/engine/pie/pie_value_texts.h"
#include "src-pptx-com-addin/engine/tests/pie_test_support.h"

namespace kg::chart {
namespace {

using namespace pie_test;
using Names = std::vector<std::string>;

// Unknown and repeated names are dropped from `labelParts` and the listed order is kept. If
// nothing usable remains, `displayType` decides, and if that does not suit the kind of label, a
// series label shows the name and a data label the value.
TEST(PieLabelParts, ListedPartsAndDisplayTypes) {
    struct Case {
        const char* options;
        bool series;
        Names expected;
    };
    // In the first case the second "percentage" and the unknown "value" go. "label_percentage"
    // works only for a series label and "percentage_absolute" does not, so the other kind of label
    // gets its default.
    const Case cases[] = {
        {R"({"labelParts": ["percentage", "text", "percentage", "value"]})", true, {"percentage", "text"}},
        {R"({"labelParts": [], "displayType": "label_percentage"})", true, {"text", "percentage"}},
        {R"({"labelParts": [], "displayType": "label_percentage"})", false, {"absolute"}},
        {R"({"labelParts": [7, "nope"], "displayType": "percentage"})", false, {"percentage"}},
        {R"({"displayType": "absoluteWithPercentage"})", false, {"absolute", "percentage"}},
        {R"({"displayType": "percentage_absolute"})", true, {"text"}},
        {R"({})", true, {"text"}},
        {R"({})", false, {"absolute"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(label_parts(Json::parse(c.options), c.series), c.expected) << c.options << " series " << c.series;
}

TEST(PieLabelParts, NameValueSharePattern) {
    // Adds no separators: " - " and the parentheses are already part of the texts that
    // label_text_parts returns.
    const auto joined = [](const std::vector<LabelTextPart>& parts) {
        std::string s;
        for (const LabelTextPart& p : parts) s += p.text;
        return s;
    };
    const std::vector<LabelTextPart> full = label_text_parts({"text", "absolute", "percentage"}, "North", "1,200", "25%");
    EXPECT_EQ(joined(full), "North - 1,200 (25%)");
    ASSERT_EQ(full.size(), 3u);
    // Only the name may be cut. A shortened number would read as a different value.
    EXPECT_TRUE(full[0].shortenable);
    EXPECT_FALSE(full[1].shortenable);

    // Without a name the first value stands bare and the second goes in parentheses, in the order
    // given.
    EXPECT_EQ(joined(label_text_parts({"percentage", "absolute"}, "North", "1,200", "25%")), "25% (1,200)");
    // The name comes first even when it is listed last.
    EXPECT_EQ(joined(label_text_parts({"absolute", "text"}, "North", "1,200", "25%")), "North - 1,200");
    EXPECT_TRUE(label_text_parts({"absolute"}, "North", "", "25%").empty());
    const std::vector<LabelTextPart> empty_name = label_text_parts({"text"}, "", "1", "2%");
    ASSERT_EQ(empty_name.size(), 1u);
    EXPECT_EQ(empty_name[0].text, "");
}

TEST(PieValueTexts, DefaultFormatsOfThePieDocument) {
    const Json document = pie_document();
    EXPECT_EQ(pie_value_texts(document, 1200, 25), (std::pair<std::string, std::string>{"1,200", "25%"}));
    // Without data-label options the value is written plainly and the share keeps "%".
    EXPECT_EQ(pie_value_texts(Json::object(), 1200.5, 12.4), (std::pair<std::string, std::string>{"1200.5", "12%"}));
    // A linked share format takes the format its source names.
    Json linked = document;
    linked["annotations"]["dataLabels"]["numberFormatPercentage"] = {{"mode", "linked"}, {"source", "dataLabels"}};
    // The percent sign belongs to the share's own format, so it disappears once the share follows
    // the value's format.
    EXPECT_EQ(pie_value_texts(linked, 1200, 25).second, "25");
}

TEST(PieCellReaders, NumberValueAndText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A string must be a number as a whole: " 7 " is accepted after trimming, but "7x" gives NaN
    // and not 7. Null reads as 0, whereas an array gives NaN.
    const struct {
        const char* cell;
        double expected;
    } cases[] = {{R"(" 7 ")", 7}, {R"("")", 0}, {R"("7x")", nan}, {"true", 1}, {"null", 0}, {"[]", nan}, {"2.5", 2.5}};
    for (const auto& c : cases) {
        const double v = json_number_value(Json::parse(c.cell));
        // NaN never equals itself, so EXPECT_EQ could not check these cases.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(v)) << c.cell;
        else EXPECT_EQ(v, c.expected) << c.cell;
    }
    EXPECT_EQ(pie_cell_text(Json("North")), "North");
    EXPECT_EQ(pie_cell_text(Json(2020)), "2020");
    // Only strings and numbers give a name; booleans and null leave it empty instead of printing
    // "true" or "null".
    EXPECT_EQ(pie_cell_text(Json(true)), "");
    EXPECT_EQ(pie_cell_text(Json()), "");
}

TEST(PieCellReaders, NonblankRowsSkipTheHeader) {
    const Json document = {{"seriesData", Json::parse(R"([["h", "v"], ["", null], ["", 0], ["only"], [false], 5,
                                                           [0, ""], [true], [3]])")}};
    // The result points into `document`, which must stay alive and unchanged while the rows are in
    // use.
    const std::vector<const Json*> rows = nonblank_series_rows(document);
    std::vector<std::string> kept;
    for (const Json* row : rows) kept.push_back(row->dump());
    // The bare 5 is not an array and is skipped, as are [false] and the row that starts with 0.
    // [true] and [3] show that a single filled cell is enough to keep a row.
    EXPECT_EQ(kept, (std::vector<std::string>{R"(["",0])", R"(["only"])", "[true]", "[3]"}));
    EXPECT_TRUE(nonblank_series_rows(Json{{"seriesData", 3}}).empty());
}

TEST(PieLabelFonts, SizesInPixels) {
    const PieLabelFonts defaults = pie_label_fonts(read_pie_options(Json::object()), read_data_label_options(Json::object()));
    // Points become pixels by the factor 1.333, not 4 / 3: 12 pt gives 15.996 and 10 pt gives
    // 13.33. With an exact 16 this comparison would fail.
    EXPECT_DOUBLE_EQ(defaults.series_size, 15.996);
    EXPECT_DOUBLE_EQ(defaults.data_size, 13.33);
    EXPECT_EQ(defaults.series_family, "Arial");
    const Json fonts_document = Json::parse(
        R"({"seriesLabels": {"fontSize": 9, "fontFamily": "Inter"}, "annotations": {"dataLabels": {"fontSize": "12"}}})");
    const PieLabelFonts set = pie_label_fonts(read_pie_options(fonts_document), read_data_label_options(fonts_document));
    EXPECT_DOUBLE_EQ(set.series_size, 11.997);
    EXPECT_EQ(set.series_family, "Inter");
    // The font size "12" is a string and is ignored, so the default of 10 pt remains.
    EXPECT_DOUBLE_EQ(set.data_size, 13.33);
}

TEST(PieMeasureTextBox, HeightFromLineRatiosOrRecording) {
    ChartContext context = pie_context();
    const text::TextMetrics metrics = metrics_with(context);
    // floor(16 x 1.0791 + 0.5) + floor(16 x 0.251 + 0.5) = 17 + 4.
    EXPECT_EQ(measure_text_box(metrics, "North", 16, "").second, 21);
    EXPECT_EQ(measure_text_box(metrics, "", 16, ""), (std::pair<double, double>{0, 0}));
    // A recorded height replaces the computed one. The key holds the size in tenths of a pixel,
    // 160 for 16 px. `metrics` points at `context`, so it sees this entry without being rebuilt.
    context.text_boxes.label_heights[{"North", 160}] = 30;
    EXPECT_EQ(measure_text_box(metrics, "North", 16, "").second, 30);
}

TEST(PieFitLabelText, ShortensTheNameBehindAnEllipsis) {
    const ChartContext context = pie_context();
    PieCharMeasurer measurer;  // 7.5 px a character
    const text::TextMetrics metrics = metrics_with(context, &measurer);
    const PieLabelFonts fonts;
    const std::vector<LabelTextPart> name{{"Sixteen chars ok", true, false}};  // 120 px

    // 60 / 7.5 = 8 characters fit, 3 of them for "...": the first 5 stay.
    FittedLabelText fitted = fit_label_text(metrics, name, 60, fonts);
    EXPECT_EQ(fitted.text, "Sixte...");
    // The limit is inclusive: 8 x 7.5 is exactly 60 and still fits.
    EXPECT_EQ(fitted.width, 60);

    // The fixed parts take their room first; the name keeps shrinking while too wide.
    const std::vector<LabelTextPart> with_value{{"Sixteen chars ok", true, false}, {" - 12", false, false}};
    fitted = fit_label_text(metrics, with_value, 60, fonts);
    // The result has 8 characters and fills the 60 px exactly, with the value untouched.
    EXPECT_EQ(fitted.text, "... - 12");  // 22.5 px of room: 3 characters, all of them for "..."

    // An infinite width means no limit, so the text is only measured.
    EXPECT_EQ(fit_label_text(metrics, name, std::numeric_limits<double>::infinity(), fonts).text, "Sixteen chars ok");
    // Nothing left to shorten: "..." alone is kept even when too wide.
    EXPECT_EQ(fit_label_text(metrics, name, 5, fonts).text, "...");
    EXPECT_EQ(fit_label_text(metrics, {}, 60, fonts).width, 0);
}

TEST(PieFitLabelText, LineBreaksInTheNameReadAsSpaces) {
    const ChartContext context = pie_context();
    PieCharMeasurer measurer;  // 7.5 px a character
    const text::TextMetrics metrics = metrics_with(context, &measurer);
    const PieLabelFonts fonts;
    const double wide = std::numeric_limits<double>::infinity();
    // A run of breaks is one space between words and nothing at the ends.
    const std::vector<LabelTextPart> name{{"\r\nNorth\n\nWest\r\n", true, false}, {" - 12", false, false}};
    const FittedLabelText fitted = fit_label_text(metrics, name, wide, fonts);
    EXPECT_EQ(fitted.text, "North West - 12");
    // The width is that of the cleaned text: 10 characters for "North West" and 5 for " - 12".
    // Counting the raw breaks would make it too wide.
    EXPECT_EQ(fitted.width, 15 * 7.5);
    EXPECT_EQ(fit_label_text(metrics, {{"\n\r\n", true, false}}, wide, fonts).text, "");
}

TEST(PieFitLabelText, ValuePartsInTheValueFont) {
    const ChartContext context = pie_context();
    PieCharMeasurer measurer;
    // With a fixed width per character both fonts would measure the same, and a part measured in
    // the wrong font would go unnoticed.
    measurer.em = 0.5;  // half the pixel size a character
    const text::TextMetrics metrics = metrics_with(context, &measurer);
    PieLabelFonts fonts;
    fonts.series_size = 10;
    fonts.data_size = 30;
    fonts.series_family = "";
    fonts.data_family = "";
    // The last flag selects the value font, but only for the value itself; the leading " - " stays
    // in the series font.
    const std::vector<LabelTextPart> parts{{"Ab", true, false}, {" - 12", false, true}};
    const FittedLabelText fitted = fit_label_text(metrics, parts, std::numeric_limits<double>::infinity(), fonts);
    EXPECT_EQ(fitted.text, "Ab - 12");
    EXPECT_NEAR(fitted.width, 2 * 5 + 3 * 5 + 2 * 15, 1e-9);  // "Ab" and " - " at 10 px, "12" at 30 px
    // That is 32 + 8. The 10 px series font alone would give 11 + 3 = 14, too low for the "12".
    EXPECT_EQ(fitted.height, 40);  // the value font's line: floor(30 x 1.0791 + 0.5) + floor(30 x 0.251 + 0.5)
}

}  // namespace
}  // namespace kg::chart
