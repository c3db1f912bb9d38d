/*
 * Checks the serial arithmetic in both date systems, from calendar date to serial and back, and
 * the clock functions built on it. Fixed serials pin the epochs, the extra day 60 and the last
 * valid day; other expectations compare two spellings of one date. The clock test swaps a
 * process-wide function pointer and reads its moment from g_fixed_ms, so it must set the moment
 * before reading and restore the system clock at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "components/core/date_serial.h"

namespace kg::sheet {
namespace {

constexpr auto D1900 = DateSystem::D1900;
constexpr auto D1904 = DateSystem::D1904;

TEST(DateSerial, FromYmd1900) {
    struct Case { std::int64_t y, m, d; std::optional<double> serial; };
    // Rolled dates are compared with their plain form, so 2024-13-1 must equal 2025-1-1, and year
    // 1899 becomes 3799. Year -5 lies below the range that gets 1900 added and is refused; the
    // extreme month and day must be refused without overflowing.
    const Case cases[] = {
        {1900, 1, 1, 1},       {1900, 2, 28, 59},        {1900, 2, 29, 60},
        {1900, 3, 0, 60},      {1900, 2, 30, 61},        {1900, 3, 1, 61},
        {1900, 1, 0, 0},       {1970, 1, 1, 25569},      {9999, 12, 31, 2958465},
        {9999, 12, 32, std::nullopt},
        {1899, 12, 31, *date_serial_from_ymd(D1900, 3799, 12, 31)},
        {124, 1, 1, *date_serial_from_ymd(D1900, 2024, 1, 1)},
        {2024, 13, 1, *date_serial_from_ymd(D1900, 2025, 1, 1)},
        {2024, 0, 1, *date_serial_from_ymd(D1900, 2023, 12, 1)},
        {2024, -1, 1, *date_serial_from_ymd(D1900, 2023, 11, 1)},
        {2024, 3, 0, *date_serial_from_ymd(D1900, 2024, 2, 29)},
        {-5, 1, 1, std::nullopt},
        {10000, 1, 1, std::nullopt},
        {2024, INT64_MAX, 1, std::nullopt},
        {2024, 1, INT64_MIN, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date_serial_from_ymd(D1900, c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DateSerial, FromYmd1904) {
    EXPECT_EQ(date_serial_from_ymd(D1904, 1904, 1, 1), 0);
    // Day 0 would be serial -1, and this system has no day before its epoch.
    EXPECT_EQ(date_serial_from_ymd(D1904, 1904, 1, 0), std::nullopt);
    EXPECT_EQ(date_serial_from_ymd(D1904, 1903, 12, 31), std::nullopt);
    EXPECT_EQ(date_serial_from_ymd(D1904, 1970, 1, 1), 24107);
    EXPECT_EQ(date_serial_from_ymd(D1904, 9999, 12, 31), 2957003);
    EXPECT_EQ(*date_serial_from_ymd(D1900, 2024, 5, 17) - *date_serial_from_ymd(D1904, 2024, 5, 17), 1462);
}

TEST(DateSerial, Checked) {
    EXPECT_EQ(checked_date_serial(D1900, 1900, 2, 29), 60);
    // Only the 1900 system has this day; here February 1900 has 28 days.
    EXPECT_EQ(checked_date_serial(D1904, 1900, 2, 29), std::nullopt);
    EXPECT_EQ(checked_date_serial(D1900, 2023, 2, 29), std::nullopt);
    EXPECT_TRUE(checked_date_serial(D1900, 2024, 2, 29));
    EXPECT_EQ(checked_date_serial(D1900, 2000, 2, 29), *date_serial_from_ymd(D1900, 2000, 2, 29));
    EXPECT_EQ(checked_date_serial(D1900, 2100, 2, 29), std::nullopt);
    EXPECT_EQ(checked_date_serial(D1900, 2024, 4, 31), std::nullopt);
    EXPECT_EQ(checked_date_serial(D1900, 1899, 12, 31), std::nullopt);
    EXPECT_EQ(checked_date_serial(D1900, 2024, 13, 1), std::nullopt);
}

TEST(DateParts, Split) {
    auto p = date_parts_from_serial(D1900, 0);
    EXPECT_EQ((std::array{p.valid, p.year, p.month, p.day, p.weekday}), (std::array{1, 1900, 1, 0, 6}));
    p = date_parts_from_serial(D1900, 1);
    EXPECT_EQ((std::array{p.year, p.month, p.day, p.weekday}), (std::array{1900, 1, 1, 0}));
    p = date_parts_from_serial(D1900, 60);
    EXPECT_EQ((std::array{p.year, p.month, p.day, p.weekday}), (std::array{1900, 2, 29, 3}));
    p = date_parts_from_serial(D1900, 61.5);
    EXPECT_EQ((std::array{p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond}),
              (std::array{1900, 3, 1, 12, 0, 0, 0}));
    // The fraction is less than a thousandth of a millisecond short of midnight, so it rounds up
    // and must carry into the day.
    p = date_parts_from_serial(D1900, 1.99999999999);
    EXPECT_EQ((std::array{p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond}),
              (std::array{1900, 1, 2, 0, 0, 0, 0}));
    // The added 0.0005 seconds is half a millisecond, on the edge of rounding, so the milliseconds
    // are left unasserted.
    p = date_parts_from_serial(D1900, 25569 + 0.75 + 0.0005 / 86400);
    EXPECT_EQ((std::array{p.year, p.month, p.day, p.hour, p.weekday}), (std::array{1970, 1, 1, 18, 4}));
    p = date_parts_from_serial(D1900, 2958465);
    EXPECT_EQ((std::array{p.year, p.month, p.day}), (std::array{9999, 12, 31}));
    EXPECT_EQ(date_parts_from_serial(D1900, -1).valid, 0);
    EXPECT_EQ(date_parts_from_serial(D1900, 2958466).valid, 0);
    EXPECT_EQ(date_parts_from_serial(D1900, std::nan("")).valid, 0);
    p = date_parts_from_serial(D1904, 0);
    EXPECT_EQ((std::array{p.year, p.month, p.day, p.weekday}), (std::array{1904, 1, 1, 5}));
    EXPECT_EQ(date_parts_from_serial(D1904, 2957003).year, 9999);
    EXPECT_EQ(date_parts_from_serial(D1904, 2957004).valid, 0);
}

TEST(Civil, DaysRoundTrip) {
    EXPECT_EQ(civil_from_days(0), (CivilDate{1970, 1, 1}));
    EXPECT_EQ(civil_from_days(-1), (CivilDate{1969, 12, 31}));
    EXPECT_EQ(civil_from_days(19782), (CivilDate{2024, 2, 29}));
    // The stride reaches from before year 0 to past 9999, so both signs of day number are covered.
    for (std::int64_t d = -800000; d < 3000000; d += 997) {
        CivilDate c = civil_from_days(d);
        EXPECT_EQ(days_from_civil(c.year, c.month, c.day), d);
    }
}

// UnixClockFn is a plain function pointer, so the lambda cannot capture; the moment has to live in
// a global.
std::optional<double> g_fixed_ms;

TEST(Clock, ReadsTheInjectedMoment) {
    set_unix_clock_for_tests([] { return g_fixed_ms; });
    g_fixed_ms = 1'924'991'999'999.0;  // 2030-12-31 23:59:59.999 UTC
    EXPECT_EQ(current_year(), 2030);
    // One millisecond is about 1.16e-8 of a day, so the serial lies just that much under 47849.
    EXPECT_NEAR(now_serial(D1900), 47848.99999999, 1e-8);
    EXPECT_NEAR(now_serial(D1904), 46386.99999999, 1e-8);
    g_fixed_ms = 1'924'992'000'000.0;  // one millisecond later
    EXPECT_EQ(current_year(), 2031);
    EXPECT_EQ(now_serial(D1900), 47849);
    g_fixed_ms = std::nullopt;  // a clock before 1970
    EXPECT_EQ(current_year(), 2026);
    EXPECT_EQ(now_serial(D1900), 46302.5);
    set_unix_clock_for_tests(nullptr);
    // Two separate readings of the real clock differ slightly; 1e-3 of a day allows about 86
    // seconds between them.
    EXPECT_NEAR(now_serial(D1900) - now_serial(D1904), 1462, 1e-3);
}

}  // namespace
}  // namespace kg::sheet
