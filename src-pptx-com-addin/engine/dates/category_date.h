// Calendar arithmetic of category dates: proleptic Gregorian, no time zone.
//
// A date is turned into a day count (day 0 = 1970-01-01) and back with
// base/civil_date.h (eras of 400 years = 146,097 days, years counted from
// March so the leap day ends the year). Going
// through the day count normalizes any field: month 12 is January of the next
// year, day 0 the last day of the month before, 25 hours one day and an hour.
//
// Inputs are 64-bit but the sums of fields can exceed 64 bits (a year near
// 2^63 plus a month of 2^63), so the day count is kept in 128 bits. A result
// whose year leaves the 64-bit range is clamped to the first or last second
// that the record can hold.
#pragma once

#include <cstdint>
#include <string>

namespace kg::chart {

__extension__ typedef __int128 DayCount;

struct CategoryDate {
    std::int64_t year = 1970;  // may be 0 or negative
    std::int64_t month = 0;    // 0 = January ... 11 = December
    std::int64_t day = 1;      // 1-31
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    friend bool operator==(const CategoryDate&, const CategoryDate&) = default;
};

// The normalized record of the given fields: month outside 0-11 moves the
// year, day is added to the month's first day minus one, and the seconds of
// the day (floor-divided into days) carry into the date.
CategoryDate date_from_fields(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                              std::int64_t minute, std::int64_t second);

// The date `days` after 1970-01-01 at the given second of the day (0-86,399).
CategoryDate date_from_day_count(DayCount days, std::int64_t second_of_day);

// Days since 1970-01-01 of the record's date (the time of day is ignored).
DayCount day_count_of(const CategoryDate& date);

// 0 = Sunday ... 6 = Saturday.
int weekday_of(const CategoryDate& date);

// The ISO 8601 week number (weeks start on Monday; week 1 holds the first
// Thursday of its year), 1-53.
int iso_week_of(const CategoryDate& date);

// A 128-bit integer in decimal.
std::string day_count_text(DayCount value);

}  // namespace kg::chart
