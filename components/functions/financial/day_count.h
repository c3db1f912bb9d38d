// The calendar rules of the securities and French depreciation functions:
// date, frequency and basis readers, day counts under the bases 0-4, year
// fractions, and coupon dates laid out by whole months from maturity (or
// from a first interest date). Dates are serials of the 1900 system.
#pragma once

#include <cstdint>

#include "components/core/value.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

// A date argument truncated to a whole day in 0 .. 2958465, else #NUM!.
ValueOr<double> read_date_arg(FunctionArgs args, std::size_t i);
// A frequency of 1, 2 or 4 (truncated), else #NUM!.
ValueOr<double> read_frequency_arg(FunctionArgs args, std::size_t i);
// An optional basis (default 0), truncated, 0 .. 4, else #NUM!.
ValueOr<int> read_basis_arg(FunctionArgs args, std::size_t i);

// 30/360 day count, US (basis 0) or European (basis 4) rules.
ValueOr<double> days_30_360(double start, double end, bool us);
// Days between two serials under a basis.
ValueOr<double> day_count(double start, double end, int basis);
// The fraction of a year between two serials (order does not matter).
ValueOr<double> year_fraction(double a, double b, int basis);

struct CalendarDate {
    std::int64_t year;
    int month;  // 1..12
    int day;
};
// The date `months` whole months from base; on the month's last day when
// end_of_month, else on base's day cut to the month's length.
ValueOr<double> coupon_date(const CalendarDate& base, std::int64_t months, bool end_of_month);
// A serial split into its date, and whether its day is its month's last.
ValueOr<CalendarDate> calendar_date(double serial);
bool is_month_end(const CalendarDate& date);

struct CouponSchedule {
    double previous;  // the last coupon date on or before settlement
    double next;      // the first coupon date after settlement
    double count;     // coupon dates after settlement up to maturity
};
ValueOr<CouponSchedule> coupon_schedule(double settlement, double maturity, double frequency);
// The j with coupon j <= date < coupon j + 1 of the schedule anchored at first_interest.
ValueOr<std::int64_t> coupon_period_index(double date, double first_interest, double frequency);

struct CouponFigures {
    CouponSchedule schedule;
    double days_in_period;         // E
    double days_since_coupon;      // A
    double days_to_next_coupon;    // DSC
};
ValueOr<CouponFigures> coupon_figures(double settlement, double maturity, double frequency, int basis);

}  // namespace kg::sheet
