// What the date functions share: the workbook's date system, date and month
// arguments, weekdays (Sunday 0 ... Saturday 6), ISO weeks and month lengths.
#pragma once

#include <cstdint>

#include "base/civil_date.h"
#include "components/core/date_serial.h"
#include "components/functions/util/args.h"

namespace kg::sheet::dates {

// One past the last serial any date argument may hold (both systems).
inline constexpr double kSerialLimit = 2'958'466;

DateSystem date_system(const FunctionContext& context);

// A whole-day serial: NaN, below 0 or at the limit #NUM!; the time dropped.
ValueOr<std::int64_t> date_arg(FunctionArgs args, std::size_t i);
// EDATE's and EOMONTH's month count: truncated, at most 200,000 either way.
ValueOr<std::int64_t> months_arg(FunctionArgs args);
// The time of day of argument 0 in whole seconds 0..86,399 (a time within
// half a second of midnight reads as 0).
ValueOr<std::int64_t> seconds_of_day(FunctionArgs args);
// Year, month and day of a whole-day serial; #NUM! where the system has none.
ValueOr<DateParts> split_date(DateSystem system, std::int64_t serial);
// The serial of a date (any day count runs over); #NUM! outside the system.
ValueOr<std::int64_t> serial_of(DateSystem system, std::int64_t year, std::int64_t month, std::int64_t day);

// Sunday 0 ... Saturday 6.
int weekday_of(DateSystem system, std::int64_t serial);
// The Gregorian leap rule and month lengths (base/civil_date.h); callers
// keep the 1900 system's February 1900 of 29 days themselves.
using kg::days_in_month;
using kg::is_leap_year;
// The ISO 8601 week of a whole-day serial.
ValueOr<std::int64_t> iso_week_number(DateSystem system, std::int64_t serial);

}  // namespace kg::sheet::dates
