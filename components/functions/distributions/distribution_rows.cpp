// Registry rows of the continuous and discrete distributions, the special
// functions GAMMA and GAMMALN, the Fisher transformation, PHI, GAUSS and
// PROB (statistical table places 65-80, 83-88, 91-96, 99-128 and 134-137).
#include "components/functions/distributions/distribution_functions.h"
#include "components/functions/function_tables.h"

namespace kg::sheet {

namespace {

using enum ArgKind;
using arg_kinds::kScalar;

// Ties each worksheet name to the evaluator that computes it, with the argument kinds, the
// accepted argument counts, the help text and the category beside it. Nothing is calculated here:
// a caller takes the rows through distribution_rows() and follows the function pointer in the row
// it picks. Several names may share one evaluator, which then tells a shorter form from a longer
// one by the number of arguments. LOGNORM.DIST and LOGNORMDIST both lead to fn_lognorm_dist, for
// example, and the second, with three arguments and no flag, comes out cumulative. The counts in a
// row and the reading order in its evaluator must therefore change together.
constexpr auto kStat = FunctionCategory::Statistical;
// Marks the older spellings that live on beside a newer name. Such a row normally reuses the
// evaluator of a kStat row, so both names give the same result for the same arguments. TDIST and
// BETADIST have evaluators of their own because their argument lists differ in meaning and not
// just in length. The third argument of TDIST is a number of tails, and the fourth of BETADIST is
// the bound A where BETA.DIST has its flag. With four arguments the two beta forms could not be
// told apart by count.
constexpr auto kCompat = FunctionCategory::Compatibility;

// Argument kinds for PROB, in the order of its signature: x_range and prob_range are Whole and
// lower_limit is Scalar. The entries are positional, so reordering the parameters of PROB means
// reordering this array too. It holds three kinds while PROB accepts up to four arguments, so the
// optional upper_limit has no entry of its own here. PROB is the one row that uses this array; the
// other rows take kScalar because their parameters are single values.
constexpr ArgKind kWWSKinds[] = {Whole, Whole, Scalar};

// The two counts after the description are the fewest and the most arguments, matching the
// brackets in the signature. They carry meaning for the evaluators: NORM.DIST is 4, 4 because
// fn_norm_dist treats a missing fourth argument as cumulative, so a minimum of 3 would let a
// forgotten flag pass unnoticed. Older names do not always pair with the nearest newer spelling:
// CHIDIST, FDIST, CHIINV and FINV use the right tail, and TINV is two-tailed, so it shares
// fn_t_inv_2t and not fn_t_inv. The leading numbers rise with gaps, 166 being followed by 169, so
// they cannot serve as array positions.
constexpr FunctionRow kDistributionRows[] = {
    {151, {"PROB", kWWSKinds, "PROB(x_range, prob_range, lower_limit, [upper_limit])", "Probability that values fall between two limits.", 3, 4, fn_prob, kStat, 0, 0, 1}},
    {152, {"NORM.DIST", kScalar, "NORM.DIST(x, mean, standard_dev, cumulative)", "Normal distribution density or cumulative probability.", 4, 4, fn_norm_dist, kStat, 0}},
    {153, {"NORMDIST", kScalar, "NORMDIST(x, mean, standard_dev, cumulative)", "Normal distribution density or cumulative probability.", 4, 4, fn_norm_dist, kCompat, 0}},
    {154, {"NORM.INV", kScalar, "NORM.INV(probability, mean, standard_dev)", "Inverse of the normal cumulative distribution.", 3, 3, fn_norm_inv, kStat, 0}},
    {155, {"NORMINV", kScalar, "NORMINV(probability, mean, standard_dev)", "Inverse of the normal cumulative distribution.", 3, 3, fn_norm_inv, kCompat, 0}},
    {156, {"NORM.S.DIST", kScalar, "NORM.S.DIST(z, cumulative)", "Standard normal density or cumulative probability.", 2, 2, fn_norm_s_dist, kStat, 0}},
    {157, {"NORMSDIST", kScalar, "NORMSDIST(z)", "Standard normal cumulative probability.", 1, 1, fn_norm_s_dist, kCompat, 0}},
    {158, {"NORM.S.INV", kScalar, "NORM.S.INV(probability)", "Inverse of the standard normal cumulative distribution.", 1, 1, fn_norm_s_inv, kStat, 0}},
    {159, {"NORMSINV", kScalar, "NORMSINV(probability)", "Inverse of the standard normal cumulative distribution.", 1, 1, fn_norm_s_inv, kCompat, 0}},
    {160, {"T.DIST", kScalar, "T.DIST(x, deg_freedom, cumulative)", "Student's t density or left-tailed probability.", 3, 3, fn_t_dist, kStat, 0}},
    {161, {"T.DIST.2T", kScalar, "T.DIST.2T(x, deg_freedom)", "Two-tailed Student's t probability.", 2, 2, fn_t_dist_2t, kStat, 0}},
    {162, {"T.DIST.RT", kScalar, "T.DIST.RT(x, deg_freedom)", "Right-tailed Student's t probability.", 2, 2, fn_t_dist_rt, kStat, 0}},
    {163, {"TDIST", kScalar, "TDIST(x, deg_freedom, tails)", "One- or two-tailed Student's t probability.", 3, 3, fn_tdist, kCompat, 0}},
    {164, {"T.INV", kScalar, "T.INV(probability, deg_freedom)", "Left-tailed inverse of Student's t distribution.", 2, 2, fn_t_inv, kStat, 0}},
    {165, {"T.INV.2T", kScalar, "T.INV.2T(probability, deg_freedom)", "Two-tailed inverse of Student's t distribution.", 2, 2, fn_t_inv_2t, kStat, 0}},
    {166, {"TINV", kScalar, "TINV(probability, deg_freedom)", "Two-tailed inverse of Student's t distribution.", 2, 2, fn_t_inv_2t, kCompat, 0}},
    {169, {"CHISQ.DIST", kScalar, "CHISQ.DIST(x, deg_freedom, cumulative)", "Chi-squared density or left-tailed probability.", 3, 3, fn_chisq_dist, kStat, 0}},
    {170, {"CHISQ.DIST.RT", kScalar, "CHISQ.DIST.RT(x, deg_freedom)", "Right-tailed chi-squared probability.", 2, 2, fn_chisq_dist_rt, kStat, 0}},
    {171, {"CHIDIST", kScalar, "CHIDIST(x, deg_freedom)", "Right-tailed chi-squared probability.", 2, 2, fn_chisq_dist_rt, kCompat, 0}},
    {172, {"CHISQ.INV", kScalar, "CHISQ.INV(probability, deg_freedom)", "Inverse of the left-tailed chi-squared distribution.", 2, 2, fn_chisq_inv, kStat, 0}},
    {173, {"CHISQ.INV.RT", kScalar, "CHISQ.INV.RT(probability, deg_freedom)", "Inverse of the right-tailed chi-squared distribution.", 2, 2, fn_chisq_inv_rt, kStat, 0}},
    {174, {"CHIINV", kScalar, "CHIINV(probability, deg_freedom)", "Inverse of the right-tailed chi-squared distribution.", 2, 2, fn_chisq_inv_rt, kCompat, 0}},
    {177, {"F.DIST", kScalar, "F.DIST(x, deg_freedom1, deg_freedom2, cumulative)", "F distribution density or left-tailed probability.", 4, 4, fn_f_dist, kStat, 0}},
    {178, {"F.DIST.RT", kScalar, "F.DIST.RT(x, deg_freedom1, deg_freedom2)", "Right-tailed F probability.", 3, 3, fn_f_dist_rt, kStat, 0}},
    {179, {"FDIST", kScalar, "FDIST(x, deg_freedom1, deg_freedom2)", "Right-tailed F probability.", 3, 3, fn_f_dist_rt, kCompat, 0}},
    {180, {"F.INV", kScalar, "F.INV(probability, deg_freedom1, deg_freedom2)", "Inverse of the left-tailed F distribution.", 3, 3, fn_f_inv, kStat, 0}},
    {181, {"F.INV.RT", kScalar, "F.INV.RT(probability, deg_freedom1, deg_freedom2)", "Inverse of the right-tailed F distribution.", 3, 3, fn_f_inv_rt, kStat, 0}},
    {182, {"FINV", kScalar, "FINV(probability, deg_freedom1, deg_freedom2)", "Inverse of the right-tailed F distribution.", 3, 3, fn_f_inv_rt, kCompat, 0}},
    {185, {"BINOM.DIST", kScalar, "BINOM.DIST(number_s, trials, probability_s, cumulative)", "Binomial probability.", 4, 4, fn_binom_dist, kStat, 0}},
    {186, {"BINOMDIST", kScalar, "BINOMDIST(number_s, trials, probability_s, cumulative)", "Binomial probability.", 4, 4, fn_binom_dist, kCompat, 0}},
    {187, {"BINOM.DIST.RANGE", kScalar, "BINOM.DIST.RANGE(trials, probability_s, number_s, [number_s2])", "Probability of a number of successes falling in a range.", 3, 4, fn_binom_dist_range, kStat, 0}},
    {188, {"BINOM.INV", kScalar, "BINOM.INV(trials, probability_s, alpha)", "Smallest success count whose cumulative binomial probability reaches alpha.", 3, 3, fn_binom_inv, kStat, 0}},
    {189, {"CRITBINOM", kScalar, "CRITBINOM(trials, probability_s, alpha)", "Smallest success count whose cumulative binomial probability reaches alpha.", 3, 3, fn_binom_inv, kCompat, 0}},
    {190, {"POISSON.DIST", kScalar, "POISSON.DIST(x, mean, cumulative)", "Poisson probability.", 3, 3, fn_poisson_dist, kStat, 0}},
    {191, {"POISSON", kScalar, "POISSON(x, mean, cumulative)", "Poisson probability.", 3, 3, fn_poisson_dist, kCompat, 0}},
    {192, {"EXPON.DIST", kScalar, "EXPON.DIST(x, lambda, cumulative)", "Exponential distribution density or probability.", 3, 3, fn_expon_dist, kStat, 0}},
    {193, {"EXPONDIST", kScalar, "EXPONDIST(x, lambda, cumulative)", "Exponential distribution density or probability.", 3, 3, fn_expon_dist, kCompat, 0}},
    {194, {"GAMMA", kScalar, "GAMMA(number)", "The gamma function.", 1, 1, fn_gamma, kStat, 0}},
    {195, {"GAMMA.DIST", kScalar, "GAMMA.DIST(x, alpha, beta, cumulative)", "Gamma distribution density or probability.", 4, 4, fn_gamma_dist, kStat, 0}},
    {196, {"GAMMADIST", kScalar, "GAMMADIST(x, alpha, beta, cumulative)", "Gamma distribution density or probability.", 4, 4, fn_gamma_dist, kCompat, 0}},
    {197, {"GAMMA.INV", kScalar, "GAMMA.INV(probability, alpha, beta)", "Inverse of the gamma cumulative distribution.", 3, 3, fn_gamma_inv, kStat, 0}},
    {198, {"GAMMAINV", kScalar, "GAMMAINV(probability, alpha, beta)", "Inverse of the gamma cumulative distribution.", 3, 3, fn_gamma_inv, kCompat, 0}},
    {199, {"GAMMALN", kScalar, "GAMMALN(x)", "Natural log of the gamma function.", 1, 1, fn_gammaln, kStat, 0}},
    {200, {"GAMMALN.PRECISE", kScalar, "GAMMALN.PRECISE(x)", "Natural log of the gamma function.", 1, 1, fn_gammaln, kStat, 0}},
    {201, {"BETA.DIST", kScalar, "BETA.DIST(x, alpha, beta, cumulative, [A], [B])", "Beta distribution density or probability.", 4, 6, fn_beta_dist, kStat, 0}},
    {202, {"BETADIST", kScalar, "BETADIST(x, alpha, beta, [A], [B])", "Cumulative beta probability.", 3, 5, fn_betadist, kCompat, 0}},
    {203, {"BETA.INV", kScalar, "BETA.INV(probability, alpha, beta, [A], [B])", "Inverse of the cumulative beta distribution.", 3, 5, fn_beta_inv, kStat, 0}},
    {204, {"BETAINV", kScalar, "BETAINV(probability, alpha, beta, [A], [B])", "Inverse of the cumulative beta distribution.", 3, 5, fn_beta_inv, kCompat, 0}},
    {205, {"LOGNORM.DIST", kScalar, "LOGNORM.DIST(x, mean, standard_dev, cumulative)", "Lognormal density or probability.", 4, 4, fn_lognorm_dist, kStat, 0}},
    {206, {"LOGNORMDIST", kScalar, "LOGNORMDIST(x, mean, standard_dev)", "Cumulative lognormal probability.", 3, 3, fn_lognorm_dist, kCompat, 0}},
    {207, {"LOGNORM.INV", kScalar, "LOGNORM.INV(probability, mean, standard_dev)", "Inverse of the cumulative lognormal distribution.", 3, 3, fn_lognorm_inv, kStat, 0}},
    {208, {"LOGINV", kScalar, "LOGINV(probability, mean, standard_dev)", "Inverse of the cumulative lognormal distribution.", 3, 3, fn_lognorm_inv, kCompat, 0}},
    {209, {"WEIBULL.DIST", kScalar, "WEIBULL.DIST(x, alpha, beta, cumulative)", "Weibull density or probability.", 4, 4, fn_weibull_dist, kStat, 0}},
    {210, {"WEIBULL", kScalar, "WEIBULL(x, alpha, beta, cumulative)", "Weibull density or probability.", 4, 4, fn_weibull_dist, kCompat, 0}},
    {211, {"HYPGEOM.DIST", kScalar, "HYPGEOM.DIST(sample_s, number_sample, population_s, number_pop, cumulative)", "Hypergeometric probability.", 5, 5, fn_hypgeom_dist, kStat, 0}},
    {212, {"HYPGEOMDIST", kScalar, "HYPGEOMDIST(sample_s, number_sample, population_s, number_pop)", "Hypergeometric probability of an exact count.", 4, 4, fn_hypgeom_dist, kCompat, 0}},
    {213, {"NEGBINOM.DIST", kScalar, "NEGBINOM.DIST(number_f, number_s, probability_s, cumulative)", "Negative binomial probability.", 4, 4, fn_negbinom_dist, kStat, 0}},
    {214, {"NEGBINOMDIST", kScalar, "NEGBINOMDIST(number_f, number_s, probability_s)", "Negative binomial probability.", 3, 3, fn_negbinom_dist, kCompat, 0}},
    {220, {"FISHER", kScalar, "FISHER(x)", "Fisher transformation.", 1, 1, fn_fisher, kStat, 0}},
    {221, {"FISHERINV", kScalar, "FISHERINV(y)", "Inverse of the Fisher transformation.", 1, 1, fn_fisherinv, kStat, 0}},
    {222, {"PHI", kScalar, "PHI(x)", "Standard normal density.", 1, 1, fn_phi, kStat, 0}},
    {223, {"GAUSS", kScalar, "GAUSS(z)", "Probability that a standard normal value falls between the mean and z.", 1, 1, fn_gauss, kStat, 0}},
};

}  // namespace

// Hands out a read-only view of the table without copying it. The array is a constant at namespace
// scope, so the view stays valid for the whole run and callers may keep it. The length comes from
// the array itself, which means that a new row needs no count updated here. Rows appear in the
// order written above, starting with 151 at position 0. The table has internal linkage, so this
// function is how code outside this unit reaches it.
std::span<const FunctionRow> distribution_rows() { return kDistributionRows; }

}  // namespace kg::sheet
