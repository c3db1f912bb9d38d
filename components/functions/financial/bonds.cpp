// Coupon bonds: PRICE, YIELD, DURATION and MDURATION over the coupon figures,
// and the yield search they share with ODDFYIELD.
#include <cmath>

#include "components/functions/financial/bond_yield.h"
#include "components/functions/financial/day_count.h"
#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"

namespace kg::sheet {

// Prices a bond from its discounted coupons and redemption, and inverts that price to find a
// yield. Arguments are read into a BondCall, the caller checks their domain, and only then are the
// coupon figures added, which pricing, yield and duration all work from. The yield search starts
// its lower bound just above -frequency, where the discount base 1 + yield / frequency would reach
// 0. Its upper bound starts at 1 and doubles until the price there is no longer above pr. Halving
// keeps the price at lo at or above pr and the price at hi at or below it.
ValueOr<double> bisect_yield(const std::function<double(double)>& price, double pr, double frequency) {
    double hi = 1;
    for (int i = 0; i < 60 && price(hi) > pr; ++i) hi *= 2;
    double lo = -0.999999 * frequency;
    if (price(hi) > pr || price(lo) < pr) return CellError::Num;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        if (price(mid) > pr) lo = mid;
        else hi = mid;
    }
    return (lo + hi) / 2;
}

namespace {

// fifth is the argument at index 3: a yield for PRICE, DURATION and MDURATION, a price for YIELD.
// figures is not filled by read_bond and must not be read before figures_or_error has succeeded.
struct BondCall {
    double settlement, maturity, rate, fifth, redemption, frequency;
    int basis;
    CouponFigures figures;
};

// settlement, maturity, rate, yld or pr, [redemption,] frequency, [basis];
// the domain checks are the caller's, then the coupon figures.
ValueOr<BondCall> read_bond(FunctionArgs args, bool with_redemption) {
    BondCall c{};
    const auto settlement = read_date_arg(args, 0);
    if (!settlement.ok()) return settlement.error();
    const auto maturity = read_date_arg(args, 1);
    if (!maturity.ok()) return maturity.error();
    const ValueOr<double> rate = number_arg(args, 2);
    if (!rate.ok()) return rate.error();
    const ValueOr<double> fifth = number_arg(args, 3);
    if (!fifth.ok()) return fifth.error();
    // A redemption argument moves frequency from index 4 to 5 and basis from 5 to 6, hence the
    // running index.
    std::size_t next = 4;
    c.redemption = 100;
    if (with_redemption) {
        const ValueOr<double> redemption = number_arg(args, next++);
        if (!redemption.ok()) return redemption.error();
        c.redemption = redemption.value();
    }
    const auto frequency = read_frequency_arg(args, next++);
    if (!frequency.ok()) return frequency.error();
    const auto basis = read_basis_arg(args, next);
    if (!basis.ok()) return basis.error();
    c.settlement = settlement.value();
    c.maturity = maturity.value();
    c.rate = rate.value();
    c.fifth = fifth.value();
    c.frequency = frequency.value();
    c.basis = basis.value();
    return c;
}

// The price is per 100 of face value, with the interest accrued since the last coupon taken off at
// the end. A rate of 0.06 paid twice a year gives a coupon c of 3.
double bond_price(const CouponFigures& f, double frequency, double rate, double yld, double redemption) {
    const double c = 100 * rate / frequency;
    const double e = f.days_in_period, a = f.days_since_coupon, dsc = f.days_to_next_coupon, n = f.schedule.count;
    // With one coupon left, the discount is simple interest over the part period instead of a
    // power. fn_yield solves this same formula, so the two must change together.
    if (n == 1) return (redemption + c) / (1 + yld * (dsc / e) / frequency) - c * a / e;
    const double v = 1 + yld / frequency;
    double price = redemption / std::pow(v, n - 1 + dsc / e);
    // The k-th coupon lies k - 1 whole periods plus the part period dsc / e away: with half a
    // period to go, at 0.5, 1.5, 2.5 periods and so on. The redemption is discounted over the same
    // time as the last coupon.
    for (double k = 1; k <= n; ++k) price += c / std::pow(v, k - 1 + dsc / e);
    return price - c * a / e;
}

// Success is a plain Value that is not an error, so callers test is_error() and otherwise go on
// with c.figures, which is filled in place.
Value figures_or_error(BondCall& c) {
    const auto figures = coupon_figures(c.settlement, c.maturity, c.frequency, c.basis);
    if (!figures.ok()) return finish_result(figures.error());
    c.figures = figures.value();
    return Value();
}

// Averages the times of the payments, weighted by their present values. Times are counted in
// coupon periods, so the average is divided by f to give years. With no coupon, four periods left,
// half of the first gone and f = 2, the one payment lies at 3.5 periods, which gives 1.75 years.
Value duration(FunctionArgs args, bool modified) {
    auto read = read_bond(args, false);
    if (!read.ok()) return finish_result(read.error());
    BondCall& c = read.value();
    const double coupon = c.rate, yld = c.fifth, f = c.frequency;
    if (coupon < 0 || yld < 0) return finish_result(CellError::Num);
    if (const Value error = figures_or_error(c); error.is_error()) return error;
    const CouponFigures& fig = c.figures;
    const double n = fig.schedule.count;
    if (n < 1) return finish_result(CellError::Num);
    double weighted = 0, total = 0;
    for (double k = 1; k <= n; ++k) {
        const double t = k - 1 + fig.days_to_next_coupon / fig.days_in_period;
        // The last flow carries the redemption of 100. k counts in whole steps, so comparing it
        // with n for equality is exact.
        const double flow = 100 * coupon / f + (k == n ? 100 : 0);
        const double pv = flow / std::pow(1 + yld / f, t);
        weighted += t * pv;
        total += pv;
    }
    if (total == 0) return finish_result(CellError::Num);
    const double macaulay = weighted / total / f;
    return financial_result(modified ? macaulay / (1 + yld / f) : macaulay);
}

}  // namespace

Value fn_price(FunctionArgs args, FunctionContext&) {
    auto read = read_bond(args, true);
    if (!read.ok()) return finish_result(read.error());
    BondCall& c = read.value();
    if (c.rate < 0 || c.fifth < 0 || !(c.redemption > 0)) return finish_result(CellError::Num);
    if (const Value error = figures_or_error(c); error.is_error()) return error;
    return financial_result(bond_price(c.figures, c.frequency, c.rate, c.fifth, c.redemption));
}

Value fn_yield(FunctionArgs args, FunctionContext&) {
    auto read = read_bond(args, true);
    if (!read.ok()) return finish_result(read.error());
    BondCall& c = read.value();
    const double pr = c.fifth, f = c.frequency;
    if (c.rate < 0 || !(pr > 0) || !(c.redemption > 0)) return finish_result(CellError::Num);
    if (const Value error = figures_or_error(c); error.is_error()) return error;
    const CouponFigures& fig = c.figures;
    // The one-coupon price can be solved for the yield directly, so no search is needed. With no
    // coupon, price 98, redemption 100, f = 1 and 180 of 360 days to go, k is 0.98 and the yield
    // 0.02 / 0.98 * 2, about 0.0408.
    if (fig.schedule.count == 1) {
        const double k = fig.days_since_coupon / fig.days_in_period * c.rate / f + pr / 100;
        return financial_result((c.rate / f + c.redemption / 100 - k) / k * f * fig.days_in_period /
                                fig.days_to_next_coupon);
    }
    // The schedule does not depend on the yield, so the search reuses the figures and varies y
    // alone.
    const auto yield = bisect_yield(
        [&](double y) { return bond_price(fig, f, c.rate, y, c.redemption); }, pr, f);
    return yield.ok() ? financial_result(yield.value()) : finish_result(yield.error());
}

Value fn_duration(FunctionArgs args, FunctionContext&) { return duration(args, false); }
Value fn_mduration(FunctionArgs args, FunctionContext&) { return duration(args, true); }

}  // namespace kg::sheet
