/*
 * Reads and checks date, frequency and basis arguments, counts days under the five bases, and
 * builds coupon schedules. Dates travel as whole serials held in doubles and are split into year,
 * month and day where the calendar matters. Coupon dates are computed by shifting a base date by
 * whole months. A schedule counts back from maturity, while a period index may run either way from
 * the first interest date. Both start from an estimate and correct it step by step, and the coupon
 * figures then combine the schedule with a day count.
 */
#include "components/functions/financial/day_count.h"

#include <cmath>

#include "base/civil_date.h"
#include "components/core/date_serial.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

constexpr double kLastSerial = 2958465;  // 9999-12-31

}  // namespace

// A time of day is dropped, so 45000.75 reads as 45000. The range test is negated so that a NaN is
// refused as well.
ValueOr<double> read_date_arg(FunctionArgs args, std::size_t i) {
    const ValueOr<double> x = number_arg(args, i);
    if (!x.ok()) return x.error();
    const double day = std::trunc(x.value());
    if (!(day >= 0 && day <= kLastSerial)) return CellError::Num;
    return day;
}

// Callers rely on the result being 1, 2 or 4: they divide 12 by it to get a whole number of
// months. A value of 2.9 reads as 2.
ValueOr<double> read_frequency_arg(FunctionArgs args, std::size_t i) {
    const ValueOr<double> x = number_arg(args, i);
    if (!x.ok()) return x.error();
    const double f = std::trunc(x.value());
    if (f != 1 && f != 2 && f != 4) return CellError::Num;
    return f;
}

ValueOr<int> read_basis_arg(FunctionArgs args, std::size_t i) {
    const ValueOr<double> x = number_arg_or(args, i, 0);
    if (!x.ok()) return x.error();
    const double basis = std::trunc(x.value());
    // The range is checked before the cast, since converting a double that does not fit an int is
    // undefined.
    if (!(basis >= 0 && basis <= 4)) return CellError::Num;
    return static_cast<int>(basis);
}

ValueOr<CalendarDate> calendar_date(double serial) {
    const DateParts parts = date_parts_from_serial(DateSystem::D1900, serial);
    if (!parts.valid) return CellError::Num;
    return CalendarDate{parts.year, parts.month, parts.day};
}

bool is_month_end(const CalendarDate& date) { return date.day == days_in_month(date.year, date.month); }

ValueOr<double> days_30_360(double start, double end, bool us) {
    const auto a = calendar_date(start);
    if (!a.ok()) return a.error();
    const auto b = calendar_date(end);
    if (!b.ok()) return b.error();
    const CalendarDate& s = a.value();
    const CalendarDate& e = b.value();
    // A split date may carry day 0, which counts as day 1 here and in year_fraction.
    int d1 = s.day == 0 ? 1 : s.day;
    int d2 = e.day == 0 ? 1 : e.day;
    if (us) {
        const auto february_end = [](const CalendarDate& d, int day) {
            return d.month == 2 && day >= days_in_month(d.year, 2);
        };
        // Under the US rule a start on the last day of February counts as day 30, and so does the
        // end if it is also a February end. From 28 February to 31 March 2023 is therefore 30
        // days.
        const bool start_feb_end = february_end(s, d1);
        if (start_feb_end && february_end(e, d2)) {
            d1 = 30;
            d2 = 30;
        } else if (start_feb_end) {
            d1 = 30;
            if (d2 == 31) d2 = 30;
        } else {
            // An end on day 31 becomes 30 only if the start is on day 30 or later: 15 to 31
            // January is 16 days, 30 to 31 January is 0.
            if (d2 == 31 && d1 >= 30) d2 = 30;
            if (d1 == 31) d1 = 30;
        }
    } else {
        // The European rule caps both days at 30 whatever the other one is, so 15 to 31 January is
        // 15 days. February ends stay as they are.
        d1 = std::min(d1, 30);
        d2 = std::min(d2, 30);
    }
    return static_cast<double>(d2 - d1) + 30.0 * (e.month - s.month) + 360.0 * static_cast<double>(e.year - s.year);
}

// Bases 1, 2 and 3 count actual days here; they differ in the year length that callers divide by.
ValueOr<double> day_count(double start, double end, int basis) {
    if (basis == 0) return days_30_360(start, end, true);
    if (basis == 4) return days_30_360(start, end, false);
    return end - start;
}

// The dates are put in order first, so the fraction is never negative and swapping the arguments
// changes nothing.
ValueOr<double> year_fraction(double a, double b, int basis) {
    if (a > b) std::swap(a, b);
    const double d = b - a;
    switch (basis) {
        case 0:
        case 4: {
            const auto days = days_30_360(a, b, basis == 0);
            if (!days.ok()) return days.error();
            return days.value() / 360;
        }
        case 2: return d / 360;
        case 3: return d / 365;
        default: break;
    }
    // What remains is basis 1, actual days over an actual year length, which depends on the
    // calendar years touched.
    const auto first = calendar_date(a);
    if (!first.ok()) return first.error();
    const auto second = calendar_date(b);
    if (!second.ok()) return second.error();
    const CalendarDate& x = first.value();
    const CalendarDate& y = second.value();
    if (x.year == y.year) return d / (is_leap_year(x.year) ? 366 : 365);
    const int x_day = x.day == 0 ? 1 : x.day;
    const int y_day = y.day == 0 ? 1 : y.day;
    // The span crosses one new year but is no longer a year, so the divisor is 366 if it takes in
    // a 29 February and 365 otherwise. From 15 June 2023 to 15 March 2024 is 274 / 366.
    if (y.year == x.year + 1 && (y.month < x.month || (y.month == x.month && y_day <= x_day))) {
        const bool leap = (is_leap_year(x.year) && x.month <= 2) ||
                          (is_leap_year(y.year) && (y.month > 2 || (y.month == 2 && y.day == 29)));
        return d / (leap ? 366 : 365);
    }
    // Longer spans divide by the average length of the calendar years they touch, both end years
    // counted whole: 2023 to 2025 has 1096 days over 3 years, about 365.33.
    const auto start_year = date_serial_from_ymd(DateSystem::D1900, x.year, 1, 1);
    if (!start_year) return CellError::Num;
    const auto after_end = date_serial_from_ymd(DateSystem::D1900, y.year + 1, 1, 1);
    // For an end in the last supported year, the day after the last serial stands in for the next
    // 1 January.
    const double end_serial = after_end && *after_end <= kLastSerial + 1 ? *after_end : kLastSerial + 1;
    const double average = (end_serial - *start_year) / static_cast<double>(y.year - x.year + 1);
    return d / average;
}

ValueOr<double> coupon_date(const CalendarDate& base, std::int64_t months, bool end_of_month) {
    // Months are counted from year 0, so a shift is plain addition. March 2024 is 24290; six
    // months back is 24284, which is year 2023 and month 9.
    const std::int64_t i = 12 * base.year + (base.month - 1) + months;
    // A negative index is rounded down, not towards 0, so that the month below stays within 1 to
    // 12.
    const std::int64_t year = i >= 0 ? i / 12 : -((-i + 11) / 12);
    const int month = static_cast<int>(i - 12 * year) + 1;
    if (year < 1900 || year > 9999) return CellError::Num;
    const int length = days_in_month(year, month);
    const int day = end_of_month ? length : std::min(base.day, length);
    const auto serial = date_serial_from_ymd(DateSystem::D1900, year, month, day);
    if (!serial) return CellError::Num;
    return *serial;
}

// On success previous <= settlement < next holds, and count is the number of coupons after
// settlement up to and including maturity.
ValueOr<CouponSchedule> coupon_schedule(double settlement, double maturity, double frequency) {
    if (settlement >= maturity) return CellError::Num;
    const auto split = calendar_date(maturity);
    if (!split.ok()) return split.error();
    const CalendarDate& m = split.value();
    const bool end_of_month = is_month_end(m);
    const auto k = static_cast<std::int64_t>(12 / frequency);
    auto n = static_cast<std::int64_t>(std::fmax(std::floor((maturity - settlement) / 365.25 * frequency), 1.0));
    // Lowers an estimate that is too high until the coupon n - 1 periods before maturity lies
    // after settlement. For n = 1 that coupon is maturity itself, which was checked above. The
    // next loop could not correct this, as it only goes further back.
    while (n > 1) {
        const auto date = coupon_date(m, -(n - 1) * k, end_of_month);
        if (!date.ok()) return date.error();
        if (settlement < date.value()) break;
        --n;
    }
    std::int64_t i = 0;
    for (;; ++i) {
        if (i > 100'000) return CellError::Num;
        const auto candidate = coupon_date(m, -(n + i) * k, end_of_month);
        if (!candidate.ok()) return candidate.error();
        // The first date not after settlement is the previous coupon. For settlement 1 February
        // 2024, maturity 15 November 2025 and two coupons a year, the estimate is 3, 15 May 2024
        // is still too late, and 15 November 2023 is found with a count of 4.
        if (!(settlement < candidate.value())) {
            const auto next = coupon_date(m, -(n + i - 1) * k, end_of_month);
            if (!next.ok()) return next.error();
            return CouponSchedule{candidate.value(), next.value(), static_cast<double>(n + i)};
        }
    }
}

// Finds j so that coupon j <= date < coupon j + 1, where coupon 0 is first_interest. Dates before
// it get a negative index.
ValueOr<std::int64_t> coupon_period_index(double date, double first_interest, double frequency) {
    const auto split = calendar_date(first_interest);
    if (!split.ok()) return split.error();
    const CalendarDate& fi = split.value();
    const bool end_of_month = is_month_end(fi);
    const auto k = static_cast<std::int64_t>(12 / frequency);
    const double estimate = std::floor((date - first_interest) / 365.25 * frequency);
    // The estimate is clamped before the cast. The loops below then step down while it is too high
    // and up while it is too low, sharing one step limit.
    auto j = static_cast<std::int64_t>(std::fmin(std::fmax(estimate, -200'000.0), 200'000.0));
    int steps = 0;
    for (;;) {
        const auto at = coupon_date(fi, j * k, end_of_month);
        if (!at.ok()) return at.error();
        if (!(date < at.value())) break;
        if (++steps > 400'001) return CellError::Num;
        --j;
    }
    for (;;) {
        const auto after = coupon_date(fi, (j + 1) * k, end_of_month);
        if (!after.ok()) return after.error();
        if (!(date >= after.value())) break;
        if (++steps > 400'001) return CellError::Num;
        ++j;
    }
    return j;
}

ValueOr<CouponFigures> coupon_figures(double settlement, double maturity, double frequency, int basis) {
    const auto schedule = coupon_schedule(settlement, maturity, frequency);
    if (!schedule.ok()) return schedule.error();
    CouponFigures f{schedule.value(), 0, 0, 0};
    const CouponSchedule& s = f.schedule;
    f.days_in_period = basis == 1 ? s.next - s.previous : basis == 3 ? 365 / frequency : 360 / frequency;
    const auto since = day_count(s.previous, settlement, basis);
    if (!since.ok()) return since.error();
    f.days_since_coupon = since.value();
    // The 30/360 bases take the rest of the nominal period, so the days before and after
    // settlement add up to it. The others use actual days and need not: under basis 2 a half-year
    // of 184 days has a period of 180, yet 100 days since the last coupon leave 84.
    f.days_to_next_coupon =
        basis == 0 || basis == 4 ? 360 / frequency - since.value() : s.next - settlement;
    if (!(f.days_in_period > 0)) return CellError::Num;
    return f;
}

}  // namespace kg::sheet
