/*
 * Checks the way from a raw category value to a calendar date. detect_date_source names the likely
 * form with a confidence, separator and year width, and read_date_by_source reads the value by
 * that guess, possibly with no result. Smaller readers extract months, dates, times and integers
 * from text, some without range checks, and date_from_fields carries excess days, months and
 * seconds over through a day count. Weekdays and ISO week numbers are checked on the resulting
 * dates.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "src-pptx-com-addin/engine/dates/category_date.h"
#include "src-pptx-com-addin/engine/dates/date_sources.h"

namespace kg::chart {
namespace {

// Takes the month from 1 so that expected dates read naturally, and stores it from 0 as
// CategoryDate does. It does not normalize, so expected fields must already be in range.
CategoryDate ymd(std::int64_t y, std::int64_t m1, std::int64_t d, std::int64_t h = 0, std::int64_t mi = 0,
                 std::int64_t s = 0) {
    return {y, m1 - 1, d, h, mi, s};
}

// The guess and the date are expected separately because a confident guess can still read nothing:
// 2024/12/25 is iso with 0.95 but has no date.
struct SourceCase {
    Json value;
    const char* source;
    double confidence;
    std::optional<CategoryDate> date;
};

TEST(DateSources, GuessAndReadEachForm) {
    // Confidence drops when the day order is open: 1/5/2024 fits both and is read day first with
    // 0.7, while the 25 in 12/25/24 can only be a day and gives 0.95. Two-digit years split at 50,
    // so 49 is 2049 and 50 is 1950. Days past the month's end roll over: 30 February 2024 becomes
    // 1 March.
    const SourceCase cases[] = {
        {45296, "excel-serial", 0.9, ymd(2024, 1, 5)},
        {2024, "excel-serial", 0.9, ymd(1905, 7, 16)},  // a bare year reads as a serial
        {61, "excel-serial", 0.9, ymd(1900, 3, 1)},     // no 29 February 1900
        {60, "excel-serial", 0.9, ymd(1900, 2, 28)},
        {1, "excel-serial", 0.9, ymd(1899, 12, 31)},
        {0.5, "invalid", 0, std::nullopt},
        {0, "invalid", 0, std::nullopt},
        {-3, "invalid", 0, std::nullopt},
        {1700000000, "unix-timestamp", 0.95, ymd(2023, 11, 14, 22, 13, 20)},
        {1700000000000, "unix-timestamp-ms", 0.95, ymd(2023, 11, 14, 22, 13, 20)},
        {"2024-02-30", "iso", 0.98, ymd(2024, 3, 1)},
        {"2024-1-5", "iso", 0.95, ymd(2024, 1, 5)},
        {"2024/12/25", "iso", 0.95, std::nullopt},  // the iso reading splits at '-' only
        {"2024-01-15T10:30:00Z", "iso-datetime", 0.98, ymd(2024, 1, 15, 10, 30, 0)},
        {"2024-01-15 10:30:45.5", "iso-datetime", 0.98, ymd(2024, 1, 15, 10, 30, 45)},
        {"2024-01-15 10:30", "iso", 0.95, ymd(2024, 1, 15)},  // only 16 bytes
        {"1/5/2024", "eu-long", 0.7, ymd(2024, 5, 1)},
        {"12/25/24", "us-short", 0.95, ymd(2024, 12, 25)},
        {"25.12.49", "eu-short", 0.95, ymd(2049, 12, 25)},
        {"25-12-50", "eu-short", 0.95, ymd(1950, 12, 25)},
        {"25/12/", "eu-short", 0.95, ymd(2000, 12, 25)},  // an empty year part is 2000
        {"Jan 5, 2024", "month-name", 0.95, ymd(2024, 1, 5)},
        {"5 September 2024", "month-name", 0.95, ymd(2024, 9, 5)},
        {"FEBRUARY 30 2024", "month-name", 0.95, ymd(2024, 3, 1)},
        {"Jan. 5, 2024", "invalid", 0, std::nullopt},  // '.' splits it into two parts
        {"Q1 2024", "invalid", 0, std::nullopt},
        {"  2024-01-05 ", "iso", 0.98, ymd(2024, 1, 5)},
        {true, "invalid", 0, std::nullopt},
        {nullptr, "invalid", 0, std::nullopt},
        {Json::array({1}), "invalid", 0, std::nullopt},
        {Json::object(), "invalid", 0, std::nullopt},
    };
    for (const SourceCase& c : cases) {
        const DateSourceGuess guess = detect_date_source(c.value);
        EXPECT_EQ(guess.source, c.source) << c.value;
        EXPECT_EQ(guess.confidence, c.confidence) << c.value;
        // Reading gets the detected guess unchanged, so a new form has to be added to both
        // functions to pass here.
        EXPECT_EQ(read_date_by_source(c.value, guess), c.date) << c.value;
    }
}

TEST(DateSources, GuessKeepsSeparatorAndYearWidth) {
    const DateSourceGuess slash = detect_date_source("2024/12/25");
    EXPECT_EQ(slash.separator, '/');
    EXPECT_TRUE(slash.four_digit_year == false);  // "25" is not a four-character year part
    const DateSourceGuess eu = detect_date_source("1.2.2024");
    EXPECT_EQ(eu.separator, '.');
    EXPECT_TRUE(eu.four_digit_year);
    EXPECT_EQ(detect_date_source(45296).separator, std::nullopt);
    // Without a separator a day-order guess reads nothing.
    EXPECT_EQ(read_date_by_source("1/2/2024", DateSourceGuess{"eu-long", 0.7, std::nullopt, true}), std::nullopt);
    // The reader follows the guess it is given: us-long puts the month first, so 1/2/2024 is 2
    // January.
    EXPECT_EQ(read_date_by_source("1/2/2024", DateSourceGuess{"us-long", 0.7, '/', true}), ymd(2024, 1, 2));
    // A text form applied to a number gives no date rather than converting the number to text.
    EXPECT_EQ(read_date_by_source(45296, DateSourceGuess{"iso", 1, '-', true}), std::nullopt);
}

// The first three bytes are compared without regard to case, and the result counts from 0. What
// follows must be word characters: Decembre and Mar2024 match, but a dot or hyphen rejects the
// word.
TEST(DateSources, MonthWords) {
    struct Case {
        std::string_view word;
        std::optional<int> month;
    };
    const Case cases[] = {
        {"jan", 0},          {"JANUARY", 0},          {"Sept", 8},         {"Decembre", 11},
        {"Mar2024", 2},      {"May_x", 4},            {"Marzé", 2},        {"Jan.", std::nullopt},
        {"Ja", std::nullopt}, {"Foo", std::nullopt},  {"Jan-", std::nullopt},
        {"Ma\xC3\xA9", std::nullopt},  // byte 3 is inside a character
    };
    for (const Case& c : cases) EXPECT_EQ(match_month_word(c.word), c.month) << c.word;
}

// Months count from 0 here. The pattern has to cover the whole text, with at most two digits for
// the day and a four-digit year, so a trailing word is enough to give no date.
TEST(DateSources, MonthNameDates) {
    EXPECT_EQ(read_month_name_date("Jan 5, 2024"), (YearMonthDay{2024, 0, 5}));
    EXPECT_EQ(read_month_name_date("05 dec 1999"), (YearMonthDay{1999, 11, 5}));
    EXPECT_EQ(read_month_name_date("Jan 0 2024"), (YearMonthDay{2024, 0, 0}));  // normalized later
    EXPECT_EQ(read_month_name_date("5, Jan 2024"), std::nullopt);               // no comma in day-first
    EXPECT_EQ(read_month_name_date("Jan 123 2024"), std::nullopt);
    EXPECT_EQ(read_month_name_date("Jan 5 24"), std::nullopt);
    EXPECT_EQ(read_month_name_date("Jan 5 2024 x"), std::nullopt);
}

TEST(DateSources, IsoPrefixAndClockTime) {
    // The month is kept as written, from 1, while read_month_name_date returns the same type with
    // months from 0. A caller must subtract 1 before passing this one to date_from_fields.
    EXPECT_EQ(read_iso_date_prefix("2024-13-45"), (YearMonthDay{2024, 13, 45}));  // not range-checked
    EXPECT_EQ(read_iso_date_prefix("2024-01-0"), std::nullopt);
    // The prefix is ten bytes long and must end on a character boundary. A lone continuation byte
    // after it gives nothing, while a complete two-byte character is simply ignored.
    EXPECT_EQ(read_iso_date_prefix("2024-01-05\x80"), std::nullopt);
    EXPECT_EQ(read_iso_date_prefix("2024-01-05\xC3\xA9"), (YearMonthDay{2024, 1, 5}));
    // Whatever follows the seconds is dropped, so the offset does not shift the time, and second
    // 60 is accepted. The seconds and the colons are required.
    EXPECT_EQ(read_clock_time("23:59:60+01:00"), (ClockTime{23, 59, 60}));
    EXPECT_EQ(read_clock_time("23:59"), std::nullopt);
    EXPECT_EQ(read_clock_time("23-59-00"), std::nullopt);
}

// Leading white space and one sign are accepted, and reading stops at the first non-digit. Text
// without digits gives 0, which callers cannot tell from a written 0. Values beyond 64 bits stop
// at the nearest limit instead of wrapping.
TEST(DateSources, LeadingIntegers) {
    EXPECT_EQ(read_leading_integer("  42abc"), 42);
    EXPECT_EQ(read_leading_integer("\xC2\xA0-7"), -7);  // NBSP is white space
    EXPECT_EQ(read_leading_integer("+5"), 5);
    EXPECT_EQ(read_leading_integer("-"), 0);
    EXPECT_EQ(read_leading_integer("x1"), 0);
    EXPECT_EQ(read_leading_integer("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(read_leading_integer("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read_leading_integer("-99999999999999999999999"), std::numeric_limits<std::int64_t>::min());
}

TEST(CalendarArithmetic, NormalizesThroughTheDayCount) {
    // Month -1 is one month before January, so it borrows from the year: December 2023.
    EXPECT_EQ(date_from_fields(2024, -1, 1, 0, 0, 0), ymd(2023, 12, 1));
    EXPECT_EQ(date_from_fields(2024, 12, 1, 0, 0, 0), ymd(2025, 1, 1));
    EXPECT_EQ(date_from_fields(2024, 2, 0, 0, 0, 0), ymd(2024, 2, 29));  // day 0 of March
    EXPECT_EQ(date_from_fields(2024, 0, 32, 0, 0, 0), ymd(2024, 2, 1));
    // 25 hours less one second after the start of 1 January is 00:59:59 on 2 January; the carry
    // runs through seconds, hours and days together.
    EXPECT_EQ(date_from_fields(2024, 0, 1, 25, 0, -1), ymd(2024, 1, 2, 0, 59, 59));
    EXPECT_EQ(date_from_fields(2024, 0, 1, 0, 0, -1), ymd(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(date_from_fields(0, 1, 29, 0, 0, 0), ymd(0, 2, 29));  // year 0 (1 BC) is a leap year
    // Year -1 is not a leap year, so day 29 of February moves on to 1 March; the 4 and 400 year
    // rules continue below year 0.
    EXPECT_EQ(date_from_fields(-1, 1, 29, 0, 0, 0), ymd(-1, 3, 1));
    EXPECT_EQ(date_from_fields(-400, 1, 29, 0, 0, 0), ymd(-400, 2, 29));
    EXPECT_EQ(day_count_of(ymd(1970, 1, 1)), 0);
    EXPECT_EQ(day_count_of(ymd(1969, 12, 31)), -1);
}

TEST(CalendarArithmetic, ExtremeValuesStayInRange) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // Far beyond any calendar library's years, still exact.
    EXPECT_EQ(date_from_fields(1'000'000'000'000, 0, 1, 0, 0, 0).year, 1'000'000'000'000);
    EXPECT_EQ(date_from_fields(-1'000'000'000'000, 11, 31, 0, 0, 0), ymd(-1'000'000'000'000, 12, 31));
    // Past the 64-bit year: clamped to the first or last second.
    EXPECT_EQ(date_from_fields(kMax, kMax, kMax, kMax, kMax, kMax), (CategoryDate{kMax, 11, 31, 23, 59, 59}));
    // Every field is at its minimum at once, so intermediate sums must not overflow before the
    // clamp applies.
    EXPECT_EQ(date_from_fields(kMin, kMin, kMin, kMin, kMin, kMin), (CategoryDate{kMin, 0, 1, 0, 0, 0}));
    // Millisecond timestamps of any size read without overflow.
    const CategoryDate huge = *read_date_by_source(1e300, detect_date_source(1e300));
    // 2^63 - 1 seconds at about 31.56 million per year is roughly 292.3 billion years, just above
    // this bound.
    EXPECT_GT(huge.year, 292'000'000'000);  // seconds saturate at 2^63 - 1
    // The guess is built by hand because detection calls negative numbers invalid. The result is
    // dereferenced, so the reader must return a date here.
    EXPECT_EQ(read_date_by_source(-1e300, DateSourceGuess{"unix-timestamp-ms", 1, std::nullopt, false})->year < 0,
              true);
    // Negative times round down to the earlier day: second -1 is the last second of 1969, not a
    // time on 1 January 1970.
    EXPECT_EQ(read_date_by_source(-1, DateSourceGuess{"unix-timestamp", 1, std::nullopt, false}),
              ymd(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(read_date_by_source(-1e300, DateSourceGuess{"excel-serial", 1, std::nullopt, false})->year < 0, true);
}

// Weekdays count from 0 for Sunday, also for dates before 1970, where the day count is negative.
// An ISO week belongs to the year of its Thursday: Monday 30 December 2024 has its Thursday on 2
// January 2025, so it is week 1, while Sunday 3 January 2021 still falls in week 53 of 2020.
TEST(CalendarArithmetic, WeekdaysAndIsoWeeks) {
    EXPECT_EQ(weekday_of(ymd(2024, 1, 5)), 5);  // Friday
    EXPECT_EQ(weekday_of(ymd(1970, 1, 1)), 4);
    EXPECT_EQ(weekday_of(ymd(1969, 12, 28)), 0);
    EXPECT_EQ(iso_week_of(ymd(2024, 1, 5)), 1);
    EXPECT_EQ(iso_week_of(ymd(2024, 12, 30)), 1);
    EXPECT_EQ(iso_week_of(ymd(2021, 1, 3)), 53);
    EXPECT_EQ(iso_week_of(ymd(2020, 12, 31)), 53);
    EXPECT_EQ(iso_week_of(ymd(2023, 1, 1)), 52);
}

}  // namespace
}  // namespace kg::chart
