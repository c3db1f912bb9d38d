// Bonds with an odd last period (ODDLPRICE, ODDLYIELD) or an odd first
// period (ODDFPRICE, ODDFYIELD), measured in quasi-coupon periods.
#include <cmath>

#include "components/functions/financial/bond_yield.h"
#include "components/functions/financial/day_count.h"
#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"

namespace kg::sheet {

namespace {

// Two walks over quasi-coupon periods, one forward from the last interest date and one backward
// from the first coupon, reduce the dates of a bond to an OddFigures, in which stretches of time
// are fractions of a period. The arguments are read into an OddCall first, then the figures are
// computed, and then a price formula is applied or inverted. The odd last case inverts
// algebraically, the odd first case by bisection over the same price function. The first error met
// at a stage ends the call and becomes the cell's result.
constexpr int kMaxOddPeriods = 40'000;

// The divisor that turns days into a fraction of one quasi period. Only basis 1 looks at the
// dates; with two coupons a year basis 3 gives 182.5 and the remaining bases 180, however long the
// period really is.
double period_length(double start, double end, double frequency, int basis) {
    if (basis == 3) return 365 / frequency;
    if (basis == 1) return end - start;
    return 360 / frequency;
}

struct OddFigures {
    double dc = 0;   // ΣDC: the odd period in quasi-coupon periods
    double a = 0;    // ΣA: accrued before settlement
    double dsc = 0;  // ΣDSC (odd last) or DSC of the settlement period (odd first)
    double nq = 0;   // odd first: whole quasi periods from settlement to the first coupon
};

// Each quasi period is cut at settlement and at maturity and its pieces are added to the sums. If
// the first period counts 180 days of 180 and maturity cuts the second to 60, dc is 1 + 60 / 180 =
// 1.33.
ValueOr<OddFigures> odd_last_figures(double settlement, double maturity, double last, double f, int basis) {
    // The negated form also turns away a NaN, which fails every comparison.
    if (!(last < settlement && settlement < maturity)) return CellError::Num;
    const auto anchor = calendar_date(last);
    if (!anchor.ok()) return anchor.error();
    const bool end_of_month = is_month_end(anchor.value());
    const auto k = static_cast<std::int64_t>(12 / f);
    OddFigures out;
    double c = last;
    for (int j = 1;; ++j) {
        // Bounds the walk when the dates lie very far apart; at three months a period the limit
        // spans 10,000 years.
        if (j > kMaxOddPeriods) return CellError::Num;
        // Each end is counted from the anchor, not from the previous end, so a day clipped in a
        // short month does not carry over into later periods.
        const auto o = coupon_date(anchor.value(), j * k, end_of_month);
        if (!o.ok()) return o.error();
        const double nl = period_length(c, o.value(), f, basis);
        if (!(nl > 0)) return CellError::Num;
        const double e = std::fmin(o.value(), maturity);
        // An empty or reversed range adds nothing. That lets the three calls below run for each
        // period without asking on which side of settlement it lies.
        const auto add = [&](double from, double to, double& sum) -> std::optional<CellError> {
            if (!(from < to)) return std::nullopt;
            const auto days = day_count(from, to, basis);
            if (!days.ok()) return days.error();
            sum += days.value() / nl;
            return std::nullopt;
        };
        if (auto error = add(c, e, out.dc)) return *error;
        if (auto error = add(c, std::fmin(settlement, e), out.a)) return *error;
        if (auto error = add(std::fmax(settlement, c), e, out.dsc)) return *error;
        // The period that reaches maturity is the last; its part beyond maturity was already cut
        // off by e.
        if (o.value() >= maturity) break;
        c = o.value();
    }
    return out;
}

ValueOr<OddFigures> odd_first_figures(double settlement, double maturity, double issue, double first, double f,
                                      int basis) {
    // Requires issue < settlement < first coupon < maturity, all strict. The backward walk relies
    // on it to come across settlement before it stops at issue.
    if (!(settlement > issue && maturity > first && settlement < first)) return CellError::Num;
    const auto anchor = calendar_date(first);
    if (!anchor.ok()) return anchor.error();
    const bool end_of_month = is_month_end(anchor.value());
    const auto k = static_cast<std::int64_t>(12 / f);
    OddFigures out;
    bool met_settlement = false;
    // Period j runs from w to v, with j = 0 ending at the first coupon. The earliest one may begin
    // before issue, so s moves its start up to the issue date.
    for (int j = 0;; ++j) {
        if (j > kMaxOddPeriods) return CellError::Num;
        const auto v = coupon_date(anchor.value(), -j * k, end_of_month);
        if (!v.ok()) return v.error();
        const auto w = coupon_date(anchor.value(), -(j + 1) * k, end_of_month);
        if (!w.ok()) return w.error();
        const double nl = period_length(w.value(), v.value(), f, basis);
        if (!(nl > 0)) return CellError::Num;
        const double s = std::fmax(w.value(), issue);
        if (v.value() > s) {
            const auto days = day_count(s, v.value(), basis);
            if (!days.ok()) return days.error();
            out.dc += days.value() / nl;
        }
        const double until = std::fmin(settlement, v.value());
        if (s < until) {
            const auto days = day_count(s, until, basis);
            if (!days.ok()) return days.error();
            out.a += days.value() / nl;
        }
        // The range is half open, so a settlement on a period boundary belongs to the later period
        // and matches once. With six-month periods and settlement eight months before the first
        // coupon, j is 1: nq is 1 and dsc about 2 / 6.
        if (w.value() <= settlement && settlement < v.value()) {
            const auto days = day_count(settlement, v.value(), basis);
            if (!days.ok()) return days.error();
            out.nq = j;
            out.dsc = days.value() / nl;
            met_settlement = true;
        }
        if (w.value() <= issue) break;
    }
    if (!met_settlement) return CellError::Num;
    return out;
}

// The arguments after validation. number is the yield when a price is wanted and the price when a
// yield is wanted, so its own range is checked by the callers.
struct OddCall {
    double dates[4];  // settlement, maturity, issue or last_interest, first_coupon
    double rate, number, redemption, frequency;
    int basis;
};

// The dates (count of them), rate, yld or pr, redemption, frequency, [basis].
ValueOr<OddCall> read_odd(FunctionArgs args, std::size_t date_count) {
    // Zeroed first because the odd last functions read three dates and leave dates[3] unset.
    OddCall c{};
    for (std::size_t i = 0; i < date_count; ++i) {
        const auto date = read_date_arg(args, i);
        if (!date.ok()) return date.error();
        c.dates[i] = date.value();
    }
    double numbers[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const ValueOr<double> x = number_arg(args, date_count + i);
        if (!x.ok()) return x.error();
        numbers[i] = x.value();
    }
    const auto frequency = read_frequency_arg(args, date_count + 3);
    if (!frequency.ok()) return frequency.error();
    const auto basis = read_basis_arg(args, date_count + 4);
    if (!basis.ok()) return basis.error();
    c.rate = numbers[0];
    c.number = numbers[1];
    c.redemption = numbers[2];
    c.frequency = frequency.value();
    c.basis = basis.value();
    // A zero rate is accepted, a zero redemption is not.
    if (c.rate < 0 || !(c.redemption > 0)) return CellError::Num;
    return c;
}

Value odd_last(FunctionArgs args, bool yield) {
    const auto read = read_odd(args, 3);
    if (!read.ok()) return finish_result(read.error());
    const OddCall& c = read.value();
    const auto figures = odd_last_figures(c.dates[0], c.dates[1], c.dates[2], c.frequency, c.basis);
    if (!figures.ok()) return finish_result(figures.error());
    const OddFigures& o = figures.value();
    const double coupon = 100 * c.rate / c.frequency;
    if (!yield) {
        if (c.number < 0) return finish_result(CellError::Num);
        // Simple interest over dsc, with no compounding, less the accrued coupon. For a coupon of
        // 3, dc 1, a and dsc 0.5, redemption 100, yield 0.04 and frequency 2 it is 103 / 1.01 -
        // 1.5 = 100.48.
        return financial_result((o.dc * coupon + c.redemption) / (1 + o.dsc * c.number / c.frequency) - o.a * coupon);
    }
    if (!(c.number > 0) || !(o.dsc > 0)) return finish_result(CellError::Num);
    // The price with accrued interest, which is what the buyer pays and what the return is
    // measured against.
    const double b = c.number + o.a * coupon;
    if (!(b > 0)) return finish_result(CellError::Num);
    // Solves the price formula above for the yield: in the same example (103 - 101.98) / 101.98 *
    // 2 / 0.5 gives back 0.04.
    return financial_result((o.dc * coupon + c.redemption - b) / b * c.frequency / o.dsc);
}

Value odd_first(FunctionArgs args, bool yield) {
    const auto read = read_odd(args, 4);
    if (!read.ok()) return finish_result(read.error());
    const OddCall& c = read.value();
    const double settlement = c.dates[0], maturity = c.dates[1], issue = c.dates[2], first = c.dates[3];
    const auto figures = odd_first_figures(settlement, maturity, issue, first, c.frequency, c.basis);
    if (!figures.ok()) return finish_result(figures.error());
    const auto schedule = coupon_schedule(first, maturity, c.frequency);
    if (!schedule.ok()) return finish_result(schedule.error());
    const OddFigures& o = figures.value();
    const double n = schedule.value().count;
    const double coupon = 100 * c.rate / c.frequency;
    // Discounts by compounding per period, with g the distance from settlement to the first
    // coupon. For nq 1, dsc 0.5 and n 2 the odd coupon is discounted over 1.5 periods, the regular
    // ones over 2.5 and 3.5, and the redemption over 3.5.
    const auto price = [&](double yld) {
        const double v = 1 + yld / c.frequency;
        const double g = o.nq + o.dsc;
        double p = c.redemption / std::pow(v, n + g) + coupon * o.dc / std::pow(v, g);
        for (double k = 1; k <= n; ++k) p += coupon / std::pow(v, g + k);
        return p - coupon * o.a;
    };
    if (!yield) {
        if (c.number < 0) return finish_result(CellError::Num);
        return financial_result(price(c.number));
    }
    if (!(c.number > 0)) return finish_result(CellError::Num);
    // The yield sits in several different powers, so it is searched for with the price function
    // instead of solved directly.
    const auto found = bisect_yield(price, c.number, c.frequency);
    return found.ok() ? financial_result(found.value()) : finish_result(found.error());
}

}  // namespace

Value fn_oddfprice(FunctionArgs args, FunctionContext&) { return odd_first(args, false); }
Value fn_oddfyield(FunctionArgs args, FunctionContext&) { return odd_first(args, true); }
Value fn_oddlprice(FunctionArgs args, FunctionContext&) { return odd_last(args, false); }
Value fn_oddlyield(FunctionArgs args, FunctionContext&) { return odd_last(args, true); }

}  // namespace kg::sheet
