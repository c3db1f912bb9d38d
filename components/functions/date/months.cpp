// EDATE, EOMONTH and DATEDIF.
#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "components/functions/date/date_functions.h"
#include "components/functions/date/date_support.h"

namespace kg::sheet {

namespace {

using namespace dates;

// The date a number of months away; the day kept (clamped to the new month's
// length) or, for EOMONTH, the month's last day. February 1900 counts 28 days.
Value shift_months(FunctionArgs args, const FunctionContext& context, bool end_of_month) {
    const DateSystem system = date_system(context);
    const ValueOr<std::int64_t> s = date_arg(args, 0);
    if (!s.ok()) return finish_result(s.error());
    const ValueOr<DateParts> parts = split_date(system, s.value());
    if (!parts.ok()) return finish_result(parts.error());
    const ValueOr<std::int64_t> n = months_arg(args);
    if (!n.ok()) return finish_result(n.error());
    // Months are numbered in one run from year 0, so that adding n carries into the year. November
    // 2023 plus 3 is 24,289, which divides into year 2024 and remainder 1, February.
    const std::int64_t i = 12 * static_cast<std::int64_t>(parts.value().year) + parts.value().month - 1 + n.value();
    const std::int64_t year = floor_div(i, 12);
    // Must come before the month length is looked up and the date built. A year that passes but
    // lies outside the workbook's date system is left to serial_of, which returns #NUM!.
    if (year < 1900 || year > 9999) return finish_result(CellError::Num);
    const int month = static_cast<int>(i - year * 12) + 1;
    const int length = days_in_month(year, month);
    // 31 January 2023 plus one month gives min(31, 28) = 28. The lost days do not come back:
    // shifting that result back a month gives 28 January.
    const int day = end_of_month ? length : std::min(parts.value().day, length);
    const ValueOr<std::int64_t> serial = serial_of(system, year, month, day);
    if (!serial.ok()) return finish_result(serial.error());
    return Value::number(static_cast<double>(serial.value()));
}

}  // namespace

Value fn_edate(FunctionArgs args, FunctionContext& context) { return shift_months(args, context, false); }

Value fn_eomonth(FunctionArgs args, FunctionContext& context) { return shift_months(args, context, true); }

Value fn_datedif(FunctionArgs args, FunctionContext& context) {
    const DateSystem system = date_system(context);
    const ValueOr<std::int64_t> start = date_arg(args, 0);
    if (!start.ok()) return finish_result(start.error());
    const ValueOr<std::int64_t> end = date_arg(args, 1);
    if (!end.ok()) return finish_result(end.error());
    const ValueOr<std::string> unit_arg = text_arg(args, 2);
    if (!unit_arg.ok()) return finish_result(unit_arg.error());
    const std::string unit = ascii_upper(unit_arg.value());
    // Equal dates are allowed. Past this test the month count below cannot be negative, which the
    // division and remainder by 12 rely on.
    if (end.value() < start.value()) return finish_result(CellError::Num);
    const ValueOr<DateParts> p1 = split_date(system, start.value());
    if (!p1.ok()) return finish_result(p1.error());
    const ValueOr<DateParts> p2 = split_date(system, end.value());
    if (!p2.ok()) return finish_result(p2.error());
    const DateParts& a = p1.value();
    const DateParts& b = p2.value();
    std::int64_t months = 12 * static_cast<std::int64_t>(b.year - a.year) + (b.month - a.month);
    // A month counts only once the start's day is reached: 31 January to 28 February 2023 gives 1,
    // less 1, so 0.
    if (b.day < a.day) --months;
    double result;
    if (unit == "Y") result = static_cast<double>(months / 12);
    else if (unit == "M") result = static_cast<double>(months);
    else if (unit == "D") result = static_cast<double>(end.value() - start.value());
    else if (unit == "YM") result = static_cast<double>(months % 12);
    else if (unit == "MD") {
        int diff = b.day - a.day;
        // Borrows the length of the month before the end date: 20 January to 10 March 2023 is -10
        // + 28 = 18. January takes December's 31 directly, since there is no month 0 to look up.
        if (b.day < a.day) diff += b.month == 1 ? 31 : days_in_month(b.year, b.month - 1);
        result = diff;
    } else if (unit == "YD") {
        // Finds the start's latest anniversary that is not after the end. For 1 November 2022 to 1
        // February 2024 that is 1 November 2023, which gives 92 days.
        const std::int64_t year = (a.month > b.month || (a.month == b.month && a.day > b.day)) ? b.year - 1 : b.year;
        // A start on 29 February uses the 28th when the anniversary year is not a leap year.
        const int day = std::min(a.day, days_in_month(year, a.month));
        const ValueOr<std::int64_t> anchor = serial_of(system, year, a.month, day);
        if (!anchor.ok()) return finish_result(anchor.error());
        result = static_cast<double>(end.value() - anchor.value());
    } else {
        // Units are compared in upper case, so "ym" works like "YM"; a text that matches none ends
        // here.
        return finish_result(CellError::Num);
    }
    return Value::number(result);
}

}  // namespace kg::sheet
