/*
 * Normalizes date fields by folding them into one 128-bit day count and unfolding it again, so
 * that an excess in one field carries into the next. Weekday and ISO week come from the same count
 * by fixed offsets, as day 0 is a Thursday.
 */
#include "src-pptx-com-addin/engine/dates/category_date.h"

#include <algorithm>
#include <limits>

#include "base/civil_date.h"

namespace kg::chart {
namespace {

constexpr DayCount kSecondsPerDay = 86'400;

using Civil = CivilDateOf<DayCount>;

}  // namespace

CategoryDate date_from_day_count(DayCount days, std::int64_t second_of_day) {
    const Civil civil = civil_from_days<DayCount>(days);
    constexpr DayCount kMaxYear = std::numeric_limits<std::int64_t>::max();
    constexpr DayCount kMinYear = std::numeric_limits<std::int64_t>::min();
    // The clamps must come before the cast to 64 bits, which could not hold such a year.
    if (civil.year > kMaxYear) return {std::numeric_limits<std::int64_t>::max(), 11, 31, 23, 59, 59};
    if (civil.year < kMinYear) return {std::numeric_limits<std::int64_t>::min(), 0, 1, 0, 0, 0};
    return {static_cast<std::int64_t>(civil.year), civil.month - 1, civil.day, second_of_day / 3600,
            second_of_day / 60 % 60, second_of_day % 60};
}

CategoryDate date_from_fields(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                              std::int64_t minute, std::int64_t second) {
    // Floor division handles negative months too: month -1 gives the year before and m = 12.
    const DayCount y = static_cast<DayCount>(year) + floor_div(month, 12);
    const int m = static_cast<int>(floor_mod(month, 12)) + 1;
    // Widened before multiplying, so a large hour cannot overflow 64 bits. 25 hours are 90,000
    // seconds: one day carries and 3,600 seconds remain.
    const DayCount seconds = static_cast<DayCount>(hour) * 3600 + static_cast<DayCount>(minute) * 60 + second;
    const DayCount days = days_from_civil<DayCount>(y, m, day) + floor_div(seconds, kSecondsPerDay);
    return date_from_day_count(days, static_cast<std::int64_t>(floor_mod(seconds, kSecondsPerDay)));
}

DayCount day_count_of(const CategoryDate& date) {
    return days_from_civil<DayCount>(date.year, static_cast<int>(std::clamp<std::int64_t>(date.month, 0, 11)) + 1, date.day);
}

int weekday_of(const CategoryDate& date) { return static_cast<int>(floor_mod(day_count_of(date) + 4, 7)); }

int iso_week_of(const CategoryDate& date) {
    const DayCount days = day_count_of(date);
    const DayCount monday_based = floor_mod(days + 3, 7);  // 0 = Monday
    // A week belongs to the year of its Thursday. Friday 1 January 2021 moves to 31 December 2020,
    // 365 days after 1 January, and 365 / 7 + 1 is week 53.
    const DayCount thursday = days - monday_based + 3;
    const Civil civil = civil_from_days<DayCount>(thursday);
    return static_cast<int>((thursday - days_from_civil<DayCount>(civil.year, 1, 1)) / 7 + 1);
}

std::string day_count_text(DayCount value) {
    if (value == 0) return "0";
    const bool negative = value < 0;
    std::string digits;
    while (value != 0) {
        // The sign is dropped digit by digit, since negating the smallest 128-bit value as a whole
        // would overflow.
        const DayCount rest = value % 10;
        digits.push_back(static_cast<char>('0' + (rest < 0 ? -rest : rest)));
        value /= 10;
    }
    if (negative) digits.push_back('-');
    return {digits.rbegin(), digits.rend()};
}

}  // namespace kg::chart
