// Student's t, chi-squared and F distributions and their inverses.
#include <cmath>

#include "components/functions/distributions/distribution_args.h"
#include "components/functions/distributions/distribution_functions.h"
#include "components/functions/distributions/distribution_kernels.h"

namespace kg::sheet {

namespace {

// Reduces the three families to the regularized beta and gamma functions: t and F use the first,
// chi-squared the second. Evaluators read their arguments into a DfCall, which truncates and
// checks the degrees of freedom, then check x or the probability and evaluate. The inverses pass
// one of the small tail functions to solve_cdf, with the degrees of freedom as its parameters and
// this constant as the furthest point the search may reach. Arguments whose answer is exactly 0
// are settled before the solver is called.
constexpr double kSolverLimit = 1e60;

// I_{df/(x²+df)}(df/2, 1/2): the two-tailed probability of |t| >= |x|.
double t_two_tailed(double x, double df) { return beta_regularized(df / (x * x + df), df / 2, 0.5); }

// Halving is right only for x >= 0, because x enters squared and its sign is lost. The solver
// keeps to that side by starting at 0.
double t_right_tail(const double* df, double x) { return t_two_tailed(x, df[0]) / 2; }
// Chi-squared with df degrees of freedom is a gamma distribution with shape df/2 and scale 2.
double chisq_left(const double* df, double x) { return gamma_lower_regularized(df[0] / 2, x / 2); }
double chisq_right(const double* df, double x) { return gamma_upper_regularized(df[0] / 2, x / 2); }
double f_left(const double* d, double x) {
    return x <= 0 ? 0.0 : beta_regularized(d[0] * x / (d[0] * x + d[1]), d[0] / 2, d[1] / 2);
}
// Swapping the parameters gives the right tail directly. Computing 1 - f_left instead would wipe
// out very small tails.
double f_right(const double* d, double x) {
    return x <= 0 ? 1.0 : beta_regularized(d[1] / (d[0] * x + d[1]), d[1] / 2, d[0] / 2);
}

// Reads count numbers; then, when the degrees of freedom at the given
// positions pass (truncated, at least 1 and below max_df), the truth value
// after them. Domain failures of the degrees of freedom come before the
// flag is read.
struct DfCall {
    // The degrees of freedom lie next to each other from p[1] on, so &c.p[1] can serve as the
    // parameter array of the tail functions.
    double p[3] = {0, 0, 0};
    bool cumulative = false;
};
std::optional<CellError> read_df_call(FunctionArgs args, std::size_t count, std::size_t first_df,
                                      std::size_t df_count, bool with_flag, DfCall& call) {
    if (auto error = read_numbers(args, 0, count, call.p)) return error;
    for (std::size_t i = first_df; i < first_df + df_count; ++i) {
        // Truncation comes before the test, so 2.9 counts as 2 while 0.7 becomes 0 and fails.
        call.p[i] = truncated(call.p[i]);
        if (!(call.p[i] >= 1)) return CellError::Num;
    }
    if (with_flag) {
        const ValueOr<bool> flag = bool_arg(args, count);
        if (!flag.ok()) return flag.error();
        call.cumulative = flag.value();
    }
    return std::nullopt;
}

Value tcf_number_or_error(double x) { return finish_result(Value::number(x)); }

}  // namespace

// Finds the x >= 0 whose right tail is q. That tail is 0.5 at x = 0 and falls from there, so q
// must not exceed 0.5; callers use symmetry to keep it below.
double t_inverse_right_tail(double q, double df) {
    const double params[] = {df};
    return solve_cdf({t_right_tail, params}, q, 0, 1, kSolverLimit);
}

Value fn_t_dist(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, true, c)) return finish_result(*error);
    const double x = c.p[0], df = c.p[1];
    if (c.cumulative) {
        const double g = t_two_tailed(x, df);
        // Puts back the sign that squaring removed. With df = 1, g is 0.5 for both x = 1 and x =
        // -1, and the results are 0.75 and 0.25.
        return tcf_number_or_error(x >= 0 ? 1 - g / 2 : g / 2);
    }
    // Working in logarithms lets the two gamma values cancel for large df. For x = 0 and df = 1
    // the result is 1/π.
    return tcf_number_or_error(std::exp(ln_gamma((df + 1) / 2) - ln_gamma(df / 2) - 0.5 * std::log(kPi * df) -
                                    (df + 1) / 2 * std::log(1 + x * x / df)));
}

Value fn_t_dist_2t(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, false, c)) return finish_result(*error);
    if (!(c.p[0] >= 0)) return finish_result(CellError::Num);
    return tcf_number_or_error(t_two_tailed(c.p[0], c.p[1]));
}

Value fn_t_dist_rt(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, false, c)) return finish_result(*error);
    const double g = t_two_tailed(c.p[0], c.p[1]);
    // For negative x the right tail holds more than half of the probability, so x is not
    // restricted here as it is in the two-tailed form.
    return tcf_number_or_error(c.p[0] >= 0 ? g / 2 : 1 - g / 2);
}

Value fn_tdist(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, false, c)) return finish_result(*error);
    // Read after the degrees of freedom have passed, so a domain error there is reported before an
    // error in tails.
    const ValueOr<double> tails = number_arg(args, 2);
    if (!tails.ok()) return finish_result(tails.error());
    const double t = truncated(tails.value());
    if (!(c.p[0] >= 0) || (t != 1 && t != 2)) return finish_result(CellError::Num);
    // One tail gives half of the two-tailed probability, two tails give all of it.
    return tcf_number_or_error(t * t_two_tailed(c.p[0], c.p[1]) / 2);
}

Value fn_t_inv(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, false, c)) return finish_result(*error);
    const double p = c.p[0];
    if (!(p > 0 && p < 1)) return finish_result(CellError::Num);
    if (p == 0.5) return Value::number(0);
    // Both branches pass a tail below 0.5. For df = 1, p = 0.25 gives -1 and p = 0.75 gives 1.
    return tcf_number_or_error(p < 0.5 ? -t_inverse_right_tail(p, c.p[1]) : t_inverse_right_tail(1 - p, c.p[1]));
}

Value fn_t_inv_2t(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, false, c)) return finish_result(*error);
    const double p = c.p[0];
    if (!(p > 0 && p <= 1)) return finish_result(CellError::Num);
    if (p == 1) return Value::number(0);
    // The two tails share p equally: p = 0.5 with df = 1 looks for a right tail of 0.25 and gives
    // 1.
    return tcf_number_or_error(t_inverse_right_tail(p / 2, c.p[1]));
}

Value fn_chisq_dist(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, true, c)) return finish_result(*error);
    const double x = c.p[0], df = c.p[1];
    if (!(x >= 0) || df > 1e10) return finish_result(CellError::Num);
    if (c.cumulative) return tcf_number_or_error(gamma_lower_regularized(df / 2, x / 2));
    // The general formula would multiply log(0) by zero at df = 2, where the density is 0.5. Below
    // 2 it is unbounded, above 2 it is 0.
    if (x == 0) return df < 2 ? finish_result(CellError::Num) : Value::number(df == 2 ? 0.5 : 0.0);
    return tcf_number_or_error(std::exp((df / 2 - 1) * std::log(x) - x / 2 - df / 2 * std::log(2.0) - ln_gamma(df / 2)));
}

Value fn_chisq_dist_rt(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, false, c)) return finish_result(*error);
    if (!(c.p[0] >= 0) || c.p[1] > 1e10) return finish_result(CellError::Num);
    return tcf_number_or_error(gamma_upper_regularized(c.p[1] / 2, c.p[0] / 2));
}

Value fn_chisq_inv(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, false, c)) return finish_result(*error);
    const double p = c.p[0], df = c.p[1];
    if (!(p >= 0 && p < 1) || df > 1e10) return finish_result(CellError::Num);
    if (p == 0) return Value::number(0);
    // The mean of the distribution is df, which makes it a natural first upper end.
    return tcf_number_or_error(solve_cdf({chisq_left, &c.p[1]}, p, 0, std::fmax(df, 1), kSolverLimit));
}

Value fn_chisq_inv_rt(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_df_call(args, 2, 1, 1, false, c)) return finish_result(*error);
    const double p = c.p[0], df = c.p[1];
    if (!(p > 0 && p <= 1) || df > 1e10) return finish_result(CellError::Num);
    if (p == 1) return Value::number(0);
    // Solves on the right tail itself, since for p = 1e-20 the value 1 - p would round to 1 and
    // the answer would be lost.
    return tcf_number_or_error(solve_cdf({chisq_right, &c.p[1]}, p, 0, std::fmax(df, 1), kSolverLimit));
}

namespace {

// F's degrees of freedom must also stay below 1e10.
std::optional<CellError> read_f_call(FunctionArgs args, bool with_flag, DfCall& c) {
    if (auto error = read_numbers(args, 0, 3, c.p)) return error;
    for (int i = 1; i <= 2; ++i) {
        c.p[i] = truncated(c.p[i]);
        // Unlike the chi-squared functions, which accept exactly 1e10, this test rejects it.
        if (!(c.p[i] >= 1 && c.p[i] < 1e10)) return CellError::Num;
    }
    if (with_flag) {
        const ValueOr<bool> flag = bool_arg(args, 3);
        if (!flag.ok()) return flag.error();
        c.cumulative = flag.value();
    }
    return std::nullopt;
}

}  // namespace

Value fn_f_dist(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_f_call(args, true, c)) return finish_result(*error);
    const double x = c.p[0], d1 = c.p[1], d2 = c.p[2];
    if (!(x >= 0)) return finish_result(CellError::Num);
    if (c.cumulative) return tcf_number_or_error(f_left(&c.p[1], x));
    // At x = 0 the density is unbounded for d1 = 1, exactly 1 for d1 = 2 whatever d2 is, and 0
    // above that.
    if (x == 0) return d1 < 2 ? finish_result(CellError::Num) : Value::number(d1 == 2 ? 1.0 : 0.0);
    return tcf_number_or_error(std::exp((d1 / 2 - 1) * std::log(x) + d1 / 2 * std::log(d1 / d2) -
                                    (d1 + d2) / 2 * std::log(1 + d1 * x / d2) - ln_beta(d1 / 2, d2 / 2)));
}

Value fn_f_dist_rt(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_f_call(args, false, c)) return finish_result(*error);
    if (!(c.p[0] >= 0)) return finish_result(CellError::Num);
    return tcf_number_or_error(f_right(&c.p[1], c.p[0]));
}

Value fn_f_inv(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_f_call(args, false, c)) return finish_result(*error);
    const double p = c.p[0];
    if (!(p >= 0 && p < 1)) return finish_result(CellError::Num);
    if (p == 0) return Value::number(0);
    // The search starts from [0, 1] for any degrees of freedom, and doubling reaches larger
    // answers.
    return tcf_number_or_error(solve_cdf({f_left, &c.p[1]}, p, 0, 1, kSolverLimit));
}

Value fn_f_inv_rt(FunctionArgs args, FunctionContext&) {
    DfCall c;
    if (auto error = read_f_call(args, false, c)) return finish_result(*error);
    const double p = c.p[0];
    if (!(p > 0 && p <= 1)) return finish_result(CellError::Num);
    // The whole distribution lies to the right of 0, so a right tail of 1 means x = 0.
    if (p == 1) return Value::number(0);
    return tcf_number_or_error(solve_cdf({f_right, &c.p[1]}, p, 0, 1, kSolverLimit));
}

}  // namespace kg::sheet
