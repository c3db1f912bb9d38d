/*
 * Checks that typed text becomes the expected value and number format, and that text matching no
 * form is kept as typed. The two tables run each input through parse_cell_input and compare the
 * value and the format; the later tests cover error results, the 1904 date system, very long input
 * and the smaller parsers for numbers, months, integers and times. Dates typed without a year
 * depend on a global clock, so LastMomentOf2030 must stay alive while such cases run. Expected
 * serials come mostly from ymd, with a few written out as plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "components/core/cell_input.h"
#include "components/core/date_serial.h"

namespace kg::sheet {
namespace {

constexpr auto D1900_INPUT = DateSystem::D1900;
constexpr auto D1904_INPUT = DateSystem::D1904;

// Dereferences the result unchecked, so pass only dates that exist in the given system.
double ymd(std::int64_t y, int m, int d, DateSystem ds = D1900_INPUT) { return *checked_date_serial(ds, y, m, d); }

// Values are compared with EXPECT_DOUBLE_EQ, which allows 4 ULPs, so a row may state a quotient
// such as 19 / 24.0.
struct NumberCase {
    const char* input;
    double value;
    const char* format;  // nullptr: no format
};

// Dates typed without a year take the current one: the clock stands still at
// the last millisecond of 2030, so no case straddles a New Year's midnight.
struct LastMomentOf2030 {
    // 2031-01-01 00:00 UTC is 22,280 days of 86,400 seconds after 1970, or 1,924,992,000,000 ms;
    // this is one less.
    LastMomentOf2030() { set_unix_clock_for_tests([] { return std::optional<double>(1'924'991'999'999.0); }); }
    // The clock hook is global, so it is reset here even when an ASSERT leaves the test early.
    ~LastMomentOf2030() { set_unix_clock_for_tests(nullptr); }
};

TEST(CellInput, NumbersAndTheirFormats) {
    // "3/4" gives 47546 and "15-Jan" gives 47498 only while the current year is 2030.
    const LastMomentOf2030 clock;
    // Near-identical inputs can take different forms: "3/4" is a date but "0 3/4" a fraction, and
    // "10:30" is a clock time while "25:00" gets an elapsed-hours format. Two-digit years split
    // between 24 (2024) and 30 (1930). "$5%" is divided by 100 yet keeps the currency format.
    // "2/29/1900" is serial 60, a day that the 1900 system counts although the calendar lacks it.
    const NumberCase cases[] = {
        {"  42  ", 42, nullptr},
        {"1,234", 1234, "#,##0"},
        {"1,234.5", 1234.5, "#,##0.00"},
        {"1,234,567", 1234567, "#,##0"},
        {"(1,234)", -1234, "#,##0"},
        {"((5))", 5, nullptr},
        {"-$5", -5, "\"$\"#,##0"},
        {"$-5", -5, "\"$\"#,##0"},
        {"$ 5.25", 5.25, "\"$\"#,##0.00"},
        {"- 5", -5, nullptr},
        {"+7", 7, nullptr},
        {"15%", 0.15, "0%"},
        {"1.5 %", 0.015, "0.00%"},
        {"$5%", 0.05, "\"$\"#,##0"},
        {"1e3", 1000, "0.00E+00"},
        {"1E-2", 0.01, "0.00E+00"},
        {".5", 0.5, nullptr},
        {"1 1/2", 1.5, "# ?/?"},
        {"-1 1/2", -1.5, "# ?/?"},
        {"0 3/4", 0.75, "# ?/?"},
        {"10:30", 0.4375, "h:mm"},
        {"10:30:15 pm", (22 * 3600 + 30 * 60 + 15) / 86400.0, "h:mm:ss AM/PM"},
        {"10:30:15", (10 * 3600 + 30 * 60 + 15) / 86400.0, "h:mm:ss"},
        {"7p", 19 / 24.0, "h:mm AM/PM"},
        {"12 am", 0, "h:mm AM/PM"},
        {"12:30 pm", 12.5 / 24, "h:mm AM/PM"},
        {"1.5:00", 1.5 / 24, "h:mm"},
        {"25:00", 25 / 24.0, "[h]:mm:ss"},
        {"36:00", 1.5, "[h]:mm:ss"},
        {"3/4", 47546, "d-mmm"},        // 4 March 2030
        {"3/2024", ymd(2024, 3, 1), "mmm-yy"},
        {"2024-01-15", ymd(2024, 1, 15), "yyyy-mm-dd"},
        {"2024/1/15", ymd(2024, 1, 15), "yyyy-mm-dd"},
        {"1/15/24", ymd(2024, 1, 15), "m/d/yyyy"},
        {"1/15/30", ymd(1930, 1, 15), "m/d/yyyy"},
        {"1.2.2024", ymd(2024, 1, 2), "m/d/yyyy"},
        {"15-Jan-2024", ymd(2024, 1, 15), "d-mmm-yy"},
        {"Jan 15, 2024", ymd(2024, 1, 15), "d-mmm-yy"},
        {"15 January 2024", ymd(2024, 1, 15), "d-mmm-yy"},
        {"15-Jan", 47498, "d-mmm"},     // 15 January 2030
        {"Jan-15", ymd(2015, 1, 1), "mmm-yy"},
        {"sept-99", ymd(1999, 9, 1), "mmm-yy"},
        {"1/2/2024 10:30", ymd(2024, 1, 2) + 0.4375, "m/d/yyyy h:mm"},
        {"2024-01-02 10:30", ymd(2024, 1, 2) + 0.4375, "m/d/yyyy h:mm"},
        {"Jan 2, 2024 6 pm", ymd(2024, 1, 2) + 0.75, "m/d/yyyy h:mm"},
        {"1/2/2024   10:30   pm", ymd(2024, 1, 2) + 22.5 / 24, "m/d/yyyy h:mm"},
        {"Jan  2 ,  2024  6:00\xC2\xA0 pm", ymd(2024, 1, 2) + 0.75, "m/d/yyyy h:mm"},
        {"2/29/1900", 60, "m/d/yyyy"},
        {"-0", 0, nullptr},
    };
    for (const auto& c : cases) {
        CellInput in = parse_cell_input(c.input, D1900_INPUT);
        // ASSERT ends the test here, so as_number is not called on a value of another kind.
        ASSERT_TRUE(in.value.is_number()) << c.input;
        EXPECT_DOUBLE_EQ(in.value.as_number(), c.value) << c.input;
        // A row without a format demands nullopt, so a parser that filled in a default format
        // would fail.
        if (c.format) EXPECT_EQ(in.format, c.format) << c.input;
        else EXPECT_EQ(in.format, std::nullopt) << c.input;
    }
    // EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(parse_cell_input("-0", D1900_INPUT).value.as_number()));
}

TEST(CellInput, TextsStayAsTyped) {
    // Most of these sit just outside an accepted form: "1,234,56" breaks the grouping by three,
    // "10:60" has too many minutes, "2/29/2023" is not in a leap year and "1e400" exceeds a
    // double.
    for (const char* input : {" abc ", "12,34", ",123", "(abc)", "1 1/0", "13 pm", "10:60", "2/30",
                              "1e400", "ju 5", "2/29/2023", "$", "%", "-", "()", "1,234,56", "A1",
                              "1.2.3.4", "12:", ":30", "--5", "5-", "1/2/3/4"}) {
        CellInput in = parse_cell_input(input, D1900_INPUT);
        ASSERT_TRUE(in.value.is_text()) << input;
        EXPECT_EQ(in.value.as_text(), input);
        EXPECT_EQ(in.format, std::nullopt) << input;
    }
}

TEST(CellInput, SpecialForms) {
    EXPECT_TRUE(parse_cell_input("", D1900_INPUT).value.is_empty());
    // The leading apostrophe is dropped and forces text, so the zeros of 007 survive; spaces after
    // it are kept too.
    CellInput quoted = parse_cell_input("'007", D1900_INPUT);
    EXPECT_EQ(quoted.value.as_text(), "007");
    EXPECT_EQ(parse_cell_input("' x ", D1900_INPUT).value.as_text(), " x ");
    EXPECT_EQ(parse_cell_input("true", D1900_INPUT).value.as_bool(), true);
    EXPECT_EQ(parse_cell_input(" FALSE ", D1900_INPUT).value.as_bool(), false);
    EXPECT_EQ(parse_cell_input("#div/0!", D1900_INPUT).value.as_error(), CellError::Div0);
    // Spaces around an error literal are accepted here, although parse_error_literal itself
    // refuses them.
    EXPECT_EQ(parse_cell_input(" #N/A ", D1900_INPUT).value.as_error(), CellError::NA);
    // A recognised form whose number is not finite is #NUM!.
    EXPECT_EQ(parse_cell_input("1 1/1e-320", D1900_INPUT).value.as_error(), CellError::Num);
    // A fraction's part past the double range is no number, as "1e400" is.
    EXPECT_EQ(parse_cell_input("5 3e311/1313", D1900_INPUT).value.kind(), ValueKind::Text);
    // Dividing by an infinite denominator would quietly give 5, so the overflowing part has to be
    // rejected before the division.
    EXPECT_EQ(parse_cell_input("5 1/1e400", D1900_INPUT).value.kind(), ValueKind::Text);
    // Read as a number (coercions, criteria) such forms are none at all.
    for (const char* text : {"1 1/1e-320", "5 3e311/1313", "1 1e308/1e-10", "(1 1/1e-320)"})
        EXPECT_EQ(parse_cell_number_text(text, DateSystem::D1900), std::nullopt) << text;
    EXPECT_EQ(parse_cell_number_text(" 1 1/2 ", DateSystem::D1900), 1.5);
    // strtod reads "inf" as a number; the hours of a time must not.
    EXPECT_EQ(parse_cell_input("inf:00 pm", D1900_INPUT).value.kind(), ValueKind::Text);
}

TEST(CellInput, DateSystem1904) {
    // 1904-01-01 is serial 1462 in the 1900 system and 0 in this one, hence the shift.
    EXPECT_EQ(parse_cell_input("2024-01-15", D1904_INPUT).value.as_number(), ymd(2024, 1, 15) - 1462);
    EXPECT_EQ(parse_cell_input("1/2/2024 10:30", D1904_INPUT).value.as_number(), ymd(2024, 1, 2) - 1462 + 0.4375);
    EXPECT_TRUE(parse_cell_input("2/29/1900", D1904_INPUT).value.is_text());
    EXPECT_EQ(parse_cell_input("1/1/1904", D1904_INPUT).value.as_number(), 0);
}

TEST(CellInput, LongTextsStayText) {
    std::string words;
    while (words.size() < 32000) words += "1/2 ";
    // The last word alone is a valid time, but 8,000 repeats of "1/2 " before it make no date, so
    // the whole stays text.
    words += "10:30";
    EXPECT_TRUE(parse_cell_input(words, D1900_INPUT).value.is_text());
    // A run of 30,000 spaces counts as one separator between date and time.
    std::string spaced = "1/2/2024" + std::string(30000, ' ') + "10:30";
    EXPECT_EQ(parse_cell_input(spaced, D1900_INPUT).value.as_number(), ymd(2024, 1, 2) + 0.4375);
}

TEST(CellInput, DeepParenthesesDoNotRecurse) {
    std::string deep(200000, '(');
    deep += "5";
    deep += std::string(200000, ')');
    // One pair of parentheses negates, as in "(1,234)", but 200,000 pairs give 5, as "((5))" does.
    EXPECT_EQ(parse_cell_input(deep, D1900_INPUT).value.as_number(), 5);
    // With one closing parenthesis gone the pairs no longer match, and the whole input is text.
    deep.pop_back();
    EXPECT_TRUE(parse_cell_input(deep, D1900_INPUT).value.is_text());
}

TEST(NumberText, Pieces) {
    EXPECT_EQ(parse_cell_number_text(" 12% ", D1900_INPUT), 0.12);
    EXPECT_EQ(parse_cell_number_text("abc", D1900_INPUT), std::nullopt);
    // Empty text is no number here, while parse_cell_input turns it into an Empty value.
    EXPECT_EQ(parse_cell_number_text("", D1900_INPUT), std::nullopt);

    EXPECT_EQ(parse_month_name("sep"), 9);
    EXPECT_EQ(parse_month_name("Sept"), 9);
    EXPECT_EQ(parse_month_name("SEPTEMBER"), 9);
    EXPECT_EQ(parse_month_name("jun"), 6);
    // "ju" fits both June and July.
    EXPECT_EQ(parse_month_name("ju"), std::nullopt);
    EXPECT_EQ(parse_month_name("septembers"), std::nullopt);
    EXPECT_EQ(parse_month_name("mar"), 3);

    EXPECT_EQ(parse_int_text("+12"), 12);
    // The magnitude of INT64_MIN is one more than INT64_MAX, so parsing the digits as a positive
    // number and negating it would overflow.
    EXPECT_EQ(parse_int_text("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parse_int_text("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parse_int_text("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parse_int_text("1 "), std::nullopt);
    EXPECT_EQ(parse_int_text("-"), std::nullopt);

    auto t = parse_time_text("10:30:15 PM");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->has_seconds);
    EXPECT_TRUE(t->has_am_pm);
    EXPECT_FALSE(parse_time_text("10"));
    EXPECT_FALSE(parse_time_text("1:2:3:4"));
    EXPECT_FALSE(parse_time_text("-1:00"));
    // Hours are accepted up to 9999 and refused from 10000.
    EXPECT_FALSE(parse_time_text("10000:00"));
    EXPECT_TRUE(parse_time_text("9999:00"));
}

}  // namespace
}  // namespace kg::sheet
