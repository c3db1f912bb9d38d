// Dates and times: calendar parts, clock rounding to the shown precision,
// elapsed times, AM/PM, both date systems.
#include <string>

#include <gtest/gtest.h>

#include "components/numfmt/format_render.h"

namespace kg::sheet {
namespace {

FormattedText render_date(const std::string& code, double x, DateSystem system = DateSystem::D1900) {
    return format_value(Value::number(x), *compile_number_format(code), system);
}

TEST(RenderDates, CalendarAndClockParts) {
    struct Case { const char* code; double x; const char* text; } cases[] = {
        {"yyyy-mm-dd hh:mm:ss", 45658.5, "2025-01-01 12:00:00"},
        {"m/d/yy", 45658, "1/1/25"},
        {"d-mmm-yy", 45337, "15-Feb-24"},
        {"dddd, mmmm d, yyyy", 45337, "Thursday, February 15, 2024"},
        {"ddd mmm", 45337, "Thu Feb"},
        {"mmmmm", 45658, "J"},
        {"mmmmmm", 45658, "January"},
        {"y", 45658, "25"},       // one or two y: two digits
        {"yyy", 45658, "2025"},
        {"e", 45658, "2025"},
        {"dddd", 1, "Sunday"},
        {"h:mm AM/PM", 0.75, "6:00 PM"},
        {"h:mm AM/PM", 0, "12:00 AM"},
        {"hh:mm am/pm", 0.5, "12:00 PM"},  // always in capitals
        {"h a/p", 0.25, "6 a"},
        {"h A/P", 0.8, "7 P"},
        {"h:mm", 0.75, "18:00"},
        {"[h]:mm", 1.5, "36:00"},
        {"[h]:mm:ss", 2.0 + 3.0 / 24 + 4.0 / 1440 + 5.0 / 86400, "51:04:05"},
        {"[mm]:ss", 1.0 / 24, "60:00"},
        {"[s]", 1.0 / 1440, "60"},
        {"mm:ss.0", 1.26 / 86400, "00:01.3"},
        {"hh:mm:ss.000", 0.5000001, "12:00:00.009"},
        {"ss.00000", 1.5 / 86400, "01.50000"},
        {"ss", 0.99999999, "00"},          // rounds to the next day
        {"d h:mm", 0.99999999, "1 0:00"},
        {"hhhh", 0.5, "0012"},
        {"yyyy \"Q\"0", 45658, "2025 Q0"},  // digit placeholders show as text
        {"[Red]yyyy;@", 45658, "2025"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(render_date(c.code, c.x).text, c.text) << c.code << " " << c.x;
    }
}

TEST(RenderDates, OutOfRangeSerialsOverflow) {
    struct Case { const char* code; double x; } cases[] = {
        {"d/m/yyyy", -1},      // negative with one section
        {"yyyy", 2958466},     // the first serial after 9999-12-31
        {"h:mm", -0.5},
        {"yyyy", 2958465.9999999999},  // rounds up past the last day
    };
    for (const auto& c : cases) {
        const FormattedText r = render_date(c.code, c.x);
        EXPECT_EQ(r.text, "########") << c.code << " " << c.x;
        EXPECT_TRUE(r.overflow);
        EXPECT_TRUE(r.is_number);
    }
    EXPECT_EQ(render_date("yyyy-mm-dd", 2958465).text, "9999-12-31");
    EXPECT_EQ(render_date("[Blue]yyyy", -1).color->name(), "Blue");
    // With a second section a negative serial shows its magnitude.
    EXPECT_EQ(render_date("yyyy-mm-dd;yyyy-mm-dd", -45658).text, "2025-01-01");
}

// The 1900 system counts 29 February 1900, a day the calendar lacks, as
// serial 60, and serial 0 is "January 0". Weekdays before 1 March 1900 follow
// that count (serial 1 is a Sunday though 1 January 1900 was a Monday).
TEST(RenderDates, SerialsBeforeMarch1900) {
    struct Case { double x; const char* text; } cases[] = {
        {0, "1900-01-00 Sat"},
        {1, "1900-01-01 Sun"},
        {59, "1900-02-28 Tue"},
        {60, "1900-02-29 Wed"},
        {61, "1900-03-01 Thu"},
    };
    for (const auto& c : cases) EXPECT_EQ(render_date("yyyy-mm-dd ddd", c.x).text, c.text) << c.x;
}

TEST(RenderDates, System1904) {
    EXPECT_EQ(render_date("yyyy-mm-dd dddd", 0, DateSystem::D1904).text, "1904-01-01 Friday");
    EXPECT_EQ(render_date("yyyy-mm-dd", 45658 - 1462, DateSystem::D1904).text, "2025-01-01");
    EXPECT_EQ(render_date("yyyy-mm-dd", 2957003, DateSystem::D1904).text, "9999-12-31");
    EXPECT_EQ(render_date("yyyy", 2957004, DateSystem::D1904).text, "########");
    EXPECT_EQ(render_date("[h]", 2957004, DateSystem::D1904).text, "########");
}

}  // namespace
}  // namespace kg::sheet
