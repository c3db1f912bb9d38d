// Implementations of the distribution functions; the registry rows are in
// distribution_rows.cpp, the numeric special functions in
// distribution_kernels.h.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

Value fn_norm_dist(FunctionArgs args, FunctionContext& context);
Value fn_norm_inv(FunctionArgs args, FunctionContext& context);
Value fn_norm_s_dist(FunctionArgs args, FunctionContext& context);
Value fn_norm_s_inv(FunctionArgs args, FunctionContext& context);
Value fn_t_dist(FunctionArgs args, FunctionContext& context);
Value fn_t_dist_2t(FunctionArgs args, FunctionContext& context);
Value fn_t_dist_rt(FunctionArgs args, FunctionContext& context);
Value fn_tdist(FunctionArgs args, FunctionContext& context);
Value fn_t_inv(FunctionArgs args, FunctionContext& context);
Value fn_t_inv_2t(FunctionArgs args, FunctionContext& context);
Value fn_chisq_dist(FunctionArgs args, FunctionContext& context);
Value fn_chisq_dist_rt(FunctionArgs args, FunctionContext& context);
Value fn_chisq_inv(FunctionArgs args, FunctionContext& context);
Value fn_chisq_inv_rt(FunctionArgs args, FunctionContext& context);
Value fn_f_dist(FunctionArgs args, FunctionContext& context);
Value fn_f_dist_rt(FunctionArgs args, FunctionContext& context);
Value fn_f_inv(FunctionArgs args, FunctionContext& context);
Value fn_f_inv_rt(FunctionArgs args, FunctionContext& context);
Value fn_expon_dist(FunctionArgs args, FunctionContext& context);
Value fn_gamma(FunctionArgs args, FunctionContext& context);
Value fn_gamma_dist(FunctionArgs args, FunctionContext& context);
Value fn_gamma_inv(FunctionArgs args, FunctionContext& context);
Value fn_gammaln(FunctionArgs args, FunctionContext& context);
Value fn_beta_dist(FunctionArgs args, FunctionContext& context);
Value fn_betadist(FunctionArgs args, FunctionContext& context);
Value fn_beta_inv(FunctionArgs args, FunctionContext& context);
Value fn_lognorm_dist(FunctionArgs args, FunctionContext& context);
Value fn_lognorm_inv(FunctionArgs args, FunctionContext& context);
Value fn_weibull_dist(FunctionArgs args, FunctionContext& context);
Value fn_fisher(FunctionArgs args, FunctionContext& context);
Value fn_fisherinv(FunctionArgs args, FunctionContext& context);
Value fn_phi(FunctionArgs args, FunctionContext& context);
Value fn_gauss(FunctionArgs args, FunctionContext& context);
// Takes values, their probabilities, a lower bound and an optional upper bound. Without the upper
// bound it gives the probability of the lower value alone.
Value fn_prob(FunctionArgs args, FunctionContext& context);
// Takes successes, trials, probability and an optional cumulative flag; a missing flag means the
// probability of exactly that many successes.
Value fn_binom_dist(FunctionArgs args, FunctionContext& context);
// Here the trials come first, then the probability, then one or two success counts. The second
// count must not be below the first.
Value fn_binom_dist_range(FunctionArgs args, FunctionContext& context);
// The counterpart of the cumulative fn_binom_dist: it takes trials, probability and alpha, and an
// alpha of 0 gives 0.
Value fn_binom_inv(FunctionArgs args, FunctionContext& context);
// Takes x, the mean and an optional cumulative flag. The mean keeps its fraction while x is
// truncated.
Value fn_poisson_dist(FunctionArgs args, FunctionContext& context);
// Takes sample successes, sample size, population successes, population size and an optional
// cumulative flag. All four numbers are truncated, and combinations that no draw can produce give
// CellError::Num.
Value fn_hypgeom_dist(FunctionArgs args, FunctionContext& context);
// Takes failures, successes, the probability of success and an optional cumulative flag. At least
// one success is required, while zero failures are allowed.
Value fn_negbinom_dist(FunctionArgs args, FunctionContext& context);

// The x >= 0 at which Student's t with df degrees of freedom leaves the
// right-tail probability q (CONFIDENCE.T uses it too).
double t_inverse_right_tail(double q, double df);

}  // namespace kg::sheet
