// Registry rows of the date table (places 276-300).
#include "components/functions/date/date_functions.h"
#include "components/functions/function_tables.h"

namespace kg::sheet {

namespace {

using enum ArgKind;
using arg_kinds::kScalar;

// Argument kinds by position for NETWORKDAYS and WORKDAY. The holidays argument comes third and is
// the one taken as Whole; the two before it are single values.
constexpr ArgKind kHolidays3[] = {Scalar, Scalar, Whole};
// The .INTL forms put the weekend third, as a scalar, which moves the holidays to the fourth
// position. The two arrays are therefore not interchangeable: with the shorter one the weekend
// would be marked Whole and the holidays would have no kind of their own.
constexpr ArgKind kHolidays4[] = {Scalar, Scalar, Scalar, Whole};

// Category shared by the rows below.
constexpr auto kDate = FunctionCategory::DateTime;

// The two counts in a row are the least and greatest number of arguments and must agree with the
// brackets in its syntax line: DAYS360 has 2 and 3 because its method is optional. A function
// whose counts differ has to supply the default itself, as fn_days360 does with the US method and
// fn_yearfrac with basis 0. The last number is 1 for NOW and TODAY, the two that read the clock,
// and 0 for the others. Rows stand in order of place, which is why YEARFRAC comes last and not
// beside DAYS360.
constexpr FunctionRow kDateRows[] = {
    {276, {"DATE", kScalar, "DATE(year, month, day)", "Builds a date serial number from a year, month and day.", 3, 3, fn_date, kDate, 0}},
    {277, {"TIME", kScalar, "TIME(hour, minute, second)", "Builds a time (a fraction of a day) from hours, minutes and seconds.", 3, 3, fn_time, kDate, 0}},
    {278, {"YEAR", kScalar, "YEAR(serial_number)", "Returns the year of a date.", 1, 1, fn_year, kDate, 0}},
    {279, {"MONTH", kScalar, "MONTH(serial_number)", "Returns the month (1-12) of a date.", 1, 1, fn_month, kDate, 0}},
    {280, {"DAY", kScalar, "DAY(serial_number)", "Returns the day of the month of a date.", 1, 1, fn_day, kDate, 0}},
    {281, {"HOUR", kScalar, "HOUR(serial_number)", "Returns the hour (0-23) of a time.", 1, 1, fn_hour, kDate, 0}},
    {282, {"MINUTE", kScalar, "MINUTE(serial_number)", "Returns the minute (0-59) of a time.", 1, 1, fn_minute, kDate, 0}},
    {283, {"SECOND", kScalar, "SECOND(serial_number)", "Returns the second (0-59) of a time.", 1, 1, fn_second, kDate, 0}},
    {284, {"NOW", kScalar, "NOW()", "Returns the current date and time.", 0, 0, fn_now, kDate, 1}},
    {285, {"TODAY", kScalar, "TODAY()", "Returns the current date.", 0, 0, fn_today, kDate, 1}},
    {286, {"WEEKDAY", kScalar, "WEEKDAY(serial_number, [return_type])", "Returns the day of the week of a date as a number.", 1, 2, fn_weekday, kDate, 0}},
    {287, {"WEEKNUM", kScalar, "WEEKNUM(serial_number, [return_type])", "Returns the week number of a date within its year.", 1, 2, fn_weeknum, kDate, 0}},
    {288, {"ISOWEEKNUM", kScalar, "ISOWEEKNUM(date)", "Returns the ISO 8601 week number of a date.", 1, 1, fn_isoweeknum, kDate, 0}},
    {289, {"EDATE", kScalar, "EDATE(start_date, months)", "Returns the date a number of months before or after a date.", 2, 2, fn_edate, kDate, 0}},
    {290, {"EOMONTH", kScalar, "EOMONTH(start_date, months)", "Returns the last day of the month a number of months away.", 2, 2, fn_eomonth, kDate, 0}},
    {291, {"DATEDIF", kScalar, "DATEDIF(start_date, end_date, unit)", "Counts whole years, months or days between two dates. unit: Y, M, D, MD, YM or YD.", 3, 3, fn_datedif, kDate, 0}},
    {292, {"DATEVALUE", kScalar, "DATEVALUE(date_text)", "Converts a date written as text into a date serial number.", 1, 1, fn_datevalue, kDate, 0}},
    {293, {"TIMEVALUE", kScalar, "TIMEVALUE(time_text)", "Converts a time written as text into a fraction of a day.", 1, 1, fn_timevalue, kDate, 0}},
    {294, {"DAYS", kScalar, "DAYS(end_date, start_date)", "Returns the number of days between two dates.", 2, 2, fn_days, kDate, 0}},
    {295, {"DAYS360", kScalar, "DAYS360(start_date, end_date, [method])", "Counts days between two dates on a 360-day year (US or European method).", 2, 3, fn_days360, kDate, 0}},
    {296, {"NETWORKDAYS", kHolidays3, "NETWORKDAYS(start_date, end_date, [holidays])", "Counts working days (Monday to Friday) between two dates, excluding holidays.", 2, 3, fn_networkdays, kDate, 0}},
    {297, {"NETWORKDAYS.INTL", kHolidays4, "NETWORKDAYS.INTL(start_date, end_date, [weekend], [holidays])", "Counts working days between two dates with a custom weekend, excluding holidays.", 2, 4, fn_networkdays_intl, kDate, 0}},
    {298, {"WORKDAY", kHolidays3, "WORKDAY(start_date, days, [holidays])", "Returns the date a number of working days before or after a date.", 2, 3, fn_workday, kDate, 0}},
    {299, {"WORKDAY.INTL", kHolidays4, "WORKDAY.INTL(start_date, days, [weekend], [holidays])", "Returns the date a number of working days away with a custom weekend.", 2, 4, fn_workday_intl, kDate, 0}},
    {300, {"YEARFRAC", kScalar, "YEARFRAC(start_date, end_date, [basis])", "Returns the fraction of a year between two dates under a day-count basis.", 2, 3, fn_yearfrac, kDate, 0}},
};

}  // namespace

// Only this function is visible outside the file; the table and its argument kinds are local to
// it. The span refers to static storage, so callers may keep it, and its length follows the array
// when rows are added.
std::span<const FunctionRow> date_rows() { return kDateRows; }

}  // namespace kg::sheet
