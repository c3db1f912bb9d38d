// Calendar dates from day counts and back: the proleptic Gregorian calendar
// (its leap rule carried back before 1582 and on past 9999), day 0 being
// 1970-01-01 and negative days the days before it. The count type is any
// signed integer, 128-bit ones included, for a reader whose sums of fields
// leave 64 bits.
//
// The count is split into eras of 400 years (146,097 days, the leap rule's
// whole cycle) counted from 0000-03-01, so a year runs March to February and
// the leap day is its last.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/numbers.h"

namespace kg {

template <typename Int>
struct CivilDateOf {
    Int year = 0;   // may be 0 or negative (year 0 is 1 BC)
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    friend bool operator==(const CivilDateOf&, const CivilDateOf&) = default;
};
using CivilDate = CivilDateOf<std::int64_t>;

// Every fourth year, but of the century years only every fourth.
template <typename Int>
constexpr bool is_leap_year(Int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The days of a month in 1..12 of the year.
template <typename Int>
constexpr int days_in_month(Int year, int month) {
    switch (month) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return is_leap_year(year) ? 29 : 28;
        default: return 31;
    }
}

// The date of a day count. Any count of the type converts: the era is
// divided out before the shift to 0000-03-01 is added, so the sum never
// leaves the type. The count type is named, never taken from the argument
// (a literal 0 would count in int): 64 bits unless a caller names another.
template <typename Int = std::int64_t>
constexpr CivilDateOf<Int> civil_from_days(std::type_identity_t<Int> days) {
    constexpr Int kEraDays = 146097;
    constexpr Int kShift = 135080;  // 1970-03-01 less 0000-03-01 (719,468 days), less four eras
    Int era = floor_div(days, kEraDays) + 4;
    Int doe = floor_mod(days, kEraDays) + kShift;  // day of the era, [0, 146096] once carried
    if (doe >= kEraDays) {
        doe -= kEraDays;
        ++era;
    }
    const Int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const Int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365], from March
    const Int mp = (5 * doy + 2) / 153;                                     // [0, 11], March = 0
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const Int year = yoe + era * 400;
    return {month <= 2 ? year + 1 : year, month, day};
}

// The day count of a date with a month in 1..12 and any day (day 1 is the
// month's first; others are added to it, so day 0 is the day before). The
// count must fit the type.
template <typename Int = std::int64_t>
constexpr Int days_from_civil(std::type_identity_t<Int> year, int month, std::type_identity_t<Int> day) {
    constexpr Int kEraDays = 146097;
    const Int y = month <= 2 ? year - 1 : year;
    const Int era = floor_div(y, 400);
    const Int yoe = floor_mod(y, 400);                      // [0, 399]
    const Int mp = month > 2 ? month - 3 : month + 9;            // [0, 11]
    const Int doy = (153 * mp + 2) / 5;                          // first day of the month, from March
    const Int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;       // [0, 146096]
    return era * kEraDays + doe - 719468 + (day - 1);
}

}  // namespace kg
