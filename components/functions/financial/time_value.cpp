// Payments, present and future values, periods, the iterative rate and the
// cumulative interest and principal of an annuity.
#include <cmath>
#include <limits>

#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"
#include "components/functions/financial/rate_solver.h"

namespace kg::sheet {

namespace {

// The payment of an annuity with n != 0 periods.
double payment(double r, double n, double pv, double fv, double t) {
    if (r == 0) return -(pv + fv) / n;
    // A rate lost entirely in 1 + r leaves (1 + r)^n at 1 and no finite
    // payment (#NUM!), as the payment's rule has it.
    if (1 + r == 1) return std::numeric_limits<double>::quiet_NaN();
    const Growth g = growth(r, n);
    return -(pv * g.q + fv) * r / (g.q_minus_1 * (1 + r * t));
}

// The interest portion of the payment of period per.
double interest_part(double r, double per, double n, double pv, double fv, double t) {
    if (r == 0) return 0;
    const double p = payment(r, n, pv, fv, t);
    const Growth l = growth(r, per - 1);
    if (t == 0) return -r * (pv * l.q + p * l.q_minus_1 / r);
    if (per == 1) return 0;
    return -r * (pv * l.q + p * (1 + r) * l.q_minus_1 / r) / (1 + r);
}

// IPMT and PPMT: rate, per, nper, pv, [fv], [type].
Value period_part(FunctionArgs args, bool principal) {
    double v[6];
    if (auto error = read_financial(args, 4, {0, 0}, v)) return finish_result(*error);
    const double r = v[0], per = v[1], n = v[2], pv = v[3], fv = v[4], t = payment_type(v[5]);
    if (n == 0 || per < 1 || per > n) return finish_result(CellError::Num);
    const double interest = interest_part(r, per, n, pv, fv, t);
    return financial_result(principal ? payment(r, n, pv, fv, t) - interest : interest);
}

// CUMIPMT and CUMPRINC: rate, nper, pv, start_period, end_period, type.
Value cumulative(FunctionArgs args, bool principal) {
    double v[6];
    if (auto error = read_financial(args, 6, {}, v)) return finish_result(*error);
    const double r = v[0], n = std::trunc(v[1]), pv = v[2], start = std::trunc(v[3]), end = std::trunc(v[4]);
    const double t = v[5];
    if (!(r > 0) || !(n > 0) || !(pv > 0) || !(start >= 1 && start <= end && end <= n) || (t != 0 && t != 1) ||
        n > 1e15 || end - start > 10'000'000)
        return finish_result(CellError::Num);
    const double pmt = payment(r, n, pv, 0, t);
    double sum = 0;
    for (double period = start; period <= end; ++period) {
        const double interest = interest_part(r, period, n, pv, 0, t);
        sum += principal ? pmt - interest : interest;
    }
    return financial_result(sum);
}

}  // namespace

Value fn_pmt(FunctionArgs args, FunctionContext&) {
    double v[5];  // rate, nper, pv, fv, type
    if (auto error = read_financial(args, 3, {0, 0}, v)) return finish_result(*error);
    if (v[1] == 0) return finish_result(CellError::Num);
    return financial_result(payment(v[0], v[1], v[2], v[3], payment_type(v[4])));
}

Value fn_ipmt(FunctionArgs args, FunctionContext&) { return period_part(args, false); }
Value fn_ppmt(FunctionArgs args, FunctionContext&) { return period_part(args, true); }

Value fn_pv(FunctionArgs args, FunctionContext&) {
    double v[5];  // rate, nper, pmt, fv, type
    if (auto error = read_financial(args, 3, {0, 0}, v)) return finish_result(*error);
    const double r = v[0], n = v[1], pmt = v[2], fv = v[3], t = payment_type(v[4]);
    if (r == 0) return financial_result(-(n * pmt + fv));
    const Growth g = growth(r, n);
    return financial_result(-(fv + g.q_minus_1 * pmt * (1 + r * t) / r) / g.q);
}

Value fn_fv(FunctionArgs args, FunctionContext&) {
    double v[5];  // rate, nper, pmt, pv, type
    if (auto error = read_financial(args, 3, {0, 0}, v)) return finish_result(*error);
    const double r = v[0], n = v[1], pmt = v[2], pv = v[3], t = payment_type(v[4]);
    if (r == 0) return financial_result(-(n * pmt + pv));
    const Growth g = growth(r, n);
    return financial_result(-(g.q_minus_1 * pmt * (1 + r * t) / r + pv * g.q));
}

Value fn_nper(FunctionArgs args, FunctionContext&) {
    double v[5];  // rate, pmt, pv, fv, type
    if (auto error = read_financial(args, 3, {0, 0}, v)) return finish_result(*error);
    const double r = v[0], pmt = v[1], pv = v[2], fv = v[3], t = payment_type(v[4]);
    if (r == 0) {
        if (pmt == 0) return finish_result(CellError::Num);
        return financial_result(-(pv + fv) / pmt);
    }
    const double a = pmt * (1 + r * t);
    const double c = pv * r + a;
    if (c == 0 || r <= -1) return finish_result(CellError::Num);
    const double x = (a - fv * r) / c;
    if (!(x > 0)) return finish_result(CellError::Num);
    // ln x through log1p: x - 1 is -r (pv + fv) / c, which a tiny rate would
    // lose in x itself, as it would in 1 + r.
    return financial_result(std::log1p(-r * (pv + fv) / c) / std::log1p(r));
}

Value fn_rate(FunctionArgs args, FunctionContext&) {
    double v[6];  // nper, pmt, pv, fv, type, guess
    if (auto error = read_financial(args, 3, {0, 0, 0.1}, v)) return finish_result(*error);
    const double n = v[0], pmt = v[1], pv = v[2], fv = v[3], t = payment_type(v[4]);
    if (!(n > 0)) return finish_result(CellError::Num);
    // The balance at rate x and its slope; near 0 the balance is taken as
    // constant, so there is no slope to refine with.
    const auto balance = [=](double x) -> RateValue {
        if (std::fabs(x) < 1e-12) return {pv + pmt * n + fv, 0};
        const Growth g = growth(x, n);
        const double q = g.q;
        const double grown = g.q_minus_1 / x;
        const double value = pv * q + pmt * (1 + x * t) * grown + fv;
        const double q_slope = n * q / (1 + x);
        const double grown_slope = (q_slope * x - g.q_minus_1) / (x * x);
        return {value, pv * q_slope + pmt * (t * grown + (1 + x * t) * grown_slope)};
    };
    const ValueOr<double> rate = solve_rate([&balance](double x) { return balance(x).value; }, v[5]);
    if (!rate.ok()) return finish_result(rate.error());
    return financial_result(refine_root(balance, rate.value()));
}

Value fn_cumipmt(FunctionArgs args, FunctionContext&) { return cumulative(args, false); }
Value fn_cumprinc(FunctionArgs args, FunctionContext&) { return cumulative(args, true); }

}  // namespace kg::sheet
