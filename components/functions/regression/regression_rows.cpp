// Registry rows of correlation, the least-squares line, the tests, the
// confidence half-widths and LINEST's family (statistical table places
// 40-54, 81-82, 89-90, 97-98 and 129-133).
#include "components/functions/function_tables.h"
#include "components/functions/regression/regression_functions.h"

namespace kg::sheet {

namespace {

using enum ArgKind;
using arg_kinds::kScalar;
using arg_kinds::kWhole;

// PEARSON stays in this category although it shares fn_correl with CORREL: two names for one
// function do not by themselves make a row a compatibility row.
constexpr auto kRegressionStat = FunctionCategory::Statistical;
// Each row under this category points to the same function as a statistical row, so both names run
// the same code. COVAR pairs with COVARIANCE.P, not with COVARIANCE.S, and CONFIDENCE with
// CONFIDENCE.NORM, not with CONFIDENCE.T.
constexpr auto kRegressionCompat = FunctionCategory::Compatibility;

// Kinds stand in argument order: x is Scalar, known_ys Whole. FORECAST takes three arguments, so
// known_xs has no entry of its own and depends on the last kind carrying on.
constexpr ArgKind kSWKinds[] = {Scalar, Whole};
// Two whole lists, then tails; type, the fourth argument, again falls past the end of the list and
// needs the same kind as tails.
constexpr ArgKind kWWSKinds[] = {Whole, Whole, Scalar};
// The list comes first here, the reverse of kSWKinds, so the two cannot be swapped. The optional
// sigma is the argument without an entry.
constexpr ArgKind kWSKinds[] = {Whole, Scalar};

// The leading numbers rise through the table with gaps, and each is the place given at the top of
// the file plus 86: CORREL is 40 + 86 = 126 and ZTEST 133 + 86 = 219. The two numbers before the
// function pointer are the least and greatest argument counts and have to agree with the brackets
// in the signature text: Z.TEST has one optional argument, hence 2, 3, and TREND has three, hence
// 1, 4. The TREND and LINEST families and the CONFIDENCE rows stop after the first 0 that follows
// the category, while the others go on with 0, 1.
constexpr FunctionRow kRegressionRows[] = {
    {126, {"CORREL", kWhole, "CORREL(array1, array2)", "Correlation coefficient of two data sets.", 2, 2, fn_correl, kRegressionStat, 0, 0, 1}},
    {127, {"PEARSON", kWhole, "PEARSON(array1, array2)", "Pearson product-moment correlation coefficient.", 2, 2, fn_correl, kRegressionStat, 0, 0, 1}},
    {128, {"RSQ", kWhole, "RSQ(known_ys, known_xs)", "Square of the correlation coefficient.", 2, 2, fn_rsq, kRegressionStat, 0, 0, 1}},
    {129, {"SLOPE", kWhole, "SLOPE(known_ys, known_xs)", "Slope of the least-squares regression line.", 2, 2, fn_slope, kRegressionStat, 0, 0, 1}},
    {130, {"INTERCEPT", kWhole, "INTERCEPT(known_ys, known_xs)", "Y-intercept of the least-squares regression line.", 2, 2, fn_intercept, kRegressionStat, 0, 0, 1}},
    {131, {"STEYX", kWhole, "STEYX(known_ys, known_xs)", "Standard error of predicted y values in a regression.", 2, 2, fn_steyx, kRegressionStat, 0, 0, 1}},
    {132, {"FORECAST", kSWKinds, "FORECAST(x, known_ys, known_xs)", "Predicts a value along a linear trend.", 3, 3, fn_forecast_linear, kRegressionCompat, 0, 0, 1}},
    {133, {"FORECAST.LINEAR", kSWKinds, "FORECAST.LINEAR(x, known_ys, known_xs)", "Predicts a value along a linear trend.", 3, 3, fn_forecast_linear, kRegressionStat, 0, 0, 1}},
    {134, {"TREND", kWhole, "TREND(known_ys, [known_xs], [new_xs], [const])", "Values along a least-squares linear fit.", 1, 4, fn_trend, kRegressionStat, 0}},
    {135, {"GROWTH", kWhole, "GROWTH(known_ys, [known_xs], [new_xs], [const])", "Values along a fitted exponential growth curve.", 1, 4, fn_growth, kRegressionStat, 0}},
    {136, {"LINEST", kWhole, "LINEST(known_ys, [known_xs], [const], [stats])", "Least-squares line coefficients and optional regression statistics.", 1, 4, fn_linest, kRegressionStat, 0}},
    {137, {"LOGEST", kWhole, "LOGEST(known_ys, [known_xs], [const], [stats])", "Exponential curve coefficients and optional regression statistics.", 1, 4, fn_logest, kRegressionStat, 0}},
    {138, {"COVARIANCE.P", kWhole, "COVARIANCE.P(array1, array2)", "Population covariance of paired values.", 2, 2, fn_covariance_p, kRegressionStat, 0, 0, 1}},
    {139, {"COVARIANCE.S", kWhole, "COVARIANCE.S(array1, array2)", "Sample covariance of paired values.", 2, 2, fn_covariance_s, kRegressionStat, 0, 0, 1}},
    {140, {"COVAR", kWhole, "COVAR(array1, array2)", "Population covariance of paired values.", 2, 2, fn_covariance_p, kRegressionCompat, 0, 0, 1}},
    {167, {"T.TEST", kWWSKinds, "T.TEST(array1, array2, tails, type)", "Probability from Student's t-test.", 4, 4, fn_t_test, kRegressionStat, 0, 0, 1}},
    {168, {"TTEST", kWWSKinds, "TTEST(array1, array2, tails, type)", "Probability from Student's t-test.", 4, 4, fn_t_test, kRegressionCompat, 0, 0, 1}},
    {175, {"CHISQ.TEST", kWhole, "CHISQ.TEST(actual_range, expected_range)", "Chi-squared test of independence.", 2, 2, fn_chisq_test, kRegressionStat, 0, 0, 1}},
    {176, {"CHITEST", kWhole, "CHITEST(actual_range, expected_range)", "Chi-squared test of independence.", 2, 2, fn_chisq_test, kRegressionCompat, 0, 0, 1}},
    {183, {"F.TEST", kWhole, "F.TEST(array1, array2)", "Two-tailed probability that two variances do not differ.", 2, 2, fn_f_test, kRegressionStat, 0, 0, 1}},
    {184, {"FTEST", kWhole, "FTEST(array1, array2)", "Two-tailed probability that two variances do not differ.", 2, 2, fn_f_test, kRegressionCompat, 0, 0, 1}},
    {215, {"CONFIDENCE", kScalar, "CONFIDENCE(alpha, standard_dev, size)", "Confidence interval half-width using the normal distribution.", 3, 3, fn_confidence_norm, kRegressionCompat, 0}},
    {216, {"CONFIDENCE.NORM", kScalar, "CONFIDENCE.NORM(alpha, standard_dev, size)", "Confidence interval half-width using the normal distribution.", 3, 3, fn_confidence_norm, kRegressionStat, 0}},
    {217, {"CONFIDENCE.T", kScalar, "CONFIDENCE.T(alpha, standard_dev, size)", "Confidence interval half-width using Student's t distribution.", 3, 3, fn_confidence_t, kRegressionStat, 0}},
    {218, {"Z.TEST", kWSKinds, "Z.TEST(array, x, [sigma])", "One-tailed probability of a z-test.", 2, 3, fn_z_test, kRegressionStat, 0, 0, 1}},
    {219, {"ZTEST", kWSKinds, "ZTEST(array, x, [sigma])", "One-tailed probability of a z-test.", 2, 3, fn_z_test, kRegressionCompat, 0, 0, 1}},
};

}  // namespace

// The table has internal linkage, so other source files reach it through this span. It views
// static storage and stays valid for the whole run, and its length comes from the array, so a new
// row needs no count changed.
std::span<const FunctionRow> regression_rows() { return kRegressionRows; }

}  // namespace kg::sheet
