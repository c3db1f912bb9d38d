// Depreciation: straight line (SLN), sum of years' digits (SYD), fixed
// declining balance (DB), double declining balance (DDB) and the declining
// balance over any span with the switch to straight line (VDB).
#include <cmath>
#include <vector>

#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"
#include "components/core/rounding.h"

namespace kg::sheet {

namespace {

// Bounds the work of fn_db, which loops once per period, and of fn_vdb, which stores one double
// per period. At the limit the vector of fn_vdb takes about 80 MB.
constexpr double kMaxPeriods = 10'000'000;

// The amounts of the first n whole periods of VDB's schedule.
std::vector<double> depreciation_schedule(double cost, double salvage, double life, double factor, bool no_switch,
                                          std::size_t n) {
    std::vector<double> amounts;
    amounts.reserve(n);
    double book = cost;
    // The switch is one way: once set, every later period takes the amount frozen in straight,
    // still held to the cap.
    bool switched = false;
    double straight = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // What may still be written off. The floor at 0 means a salvage above cost yields zero
        // amounts, not negative ones.
        const double cap = std::fmax(book - salvage, 0.0);
        double d = 0;
        if (switched) {
            d = std::fmin(straight, cap);
        } else {
            d = std::fmin(factor * book / life, cap);
            if (!no_switch) {
                const double remaining = life - static_cast<double>(i);
                // A fractional life leaves less than one period at the end. Dividing by at least 1
                // keeps that last amount from exceeding what is left: with life 4.5 and i = 4,
                // remaining is 0.5 but the divisor is 1.
                const double s = remaining > 0 ? (book - salvage) / std::fmax(remaining, 1.0) : 0.0;
                // With cost 1000, salvage 0, life 5 and factor 2 the amounts begin 400, 240, 144.
                // At i = 3 the book is 216, so 216 / 2 = 108 beats the declining 86.4, and the
                // last two periods take 108 each. A tie stays on the declining balance.
                if (s > d) {
                    switched = true;
                    straight = s;
                    d = std::fmin(s, cap);
                }
            }
        }
        amounts.push_back(d);
        book -= d;
    }
    return amounts;
}

}  // namespace

Value fn_sln(FunctionArgs args, FunctionContext&) {
    double v[3];  // cost, salvage, life
    if (auto error = read_financial(args, 3, {}, v)) return finish_result(*error);
    if (v[2] == 0) return finish_result(CellError::Div0);
    return financial_result((v[0] - v[1]) / v[2]);
}

Value fn_syd(FunctionArgs args, FunctionContext&) {
    double v[4];  // cost, salvage, life, per
    if (auto error = read_financial(args, 4, {}, v)) return finish_result(*error);
    const double cost = v[0], salvage = v[1], life = v[2], per = v[3];
    // The negated comparisons also reject NaN. A fractional per is accepted and is not truncated.
    if (salvage < 0 || per > life || !(life > 0) || !(per > 0)) return finish_result(CellError::Num);
    // The digits 1 to life add up to life * (life + 1) / 2, hence the factor 2. For cost 30000,
    // salvage 7500, life 10 and per 1 this is 10 / 55 of 22500, about 4090.91.
    return financial_result((life - per + 1) * (cost - salvage) * 2 / ((life + 1) * life));
}

Value fn_db(FunctionArgs args, FunctionContext&) {
    double v[5];  // cost, salvage, life, period, month
    if (auto error = read_financial(args, 4, {12}, v)) return finish_result(*error);
    const double cost = v[0], salvage = v[1], life = v[2], period = std::trunc(v[3]), month = std::trunc(v[4]);
    if (cost < 0 || salvage < 0 || !(life > 0) || !(period > 0) || !(month >= 1 && month <= 12) ||
        period > kMaxPeriods)
        return finish_result(CellError::Num);
    const double whole_life = std::trunc(life);
    // A first year of fewer than 12 months pushes the rest into one extra period: life 6 with
    // month 7 allows periods 1 to 7.
    const double last = month == 12 ? whole_life : whole_life + 1;
    // A life below 1 truncates to 0, so the floor of 1 keeps period 1 valid.
    if (period > std::fmax(last, 1.0)) return finish_result(CellError::Num);
    // Must come before the rate, which divides by cost.
    if (cost == 0) return Value::number(0);
    // The rate is rounded to three decimals before use, and this shows in every amount: 1000000
    // down to 100000 over 6 gives 0.319. The untruncated life goes into the root.
    const double rate = round_decimal(1 - std::pow(salvage / cost, 1 / life), 3);
    double total = 0, d = 0;
    for (double p = 1; p <= period; ++p) {
        if (p == 1) {
            d = cost * rate * month / 12;
        } else {
            // Each amount depends on the total of the earlier ones, so the loop starts at period 1
            // whichever period is asked for.
            d = (cost - total) * rate;
            if (p == whole_life + 1) d = d * (12 - month) / 12;
        }
        total += d;
    }
    return financial_result(d);
}

Value fn_ddb(FunctionArgs args, FunctionContext&) {
    double v[5];  // cost, salvage, life, period, factor
    if (auto error = read_financial(args, 4, {2}, v)) return finish_result(*error);
    const double cost = v[0], salvage = v[1], life = v[2], period = v[3], factor = v[4];
    if (period > life || cost < 0 || salvage < 0 || !(life > 0) || !(period > 0) || !(factor > 0))
        return finish_result(CellError::Num);
    double f = factor / life;
    double opening = 0;
    // A factor at or above life writes everything off in period 1. Holding f at 1 also keeps 1 - f
    // from going negative, where a fractional power would be NaN.
    if (f >= 1) {
        f = 1;
        opening = period == 1 ? cost : 0;
    } else {
        opening = cost * std::pow(1 - f, period - 1);
    }
    // Opening less closing book value, with the closing value floored at salvage. For cost 2400,
    // salvage 300, life 10, factor 2 and period 10 that is about 322.12 - 300 = 22.12, since the
    // unfloored closing value would be 257.70.
    return financial_result(std::fmax(opening - std::fmax(salvage, cost * std::pow(1 - f, period)), 0.0));
}

Value fn_vdb(FunctionArgs args, FunctionContext&) {
    double v[6];  // cost, salvage, life, start_period, end_period, factor
    if (auto error = read_financial(args, 5, {2}, v)) return finish_result(*error);
    const ValueOr<bool> no_switch = bool_arg_or(args, 6, false);
    if (!no_switch.ok()) return finish_result(no_switch.error());
    const double cost = v[0], salvage = v[1], life = v[2], start = v[3], end = v[4], factor = v[5];
    if (!(life >= end) || cost < 0 || salvage < 0 || !(life > 0) || !(start >= 0) || start > end || !(factor > 0))
        return finish_result(CellError::Num);
    // Rounding up includes a last period that is only partly covered. An end of 0 gives an empty
    // schedule and a sum of 0.
    const double n = std::ceil(end);
    if (n > kMaxPeriods) return finish_result(CellError::Num);
    const std::vector<double> amounts =
        depreciation_schedule(cost, salvage, life, factor, no_switch.value(), static_cast<std::size_t>(n));
    double sum = 0;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const double at = static_cast<double>(i);
        // The weight is the overlap of start .. end with period i .. i + 1. A span of 0.5 to 2.25
        // weighs the first three amounts by 0.5, 1 and 0.25; periods that end before start weigh
        // 0.
        sum += std::fmax(std::fmin(at + 1, end) - std::fmax(start, at), 0.0) * amounts[i];
    }
    return financial_result(sum);
}

}  // namespace kg::sheet
