#include "src-pptx-com-addin/engine/dates/category_date.h"

#include <algorithm>
#include <limits>

namespace kg::chart {
namespace {

constexpr DayCount kSecondsPerDay = 86'400;
constexpr DayCount kDaysPerEra = 146'097;

DayCount floor_div(DayCount a, DayCount b) {
    DayCount q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

DayCount floor_mod(DayCount a, DayCount b) { return a - floor_div(a, b) * b; }

struct Civil {
    DayCount year;
    int month;  // 1-12
    int day;    // 1-31
};

Civil civil_from_days(DayCount z) {
    z += 719'468;
    const DayCount era = floor_div(z, kDaysPerEra);
    const DayCount doe = z - era * kDaysPerEra;                                   // [0, 146096]
    const DayCount yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;  // [0, 399]
    const DayCount y = yoe + era * 400;
    const DayCount doy = doe - (365 * yoe + yoe / 4 - yoe / 100);  // [0, 365]
    const DayCount mp = (5 * doy + 2) / 153;                       // [0, 11]
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {m <= 2 ? y + 1 : y, m, d};
}

}  // namespace

DayCount days_from_civil(DayCount year, int month, DayCount day) {
    const DayCount y = month <= 2 ? year - 1 : year;
    const DayCount era = floor_div(y, 400);
    const DayCount yoe = y - era * 400;                           // [0, 399]
    const DayCount mp = month > 2 ? month - 3 : month + 9;        // [0, 11]
    const DayCount doy = (153 * mp + 2) / 5;                      // first day of the month, from March
    const DayCount doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;   // [0, 146096]
    return era * kDaysPerEra + doe - 719'468 + (day - 1);
}

CategoryDate date_from_day_count(DayCount days, std::int64_t second_of_day) {
    const Civil civil = civil_from_days(days);
    constexpr DayCount kMaxYear = std::numeric_limits<std::int64_t>::max();
    constexpr DayCount kMinYear = std::numeric_limits<std::int64_t>::min();
    if (civil.year > kMaxYear) return {std::numeric_limits<std::int64_t>::max(), 11, 31, 23, 59, 59};
    if (civil.year < kMinYear) return {std::numeric_limits<std::int64_t>::min(), 0, 1, 0, 0, 0};
    return {static_cast<std::int64_t>(civil.year), civil.month - 1, civil.day, second_of_day / 3600,
            second_of_day / 60 % 60, second_of_day % 60};
}

CategoryDate date_from_fields(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                              std::int64_t minute, std::int64_t second) {
    const DayCount y = static_cast<DayCount>(year) + floor_div(month, 12);
    const int m = static_cast<int>(floor_mod(month, 12)) + 1;
    const DayCount seconds = static_cast<DayCount>(hour) * 3600 + static_cast<DayCount>(minute) * 60 + second;
    const DayCount days = days_from_civil(y, m, day) + floor_div(seconds, kSecondsPerDay);
    return date_from_day_count(days, static_cast<std::int64_t>(floor_mod(seconds, kSecondsPerDay)));
}

DayCount day_count_of(const CategoryDate& date) {
    return days_from_civil(date.year, static_cast<int>(std::clamp<std::int64_t>(date.month, 0, 11)) + 1, date.day);
}

int weekday_of(const CategoryDate& date) { return static_cast<int>(floor_mod(day_count_of(date) + 4, 7)); }

int iso_week_of(const CategoryDate& date) {
    const DayCount days = day_count_of(date);
    const DayCount monday_based = floor_mod(days + 3, 7);  // 0 = Monday
    const DayCount thursday = days - monday_based + 3;
    const Civil civil = civil_from_days(thursday);
    return static_cast<int>((thursday - days_from_civil(civil.year, 1, 1)) / 7 + 1);
}

std::string day_count_text(DayCount value) {
    if (value == 0) return "0";
    const bool negative = value < 0;
    std::string digits;
    while (value != 0) {
        const DayCount rest = value % 10;
        digits.push_back(static_cast<char>('0' + (rest < 0 ? -rest : rest)));
        value /= 10;
    }
    if (negative) digits.push_back('-');
    return {digits.rbegin(), digits.rend()};
}

}  // namespace kg::chart
