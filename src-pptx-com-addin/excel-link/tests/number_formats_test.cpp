/*
 * Checks how spreadsheet number format codes turn into the JSON format object a chart takes. One
 * test walks a table of codes with the fields expected from each, and the other lists codes that
 * must yield nothing. The chart-level function wraps the parsed object in a custom mode and comes
 * back empty when the parser does.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/excel-link/number_formats.h"

namespace kg::addin::excel {
namespace {

struct Case {
    const char* code;
    const char* prefix;
    const char* postfix;
    int decimals;
    const char* thousands;
    // Power of ten to divide by: one trailing comma gives 3, two give 6, and a percent sign gives
    // -2 because it multiplies by 100.
    int scale;
};

TEST(ExcelNumberFormats, TranslatesWhatMaps) {
    const Case cases[] = {
        {"0", "", "", 0, "", 0},
        {"#,##0.00", "", "", 2, ",", 0},
        {"$#,##0", "$", "", 0, ",", 0},
        {"0.0%", "", "%", 1, "", -2},
        {"#,##0,,\"M\"", "", "M", 0, ",", 6},
        {"0.0,", "", "", 1, "", 3},
        {"[$\u20ac-407] #,##0.00", "\u20ac ", "", 2, ",", 0},
        {"#,##0 \"kg\"", "", " kg", 0, ",", 0},
        {"_(* #,##0.00_);_(* (#,##0.00)", "", "", 2, ",", 0},
        {"\"Total: \"0", "Total: ", "", 0, "", 0},
        {"0.0m", "", "", 1, "", 0},
        {"#,##0.00;[Red]-#,##0.00", "", "", 2, ",", 0},
        {"0\";\"0;x", "", ";", 0, "", 0},
        {".0", "", "", 1, "", 0},
        {"0.0.00", "", "", 2, "", 0},
        {"%0", "%", "", 0, "", -2},
        {"\\\u00a30", "\u00a3", "", 0, "", 0},
    };
    // Just the first section counts, and a quoted semicolon does not end it: 0";"0;x gives the
    // postfix ";" and drops the x.
    for (const Case& c : cases) {
        auto f = parse_excel_number_format(c.code);
        // Stops the test here, since the lines below dereference the optional.
        ASSERT_TRUE(f) << c.code;
        EXPECT_EQ((*f)["prefix"], c.prefix) << c.code;
        EXPECT_EQ((*f)["postfix"], c.postfix) << c.code;
        EXPECT_EQ((*f)["decimalPlaces"], c.decimals) << c.code;
        EXPECT_EQ((*f)["thousandSeparator"], c.thousands) << c.code;
        EXPECT_EQ((*f)["scaleDown"], c.scale) << c.code;
        EXPECT_EQ((*f)["forceDecimals"], true);
        EXPECT_EQ((*f)["decimalSeparator"], ".");
    }
    EXPECT_EQ(dump_compact(*chart_number_format_from_excel("0%")),
              R"({"customFormat":{"decimalPlaces":0,"decimalSeparator":".","forceDecimals":true,"postfix":"%","prefix":"","scaleDown":-2,"thousandSeparator":""},"mode":"custom"})");
}

// An empty first section (";0") and a lone point with no digit placeholder are refused too.
TEST(ExcelNumberFormats, GivesUpOnWhatDoesNot) {
    for (const char* code : {"General", " GENERAL ", "general", "@", ";0", "0.00E+00", "# ?/?", "yyyy-mm-dd", "d-mmm", "h:mm",
                             "[h]:mm", "[mm]:ss", "\"only text\"", ".", "0.0 m", ""})
        EXPECT_FALSE(parse_excel_number_format(code)) << code;
    EXPECT_FALSE(chart_number_format_from_excel("General"));
}

}  // namespace
}  // namespace kg::addin::excel
