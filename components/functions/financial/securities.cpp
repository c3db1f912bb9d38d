// Discounted securities (DISC, PRICEDISC, YIELDDISC, INTRATE, RECEIVED),
// Treasury bills (TBILLPRICE, TBILLYIELD, TBILLEQ) and securities paying
// interest at maturity (PRICEMAT, YIELDMAT).
#include <cmath>

#include "base/civil_date.h"
#include "components/core/date_serial.h"
#include "components/functions/financial/day_count.h"
#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"

namespace kg::sheet {

namespace {

// Three evaluators do the work, and the worksheet functions at the end only choose one and tell it
// by an enum or a flag which formula to apply. Each evaluator reads its arguments in order,
// answers with the first error, checks the ranges its formula divides by, and then computes in
// closed form. They differ in how they measure time: the discounted securities divide a day count
// by a year length, the Treasury bills use plain date differences, and the securities paying at
// maturity take year fractions.
enum class Discounted { Disc, PriceDisc, YieldDisc, IntRate, Received };

// The year length depends on settlement alone: under basis 1 it is 366 if settlement falls in a
// leap year, even when most of the term lies in the next year. Under basis 3, 73 days are 73 / 365
// = 0.2.
ValueOr<double> discount_year_fraction(double settlement, double maturity, int basis) {
    const auto days = day_count(settlement, maturity, basis);
    if (!days.ok()) return days.error();
    double year = 360;
    if (basis == 3) {
        year = 365;
    } else if (basis == 1) {
        const auto date = calendar_date(settlement);
        if (!date.ok()) return date.error();
        year = is_leap_year(date.value().year) ? 366 : 365;
    }
    return days.value() / year;
}

Value discounted(FunctionArgs args, Discounted kind) {
    const auto settlement = read_date_arg(args, 0);
    if (!settlement.ok()) return finish_result(settlement.error());
    const auto maturity = read_date_arg(args, 1);
    if (!maturity.ok()) return finish_result(maturity.error());
    const ValueOr<double> x = number_arg(args, 2);
    if (!x.ok()) return finish_result(x.error());
    const ValueOr<double> y = number_arg(args, 3);
    if (!y.ok()) return finish_result(y.error());
    const auto basis = read_basis_arg(args, 4);
    if (!basis.ok()) return finish_result(basis.error());
    // Both numbers must be above zero whatever the kind, since the formulas below divide by one or
    // the other.
    if (settlement.value() >= maturity.value() || !(x.value() > 0) || !(y.value() > 0))
        return finish_result(CellError::Num);
    const auto fraction = discount_year_fraction(settlement.value(), maturity.value(), basis.value());
    if (!fraction.ok()) return finish_result(fraction.error());
    // What a and b stand for depends on the kind. b is the redemption except for Received, where
    // it is the discount rate; a is the price or the amount invested except for PriceDisc, where
    // it is the discount rate.
    const double f = fraction.value(), a = x.value(), b = y.value();
    switch (kind) {
        // With a 97.5, b 100 and f 0.5 this is 0.025 / 0.5 = 0.05, and PriceDisc with that rate
        // returns 100 - 2.5 = 97.5. YieldDisc relates the same gain to the price instead, giving
        // 0.0513.
        case Discounted::Disc: return financial_result((1 - a / b) / f);
        case Discounted::PriceDisc: return financial_result(b - a * b * f);
        case Discounted::YieldDisc: return financial_result((b / a - 1) / f);
        case Discounted::IntRate: return financial_result((b - a) / a / f);
        case Discounted::Received: break;
    }
    // The discount must leave something of the redemption: a rate of 2 over half a year makes the
    // divisor 0 and answers #NUM!.
    const double divisor = 1 - b * f;
    if (!(divisor > 0)) return finish_result(CellError::Num);
    return financial_result(a / divisor);
}

enum class TBill { Price, Yield, Eq };

Value treasury_bill(FunctionArgs args, TBill kind) {
    const auto settlement = read_date_arg(args, 0);
    if (!settlement.ok()) return finish_result(settlement.error());
    const auto maturity = read_date_arg(args, 1);
    if (!maturity.ok()) return finish_result(maturity.error());
    const ValueOr<double> x = number_arg(args, 2);
    if (!x.ok()) return finish_result(x.error());
    if (settlement.value() >= maturity.value() || !(x.value() > 0)) return finish_result(CellError::Num);
    const auto start = calendar_date(settlement.value());
    if (!start.ok()) return finish_result(start.error());
    // The limit of one year is twelve calendar months, not a fixed number of days, so a term that
    // spans 29 February may have 366 days.
    const auto year_later = coupon_date(start.value(), 12, false);
    if (!year_later.ok()) return finish_result(year_later.error());
    if (maturity.value() > year_later.value()) return finish_result(CellError::Num);
    const double days = maturity.value() - settlement.value();
    // For Yield this holds the price per 100, for the other two the discount rate.
    const double rate = x.value();
    switch (kind) {
        case TBill::Price: {
            // A rate of 0.05 over 72 days takes off 1 and leaves 99; Yield then turns 99 into 1 /
            // 99 * 360 / 72 = 0.0505.
            const double price = 100 * (1 - rate * days / 360);
            if (!(price > 0)) return finish_result(CellError::Num);
            return financial_result(price);
        }
        case TBill::Yield: return financial_result((100 - rate) / rate * 360 / days);
        case TBill::Eq: break;
    }
    // Up to half a year the bill is compared with a bond by simple interest, and no compounding
    // enters.
    if (days <= 182) return financial_result(365 * rate / (360 - rate * days));
    const double price = 100 * (1 - rate * days / 360);
    if (!(price > 0)) return finish_result(CellError::Num);
    const double b = days / 365;
    // Beyond half a year, interest is credited once at six months, so y solves price * (1 + y / 2)
    // * (1 + y * (b - 0.5)) = 100. This is the discriminant of that quadratic. At 183 days b is
    // 0.5014, which keeps the divisor b - 0.5 above zero.
    const double q = b * b - (2 * b - 1) * (1 - 100 / price);
    if (q < 0) return finish_result(CellError::Num);
    return financial_result((std::sqrt(q) - b) / (b - 0.5));
}

// The fifth argument is the yield when a price is wanted and the price when a yield is wanted.
Value interest_at_maturity(FunctionArgs args, bool yield) {
    double dates[3];  // settlement, maturity, issue
    for (std::size_t i = 0; i < 3; ++i) {
        const auto date = read_date_arg(args, i);
        if (!date.ok()) return finish_result(date.error());
        dates[i] = date.value();
    }
    const ValueOr<double> rate = number_arg(args, 3);
    if (!rate.ok()) return finish_result(rate.error());
    const ValueOr<double> fifth = number_arg(args, 4);
    if (!fifth.ok()) return finish_result(fifth.error());
    const auto basis = read_basis_arg(args, 5);
    if (!basis.ok()) return finish_result(basis.error());
    const double settlement = dates[0], maturity = dates[1], issue = dates[2];
    // A fifth argument of zero passes here because it is a valid yield; as a price it is refused
    // further down.
    if (settlement >= maturity || settlement <= issue || rate.value() < 0 || fifth.value() < 0)
        return finish_result(CellError::Num);
    // dim covers issue to maturity, dsm settlement to maturity, and a the accrued part from issue
    // to settlement.
    const auto dim = year_fraction(issue, maturity, basis.value());
    if (!dim.ok()) return finish_result(dim.error());
    const auto dsm = year_fraction(settlement, maturity, basis.value());
    if (!dsm.ok()) return finish_result(dsm.error());
    const auto a = year_fraction(issue, settlement, basis.value());
    if (!a.ok()) return finish_result(a.error());
    const double r = rate.value();
    // All interest is paid with the face value at maturity, so the sum is discounted once over
    // dsm. With r 0.06, dim 1, dsm and a 0.5 and a yield of 0.04 it is 106 / 1.02 - 3 = 100.92.
    if (!yield)
        return financial_result((100 + dim.value() * r * 100) / (1 + dsm.value() * fifth.value()) - a.value() * r * 100);
    // dsm can be zero although settlement is before maturity: a 30/360 basis counts no days from
    // the 30th to the 31st.
    if (dsm.value() == 0 || !(fifth.value() > 0)) return finish_result(CellError::Num);
    // The price plus accrued interest, per 1 of face value.
    const double c = a.value() * r + fifth.value() / 100;
    return financial_result((dim.value() * r + 1 - c) / c / dsm.value());
}

}  // namespace

Value fn_disc(FunctionArgs args, FunctionContext&) { return discounted(args, Discounted::Disc); }
Value fn_pricedisc(FunctionArgs args, FunctionContext&) { return discounted(args, Discounted::PriceDisc); }
Value fn_yielddisc(FunctionArgs args, FunctionContext&) { return discounted(args, Discounted::YieldDisc); }
Value fn_intrate(FunctionArgs args, FunctionContext&) { return discounted(args, Discounted::IntRate); }
Value fn_received(FunctionArgs args, FunctionContext&) { return discounted(args, Discounted::Received); }
Value fn_tbillprice(FunctionArgs args, FunctionContext&) { return treasury_bill(args, TBill::Price); }
Value fn_tbillyield(FunctionArgs args, FunctionContext&) { return treasury_bill(args, TBill::Yield); }
Value fn_tbilleq(FunctionArgs args, FunctionContext&) { return treasury_bill(args, TBill::Eq); }
Value fn_pricemat(FunctionArgs args, FunctionContext&) { return interest_at_maturity(args, false); }
Value fn_yieldmat(FunctionArgs args, FunctionContext&) { return interest_at_maturity(args, true); }

}  // namespace kg::sheet
