// Date serials: dates and times are plain numbers, whole days since the
// system's epoch plus the time of day as a fraction.
//
//   system  serial 0      1970-01-01  last serial (9999-12-31)
//   D1900   1900-01-00    25569       2958465   (serial 60 is 1900-02-29,
//                                                a day the calendar lacks)
//   D1904   1904-01-01    24107       2957003
#pragma once

#include <cstdint>
#include <optional>

#include "base/civil_date.h"
#include "components/core/value.h"

namespace kg::sheet {

inline constexpr double kMaxSerial1900 = 2958465;
inline constexpr double kMaxSerial1904 = 2957003;
// Days between the two systems' serials for any date from March 1900 on.
inline constexpr double kDate1904Offset = 1462;

using kg::CivilDate;

struct DateParts {
    std::int32_t valid = 0;  // 1 when the serial was in range; nothing else is set otherwise
    std::int32_t year = 0;
    std::int32_t month = 0;        // 1..12
    std::int32_t day = 0;          // 0..31; 0 only for serial 0 of the 1900 system
    std::int32_t hour = 0;         // 0..23
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;  // 0..999
    std::int32_t weekday = 0;      // 0 Sunday .. 6 Saturday
};

// The DATE function's arithmetic: years 0..1899 get 1900 added, months and
// days outside their ranges roll over. None outside the system's range.
std::optional<double> date_serial_from_ymd(DateSystem system, std::int64_t year,
                                           std::int64_t month, std::int64_t day);
// Real calendar dates only (February 1900 has 29 days in the 1900 system).
std::optional<double> checked_date_serial(DateSystem system, std::int64_t year,
                                          std::int64_t month, std::int64_t day);
DateParts date_parts_from_serial(DateSystem system, double serial);
// Days since 1970-01-01 to the proleptic Gregorian date and back
// (base/civil_date.h).
using kg::civil_from_days;
using kg::days_from_civil;

// Milliseconds since 1970-01-01 UTC; none before 1970.
std::optional<double> unix_time_now_ms();
// Replaces the system clock that unix_time_now_ms (and so current_year and
// now_serial) reads, process-wide; nullptr restores it. Tests fix the moment
// with it.
using UnixClockFn = std::optional<double> (*)();
void set_unix_clock_for_tests(UnixClockFn clock);
// The UTC year now; 2026 when the clock cannot be read.
std::int64_t current_year();
// The current moment as a serial; 46302.5 when the clock cannot be read.
double now_serial(DateSystem system);

}  // namespace kg::sheet
