// The French depreciation methods: linear (AMORLINC) and degressive with a
// life-based coefficient (AMORDEGRC), both prorated for the first period.
#include <cmath>

#include "components/functions/financial/day_count.h"
#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"

namespace kg::sheet {

namespace {

// Both functions read the same arguments into one checked struct, turn the span from purchase to
// the end of the first period into a fraction of a year, and return the charge of a single period.
// Period 0 is the prorated first charge. The linear method reaches a later period in closed form,
// while the degressive one has to replay the periods before it, because its rounded charges lower
// the book value the next charge is taken from.
struct AmortizationArgs {
    double cost, purchased, first_period, salvage, period, rate;
    int basis;
};

// cost, date_purchased, first_period, salvage, period (truncated), rate, [basis].
ValueOr<AmortizationArgs> read_amortization(FunctionArgs args) {
    AmortizationArgs a{};
    const ValueOr<double> cost = number_arg(args, 0);
    if (!cost.ok()) return cost.error();
    const auto purchased = read_date_arg(args, 1);
    if (!purchased.ok()) return purchased.error();
    const auto first = read_date_arg(args, 2);
    if (!first.ok()) return first.error();
    const ValueOr<double> salvage = number_arg(args, 3);
    if (!salvage.ok()) return salvage.error();
    const ValueOr<double> period = number_arg(args, 4);
    if (!period.ok()) return period.error();
    const ValueOr<double> rate = number_arg(args, 5);
    if (!rate.ok()) return rate.error();
    const auto basis = read_basis_arg(args, 6);
    if (!basis.ok()) return basis.error();
    a = {cost.value(), purchased.value(), first.value(), salvage.value(), std::trunc(period.value()), rate.value(),
         basis.value()};
    // The conditions on period and rate are negated so that a NaN fails them too. A cost equal to
    // the salvage value passes and leaves nothing to write off.
    if (a.purchased > a.first_period || a.cost < a.salvage || a.cost < 0 || a.salvage < 0 || !(a.period >= 0) ||
        !(a.rate > 0))
        return CellError::Num;
    return a;
}

}  // namespace

Value fn_amorlinc(FunctionArgs args, FunctionContext&) {
    const auto read = read_amortization(args);
    if (!read.ok()) return finish_result(read.error());
    const AmortizationArgs& a = read.value();
    const auto y = year_fraction(a.purchased, a.first_period, a.basis);
    if (!y.ok()) return finish_result(y.error());
    const double yearly = a.rate * a.cost;
    const double first = std::fmin(y.value() * yearly, a.cost - a.salvage);
    if (a.period == 0) return financial_result(first);
    // What is left after the first charge and the full years before this period caps the charge,
    // and fmax stops it from going below 0. With cost 1000, salvage 100, rate 0.3 and half a first
    // year, the charges are 150, 300, 300, 150, then 0.
    return financial_result(std::fmin(yearly, std::fmax(a.cost - a.salvage - first - (a.period - 1) * yearly, 0.0)));
}

Value fn_amordegrc(FunctionArgs args, FunctionContext&) {
    const auto read = read_amortization(args);
    if (!read.ok()) return finish_result(read.error());
    const AmortizationArgs& a = read.value();
    // The loop below runs once per period, so this limit bounds its time.
    if (a.period > 1'000'000) return finish_result(CellError::Num);
    const double life = 1 / a.rate;
    // A rate of 0.15 gives a life of about 6.67 years, so the coefficient is 2.5 and the working
    // rate 0.375. A life of exactly 5 falls in the 2.0 band.
    const double coefficient = life < 3 ? 1.0 : life < 5 ? 1.5 : life <= 6 ? 2.0 : 2.5;
    const double r = a.rate * coefficient;
    const auto y = year_fraction(a.purchased, a.first_period, a.basis);
    if (!y.ok()) return finish_result(y.error());
    double d = std::round(y.value() * r * a.cost);
    if (a.period == 0) return financial_result(d);
    double book = a.cost - d;
    double remaining = book - a.salvage;
    for (double t = 1; t <= a.period; ++t) {
        d = std::round(r * book);
        remaining -= d;
        // This charge would take the book value below salvage. If t is the requested period or the
        // one before it, the answer is half the book value before this charge, so a book value of
        // 100 gives 50 for both; a later period gets 0.
        if (remaining < 0) return financial_result(a.period - t <= 1 ? std::round(book * 0.5) : 0.0);
        book -= d;
    }
    return financial_result(d);
}

}  // namespace kg::sheet
