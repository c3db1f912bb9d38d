// The coupon functions COUPDAYBS ... COUPNUM and the accrued interest of
// securities paying periodically (ACCRINT) or at maturity (ACCRINTM).
#include <cmath>

#include "components/functions/financial/day_count.h"
#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"

namespace kg::sheet {

namespace {

// Serves the six coupon functions from one reader and computes accrued interest in two ways. The
// coupon functions differ just in the figure they pick from a common set built from settlement,
// maturity, frequency and basis. ACCRINT lays a grid of coupon dates through the first interest
// date and adds up the share of each period that has accrued by settlement. ACCRINTM has no grid
// and multiplies by a single year fraction.
enum class CouponFigure { DaysBefore, DaysInPeriod, DaysToNext, Next, Previous, Count };

Value coupon_function(FunctionArgs args, CouponFigure figure) {
    const auto settlement = read_date_arg(args, 0);
    if (!settlement.ok()) return finish_result(settlement.error());
    const auto maturity = read_date_arg(args, 1);
    if (!maturity.ok()) return finish_result(maturity.error());
    const auto frequency = read_frequency_arg(args, 2);
    if (!frequency.ok()) return finish_result(frequency.error());
    const auto basis = read_basis_arg(args, 3);
    if (!basis.ok()) return finish_result(basis.error());
    // The whole set is computed before one figure is picked, so a failure in one part fails the
    // other figures too. COUPNUM, for example, gives #NUM! when the previous coupon date would
    // fall before 1900.
    const auto figures = coupon_figures(settlement.value(), maturity.value(), frequency.value(), basis.value());
    if (!figures.ok()) return finish_result(figures.error());
    const CouponFigures& f = figures.value();
    switch (figure) {
        case CouponFigure::DaysBefore: return financial_result(f.days_since_coupon);
        case CouponFigure::DaysInPeriod: return financial_result(f.days_in_period);
        case CouponFigure::DaysToNext: return financial_result(f.days_to_next_coupon);
        case CouponFigure::Next: return financial_result(f.schedule.next);
        case CouponFigure::Previous: return financial_result(f.schedule.previous);
        case CouponFigure::Count: break;
    }
    return financial_result(f.schedule.count);
}

// par: 1000 when missing or omitted; a referenced empty cell reads as 0.
ValueOr<double> read_par(FunctionArgs args, std::size_t i) {
    if (!arg_given(args, i)) return 1000.0;
    return number_arg(args, i);
}

}  // namespace

Value fn_coupdaybs(FunctionArgs args, FunctionContext&) { return coupon_function(args, CouponFigure::DaysBefore); }
Value fn_coupdays(FunctionArgs args, FunctionContext&) { return coupon_function(args, CouponFigure::DaysInPeriod); }
Value fn_coupdaysnc(FunctionArgs args, FunctionContext&) { return coupon_function(args, CouponFigure::DaysToNext); }
Value fn_coupncd(FunctionArgs args, FunctionContext&) { return coupon_function(args, CouponFigure::Next); }
Value fn_couppcd(FunctionArgs args, FunctionContext&) { return coupon_function(args, CouponFigure::Previous); }
Value fn_coupnum(FunctionArgs args, FunctionContext&) { return coupon_function(args, CouponFigure::Count); }

// The result is par * rate / f, the interest of one full period, times the number of periods
// accrued, where part periods count as fractions.
Value fn_accrint(FunctionArgs args, FunctionContext&) {
    double dates[3];  // issue, first_interest, settlement
    for (std::size_t i = 0; i < 3; ++i) {
        const auto date = read_date_arg(args, i);
        if (!date.ok()) return finish_result(date.error());
        dates[i] = date.value();
    }
    const double issue = dates[0], first_interest = dates[1], settlement = dates[2];
    const ValueOr<double> rate = number_arg(args, 3);
    if (!rate.ok()) return finish_result(rate.error());
    const ValueOr<double> par = read_par(args, 4);
    if (!par.ok()) return finish_result(par.error());
    const auto frequency = read_frequency_arg(args, 5);
    if (!frequency.ok()) return finish_result(frequency.error());
    const auto basis = read_basis_arg(args, 6);
    if (!basis.ok()) return finish_result(basis.error());
    const ValueOr<bool> from_issue = bool_arg_or(args, 7, true);
    if (!from_issue.ok()) return finish_result(from_issue.error());
    // first_interest is not compared with the other two dates: it fixes where the coupon grid lies
    // and may come before or after either of them.
    if (issue >= settlement || !(rate.value() > 0) || !(par.value() > 0)) return finish_result(CellError::Num);

    const auto anchor = calendar_date(first_interest);
    if (!anchor.ok()) return finish_result(anchor.error());
    // When the first interest date ends its month, the grid keeps to month ends: going back six
    // months from 31 August gives the last day of February.
    const bool end_of_month = is_month_end(anchor.value());
    const double f = frequency.value();
    const auto k = static_cast<std::int64_t>(12 / f);
    // Dates are counted from the anchor and not from the neighbouring coupon, so a short month
    // does not carry over. With half-yearly coupons from 30 August, one step gives the end of
    // February and two steps give 30 August again.
    const auto coupon = [&](std::int64_t j) { return coupon_date(anchor.value(), j * k, end_of_month); };

    double start = issue;
    // Without accrual from issue, interest starts at the last coupon date on or before settlement,
    // so a settlement on a coupon date accrues 0. When settlement is not after the first interest
    // date, accrual still starts at issue.
    if (!from_issue.value() && first_interest < settlement) {
        const auto j = coupon_period_index(settlement, first_interest, f);
        if (!j.ok()) return finish_result(j.error());
        const auto date = coupon(j.value());
        if (!date.ok()) return finish_result(date.error());
        start = date.value();
    }
    // The walk begins at the period that contains start, which may be covered in part.
    const auto first = coupon_period_index(start, first_interest, f);
    if (!first.ok()) return finish_result(first.error());
    double sum = 0;
    std::int64_t j = first.value();
    for (int step = 0;; ++step, ++j) {
        // Ends the walk with #NUM! after about a hundred thousand periods, as the loop has no
        // other bound of its own.
        if (step > 100'000) return finish_result(CellError::Num);
        const auto begin = coupon(j);
        if (!begin.ok()) return finish_result(begin.error());
        const auto end = coupon(j + 1);
        if (!end.ok()) return finish_result(end.error());
        if (begin.value() >= settlement) break;
        // Clips the period to the accrual span. With half-yearly coupons on 1 January and 1 July,
        // basis 0, start 15 March and settlement 1 October, the periods give 106 / 180 and 90 /
        // 180. Their sum of about 1.089 at par 1000 and rate 0.1 yields about 54.44.
        const double lo = std::fmax(begin.value(), start), hi = std::fmin(end.value(), settlement);
        if (hi > lo) {
            const auto days = day_count(lo, hi, basis.value());
            if (!days.ok()) return finish_result(days.error());
            // Basis 1 divides by the actual length of this period, basis 3 by an even share of 365
            // days and the rest by an even share of 360. The length is that of the full period,
            // not of the clipped part.
            const double length =
                basis.value() == 3 ? 365 / f : basis.value() == 1 ? end.value() - begin.value() : 360 / f;
            sum += days.value() / length;
        }
    }
    return financial_result(par.value() * rate.value() / f * sum);
}

Value fn_accrintm(FunctionArgs args, FunctionContext&) {
    const auto issue = read_date_arg(args, 0);
    if (!issue.ok()) return finish_result(issue.error());
    const auto settlement = read_date_arg(args, 1);
    if (!settlement.ok()) return finish_result(settlement.error());
    const ValueOr<double> rate = number_arg(args, 2);
    if (!rate.ok()) return finish_result(rate.error());
    const ValueOr<double> par = read_par(args, 3);
    if (!par.ok()) return finish_result(par.error());
    const auto basis = read_basis_arg(args, 4);
    if (!basis.ok()) return finish_result(basis.error());
    if (issue.value() >= settlement.value() || !(rate.value() > 0) || !(par.value() > 0))
        return finish_result(CellError::Num);
    // issue < settlement was checked above, so the order of the dates does not matter to
    // year_fraction here. Half a year at par 1000 and rate 0.1 gives 50.
    const auto fraction = year_fraction(issue.value(), settlement.value(), basis.value());
    if (!fraction.ok()) return finish_result(fraction.error());
    return financial_result(rate.value() * par.value() * fraction.value());
}

}  // namespace kg::sheet
