// DAYS, DAYS360 and YEARFRAC.
#include <algorithm>
#include <cmath>

#include "components/functions/date/date_functions.h"
#include "components/functions/date/date_support.h"

namespace kg::sheet {

namespace {

using namespace dates;

bool last_of_february(const DateParts& p) { return p.month == 2 && p.day == days_in_month(p.year, 2); }

// Takes the days apart from the dates because each convention adjusts them first. From 31 January
// to 31 March with both days set to 30 the result is 60. It is negative when b comes before a.
double days_360(const DateParts& a, int d1, const DateParts& b, int d2) {
    return 360.0 * (b.year - a.year) + 30.0 * (b.month - a.month) + (d2 - d1);
}

// Is there a 29 February from year `first` to `last` whose serial lies in [a, b]?
bool leap_day_between(DateSystem system, std::int64_t a, std::int64_t b, int first, int last) {
    // The caller passes the same year twice or two neighbouring years, so this runs at most twice.
    for (int y = first; y <= last; ++y) {
        if (!is_leap_year(y)) continue;
        const auto serial = date_serial_from_ymd(system, y, 2, 29);
        if (serial && *serial >= static_cast<double>(a) && *serial <= static_cast<double>(b)) return true;
    }
    return false;
}

// Actual/actual: the day count over the length of the year or years touched.
double actual_year_length(DateSystem system, std::int64_t a, std::int64_t b, const DateParts& pa,
                          const DateParts& pb) {
    // True when b falls in the next calendar year, no later than the anniversary of a. The
    // anniversary itself counts: 15 March 2023 to 15 March 2024 contains a leap day, so 366 days
    // over 366 give exactly 1.
    const bool one_year_at_most = pb.year == pa.year + 1 &&
                                  (pb.month < pa.month || (pb.month == pa.month && pb.day <= pa.day));
    if (pa.year == pb.year && is_leap_year(pa.year)) return 366;
    if (pa.year == pb.year || one_year_at_most) {
        // The second test catches 29 February 1900, which the 1900 system has but the Gregorian
        // leap rule in leap_day_between skips.
        const bool leap = leap_day_between(system, a, b, pa.year, pb.year) || (pb.month == 2 && pb.day == 29);
        return leap ? 366 : 365;
    }
    // Longer spans use the mean length of all calendar years touched, from 1 January of the first
    // to 1 January after the last. For 2022 to 2024 that is 1,096 / 3. Where the system has no
    // serial for one of these ends, such as the year after its last, the span's own end stands in.
    const auto after = date_serial_from_ymd(system, pb.year + 1, 1, 1);
    const auto first = date_serial_from_ymd(system, pa.year, 1, 1);
    const double end = after ? *after : static_cast<double>(b + 1);
    const double start = first ? *first : static_cast<double>(a);
    return (end - start) / static_cast<double>(pb.year - pa.year + 1);
}

}  // namespace

// The end date is the first argument. The result is negative when it is the earlier one, and the
// date system does not matter to a difference.
Value fn_days(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::int64_t> end = date_arg(args, 0);
    if (!end.ok()) return finish_result(end.error());
    const ValueOr<std::int64_t> start = date_arg(args, 1);
    if (!start.ok()) return finish_result(start.error());
    return Value::number(static_cast<double>(end.value() - start.value()));
}

Value fn_days360(FunctionArgs args, FunctionContext& context) {
    const DateSystem system = date_system(context);
    const ValueOr<std::int64_t> start = date_arg(args, 0);
    if (!start.ok()) return finish_result(start.error());
    const ValueOr<DateParts> a = split_date(system, start.value());
    if (!a.ok()) return finish_result(a.error());
    const ValueOr<std::int64_t> end = date_arg(args, 1);
    if (!end.ok()) return finish_result(end.error());
    const ValueOr<DateParts> b = split_date(system, end.value());
    if (!b.ok()) return finish_result(b.error());
    const ValueOr<bool> european = bool_arg_or(args, 2, false);
    if (!european.ok()) return finish_result(european.error());
    int d1 = a.value().day;
    int d2 = b.value().day;
    if (european.value()) {
        // The European method caps the two days independently; February gets no special treatment.
        d1 = std::min(d1, 30);
        d2 = std::min(d2, 30);
    } else {
        // The start day has to be settled before the end day, whose rule looks at the adjusted d1.
        // From 30 January to 31 March the end becomes 30 and the count is 60; from 29 January it
        // stays 31 and the count is 62.
        if (d1 == 31) d1 = 30;
        else if (last_of_february(a.value())) d1 = 30;
        if (d2 == 31 && d1 >= 30) d2 = 30;
    }
    return Value::number(days_360(a.value(), d1, b.value(), d2));
}

Value fn_yearfrac(FunctionArgs args, FunctionContext& context) {
    const DateSystem system = date_system(context);
    const ValueOr<std::int64_t> start = date_arg(args, 0);
    if (!start.ok()) return finish_result(start.error());
    const ValueOr<std::int64_t> end = date_arg(args, 1);
    if (!end.ok()) return finish_result(end.error());
    std::int64_t basis = 0;
    if (arg_given(args, 2)) {
        const ValueOr<std::int64_t> b = integer_arg(args, 2);
        if (!b.ok()) return finish_result(b.error());
        basis = b.value();
    }
    // The dates are put in order, so swapping the arguments gives the same fraction and no result
    // is negative.
    const std::int64_t a = std::min(start.value(), end.value());
    const std::int64_t b = std::max(start.value(), end.value());
    const double d = static_cast<double>(b - a);
    const ValueOr<DateParts> pa = split_date(system, a);
    if (!pa.ok()) return finish_result(pa.error());
    const ValueOr<DateParts> pb = split_date(system, b);
    if (!pb.ok()) return finish_result(pb.error());
    const DateParts& p1 = pa.value();
    const DateParts& p2 = pb.value();
    double result;
    switch (basis) {
        // Differs from DAYS360 in that an end on the last of February also becomes 30 when the
        // start is one. From 28 February 2023 to 29 February 2024 this gives 360 / 360 = 1, where
        // DAYS360 counts 359.
        case 0: {
            int d1 = p1.day;
            int d2 = p2.day;
            if (d1 == 31) {
                d1 = 30;
                if (d2 == 31) d2 = 30;
            } else if (d2 == 31 && d1 == 30) {
                d2 = 30;
            } else if (last_of_february(p1)) {
                d1 = 30;
                if (last_of_february(p2)) d2 = 30;
            }
            result = days_360(p1, d1, p2, d2) / 360;
            break;
        }
        case 1: result = d / actual_year_length(system, a, b, p1, p2); break;
        case 2: result = d / 360; break;
        case 3: result = d / 365; break;
        case 4: result = days_360(p1, std::min(p1.day, 30), p2, std::min(p2.day, 30)) / 360; break;
        // Reached only after both dates have been read and split, so a bad date is reported ahead
        // of an unknown basis.
        default: return finish_result(CellError::Num);
    }
    return finish_result(Value::number(result));
}

}  // namespace kg::sheet
