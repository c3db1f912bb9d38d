/*
 * Checks conversions between day counts and dates in the Gregorian calendar, carried backwards
 * without a gap and with a year 0. A fixed table pins both directions; days outside a month, the
 * ends of the 64-bit range, leap years and floor division follow. The 128-bit instantiations must
 * agree with the default type.
 */
#include "base/civil_date.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace kg {
namespace {

// Day counts from 1970-01-01, computed once by another program (Python's
// datetime for years 1..9999, a year-by-year count beyond).
struct DayCase {
    std::int64_t days;
    CivilDate date;
};
// Neighbouring counts show the leap rule: in 1900, 1 March directly follows 28 February (-25509,
// -25508), while in 2000 it follows the 29th (11016, 11017). The day before year 0 begins falls in
// year -1.
constexpr DayCase kDays[] = {
    {0, {1970, 1, 1}},
    {-1, {1969, 12, 31}},
    {11016, {2000, 2, 29}},
    {11017, {2000, 3, 1}},
    {-25509, {1900, 2, 28}},
    {-25508, {1900, 3, 1}},
    {47540, {2100, 2, 28}},
    {47541, {2100, 3, 1}},
    {-135081, {1600, 2, 29}},
    {20088, {2024, 12, 31}},
    {-719162, {1, 1, 1}},
    {2932896, {9999, 12, 31}},
    {2932897, {10000, 1, 1}},
    {-141438, {1582, 10, 4}},
    {-719469, {0, 2, 29}},
    {-719528, {0, 1, 1}},
    {-719529, {-1, 12, 31}},
    {-2440588, {-4713, 11, 24}},
    {-37243718, {-100000, 3, 1}},
    {364523031, {1000000, 2, 29}},
};

TEST(CivilDate, DayCountsAndDatesBothWays) {
    for (const DayCase& c : kDays) {
        SCOPED_TRACE(c.days);
        // Each direction is held to the table by itself, so two errors that cancel in a round trip
        // still show.
        EXPECT_EQ(civil_from_days(c.days), c.date);
        EXPECT_EQ(days_from_civil(c.date.year, c.date.month, c.date.day), c.days);
        __extension__ typedef __int128 Wide;
        const CivilDateOf<Wide> wide = civil_from_days<Wide>(c.days);
        EXPECT_TRUE(wide.year == c.date.year && wide.month == c.date.month && wide.day == c.date.day);
    }
}

TEST(CivilDate, DaysOutsideTheMonthRollOver) {
    EXPECT_EQ(days_from_civil(2000, 3, 0), 11016);  // the day before 1 March 2000
    // 1 January 1970 is count 0, so day 366 gives 365 and day -364 gives -365.
    EXPECT_EQ(days_from_civil(1970, 1, 366), 365);
    EXPECT_EQ(days_from_civil(1970, 1, -364), -365);
}

TEST(CivilDate, EveryDayCountOfTheTypeConverts) {
    // The shift to the era's origin must not overflow the count: the first
    // and last counts give real dates, and the wide type takes them back.
    __extension__ typedef __int128 Wide;
    for (const std::int64_t days : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        const CivilDate date = civil_from_days(days);
        EXPECT_GE(date.month, 1);
        EXPECT_LE(date.month, 12);
        EXPECT_GE(date.day, 1);
        // The bound is that month's own length, so a 29 February in a common year would fail.
        EXPECT_LE(date.day, days_in_month(date.year, date.month));
        EXPECT_TRUE(days_from_civil<Wide>(date.year, date.month, date.day) == days);
    }
}

TEST(CivilDate, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(is_leap_year(2000));
    EXPECT_TRUE(is_leap_year(2024));
    EXPECT_TRUE(is_leap_year(0));
    EXPECT_TRUE(is_leap_year(-4));
    EXPECT_FALSE(is_leap_year(1900));
    EXPECT_FALSE(is_leap_year(2023));
    EXPECT_FALSE(is_leap_year(-1));
    EXPECT_EQ(days_in_month(1900, 2), 28);
    EXPECT_EQ(days_in_month(2000, 2), 29);
    EXPECT_EQ(days_in_month(2023, 4), 30);
    EXPECT_EQ(days_in_month(2023, 12), 31);
}

TEST(FloorDivision, RoundsTowardMinusInfinity) {
    struct Case {
        std::int64_t a, b, quotient, remainder;
    };
    for (const Case& c : {Case{7, 3, 2, 1}, Case{-7, 3, -3, 2}, Case{7, -3, -3, -2}, Case{-7, -3, 2, -1},
                          Case{-6, 3, -2, 0}, Case{0, 5, 0, 0}}) {
        SCOPED_TRACE(c.a);
        // Quotients round down and the remainder takes the divisor's sign: -7 by 3 gives -3 and 2,
        // since 3 * -3 + 2 = -7, where / and % would give -2 and -1.
        EXPECT_EQ(floor_div(c.a, c.b), c.quotient);
        EXPECT_EQ(floor_mod(c.a, c.b), c.remainder);
    }
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(floor_div(kMin, 146097), -63131837319417);
    // The % operator would give -56456 here; adding the divisor 146097 makes it 89641, and the
    // quotient is one lower to match.
    EXPECT_EQ(floor_mod(kMin, 146097), 89641);
}

}  // namespace
}  // namespace kg
