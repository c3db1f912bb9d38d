/*
 * Checks how category values become date labels. format_category_date writes one date by a
 * pattern: a known pattern is matched as a whole, and other text goes through plain token
 * replacement. date_category_labels sits above it: it guesses a date for each value, decides for
 * the whole axis whether dates are used, and then formats the values that read as dates while the
 * rest keep their text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/dates/date_labels.h"
#include "src-pptx-com-addin/engine/dates/date_patterns.h"
#include "src-pptx-com-addin/engine/model/date_axis_options.h"

namespace kg::chart {
namespace {

// Friday, 5 January 2024, 09:05:03.
constexpr CategoryDate kExample{2024, 0, 5, 9, 5, 3};

// Month and weekday names, AM and PM, quarters and weeks are written by these patterns, with
// bracketed letters printed as they stand: Q[Q] gives Q1. The month field counts from 0, so 0 in
// the example date is January. The serial form is a whole day number and drops the 09:05:03.
TEST(DatePatterns, FixedPatterns) {
    const std::pair<const char*, const char*> cases[] = {
        {"YYYY", "2024"},
        {"MMM D", "Jan 5"},
        {"HH:mm", "09:05"},
        {"M/D/YY", "1/5/24"},
        {"MMM YY", "Jan 24"},
        {"h:mm A", "9:05 AM"},
        {"YYYY-MM", "2024-01"},
        {"MMMM YY", "January 24"},
        {"MMM 'YY", "Jan '24"},
        {"MM/DD/YY", "01/05/24"},
        {"M/D/YYYY", "1/5/2024"},
        {"DD.MM.YY", "05.01.24"},
        {"DD/MM/YY", "05/01/24"},
        {"MMM YYYY", "Jan 2024"},
        {"Q[Q] 'YY", "Q1 '24"},
        {"HH:mm:ss", "09:05:03"},
        {"MMMM YYYY", "January 2024"},
        {"YYYY-Q[Q]", "2024-Q1"},
        {"Q[Q] YYYY", "Q1 2024"},
        {"YYYY-W[W]", "2024-W1"},
        {"YYYY-MM-DD", "2024-01-05"},
        {"YYYY/MM/DD", "2024/01/05"},
        {"MM/DD/YYYY", "01/05/2024"},
        {"DD.MM.YYYY", "05.01.2024"},
        {"DD/MM/YYYY", "05/01/2024"},
        {"DD-MM-YYYY", "05-01-2024"},
        {"D MMM YYYY", "5 Jan 2024"},
        {"DDD, MMM D", "Fri, Jan 5"},
        {"MMM D, YYYY", "Jan 5, 2024"},
        {"D MMMM YYYY", "5 January 2024"},
        {"MMMM D, YYYY", "January 5, 2024"},
        {"excel-serial", "45296"},
        {"YYYY-MM-DD HH:mm", "2024-01-05 09:05"},
        {"MM/DD/YYYY h:mm A", "01/05/2024 9:05 AM"},
        {"DDDD, MMMM D, YYYY", "Friday, January 5, 2024"},
    };
    for (const auto& [pattern, label] : cases) EXPECT_EQ(format_category_date(kExample, pattern), label) << pattern;
}

// Longer tokens are replaced before shorter ones, wherever they occur, even inside words. MMM
// therefore splits into MM and M, 01 and 1, and gives 011; the D in Day turns into 5. Adding a
// pattern with names needs a fixed entry, since replacement alone cannot produce them.
TEST(DatePatterns, TokenReplacement) {
    const std::pair<const char*, const char*> cases[] = {
        {"D.M.YYYY HH:mm:ss", "5.1.2024 09:05:03"},
        {"MMM D YYYY", "011 5 2024"},  // MMM is no month name outside the fixed patterns
        {"Day D", "5ay 5"},
        {"mmm d, yyyy", "055 d, yyyy"},  // case-sensitive: only the minutes change
        {"H:m:s", "9:5:3"},
        {"", ""},
    };
    for (const auto& [pattern, label] : cases) EXPECT_EQ(format_category_date(kExample, pattern), label) << pattern;
}

TEST(DatePatterns, YearsClocksAndWeeks) {
    EXPECT_EQ(format_category_date({5, 0, 1, 0, 0, 0}, "YYYY"), "5");
    // The short year is the last two characters of the year's text, without padding: 5 stays 5,
    // while 2005 gives 05.
    EXPECT_EQ(format_category_date({5, 0, 1, 0, 0, 0}, "MMM YY"), "Jan 5");
    EXPECT_EQ(format_category_date({2005, 0, 1, 0, 0, 0}, "MMM YY"), "Jan 05");
    EXPECT_EQ(format_category_date({-44, 2, 15, 0, 0, 0}, "YYYY"), "-44");
    // On the 12-hour clock both midnight and noon print as 12, and the suffix alone tells them
    // apart.
    EXPECT_EQ(format_category_date({2024, 0, 1, 0, 0, 0}, "h:mm A"), "12:00 AM");
    EXPECT_EQ(format_category_date({2024, 0, 1, 12, 0, 0}, "h:mm A"), "12:00 PM");
    EXPECT_EQ(format_category_date({2024, 0, 1, 23, 7, 0}, "h:mm A"), "11:07 PM");
    // 30 December 2024 belongs to week 1 of the next ISO year, but YYYY prints the calendar year,
    // so the label is 2024-W1.
    EXPECT_EQ(format_category_date({2024, 11, 30, 0, 0, 0}, "YYYY-W[W]"), "2024-W1");
    // Serials count days from 30 December 1899. January and February 1900 add 59 days to the 2 of
    // 1 January, which makes 1 March number 61.
    EXPECT_EQ(format_category_date({1899, 11, 30, 0, 0, 0}, "excel-serial"), "0");
    EXPECT_EQ(format_category_date({1900, 2, 1, 0, 0, 0}, "excel-serial"), "61");
}

// Passes the date format on as raw JSON, so the cases also cover how null, text and numbers in its
// place are read.
std::vector<std::string> labels_of(const Json& categories, const Json& date_format) {
    const std::vector<Json> values(categories.begin(), categories.end());
    return date_category_labels(values, read_date_axis_format(date_format));
}

// The decision weighs dates against filled labels: one half is enough, one third is not. In the
// case with blanks, two of five labels are filled and one is a date, so dates are used; counting
// the blanks would make it one in five. When dates are rejected, even the values that read as
// dates keep their text.
TEST(DateCategoryLabels, AllOrNonePerAxis) {
    // No format is given, so these cases also show the default, which prints like MMM D, YYYY.
    const Json on = {{"treatAsDate", true}};
    struct Case {
        Json categories;
        Json date_format;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // Off unless exactly true.
        {{"2024-01-05"}, Json::object(), {"2024-01-05"}},
        {{"2024-01-05"}, {{"treatAsDate", "true"}}, {"2024-01-05"}},
        {{"2024-01-05"}, {{"treatAsDate", 1}}, {"2024-01-05"}},
        {{"2024-01-05"}, nullptr, {"2024-01-05"}},
        // One date of two filled labels is enough; one of three is not.
        {{"2024-01-05", "Total"}, on, {"Jan 5, 2024", "Total"}},
        {{"2024-01-05", "Plan", "Actual"}, on, {"2024-01-05", "Plan", "Actual"}},
        // Blank labels are not filled and stay as written.
        {{"2024-01-05", "  ", "", nullptr, "x"}, on, {"Jan 5, 2024", "  ", "", "", "x"}},
        {{"  ", nullptr}, on, {"  ", ""}},
        // Numbers read as spreadsheet serials.
        {{2019, 2020, 2021}, on, {"Jul 11, 1905", "Jul 12, 1905", "Jul 13, 1905"}},
        // Each value is guessed on its own.
        {{45296, "2024-01-06", "Jan 7, 2024"}, on, {"Jan 5, 2024", "Jan 6, 2024", "Jan 7, 2024"}},
        // The pattern: empty or non-text takes the default.
        {{"2024-01-05"}, {{"treatAsDate", true}, {"format", ""}}, {"Jan 5, 2024"}},
        {{"2024-01-05"}, {{"treatAsDate", true}, {"format", 3}}, {"Jan 5, 2024"}},
        {{"2024-01-05"}, {{"treatAsDate", true}, {"format", "DD/MM"}}, {"05/01"}},
        {Json::array(), on, {}},
        // Booleans and objects keep their JSON text.
        {{true, "2024-01-05"}, on, {"true", "Jan 5, 2024"}},
    };
    for (const Case& c : cases) EXPECT_EQ(labels_of(c.categories, c.date_format), c.labels) << c.categories;
}

}  // namespace
}  // namespace kg::chart
