// Distributions and special functions: exact values the algorithms promise,
// domain checks in their reading order, optional arguments and lifting.
#include <gtest/gtest.h>

#include <cmath>

#include "components/functions/distributions/distribution_kernels.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// The kernels report a bad argument as NaN and an overflow as infinity; no cell errors exist at
// this level. EXPECT_EQ is used where the result must be exact, EXPECT_NEAR where rounding is
// allowed.
TEST(SpecialFunctions, ExactValuesAndInvalidArguments) {
    EXPECT_EQ(gamma_value(5), 24.0);
    EXPECT_EQ(gamma_value(171), 7.257415615307994e306);  // 170!, an exact product
    // Gamma passes the largest double, about 1.8e308, shortly after 171.6.
    EXPECT_TRUE(std::isinf(gamma_value(171.8)));
    EXPECT_TRUE(std::isnan(gamma_value(-2)));
    EXPECT_EQ(ln_gamma(2), 0.0);
    // ln_gamma(10) must equal the logarithm of the exact 9! = 362880, bit for bit.
    EXPECT_EQ(ln_gamma(10), std::log(362880.0));
    EXPECT_TRUE(std::isnan(ln_gamma(0)));
    EXPECT_EQ(normal_quantile(0.5), 0.0);
    EXPECT_TRUE(std::isnan(normal_quantile(0)));
    EXPECT_EQ(erf_value(0), 0.0);
    EXPECT_EQ(gamma_lower_regularized(2, 0), 0.0);
    EXPECT_EQ(gamma_upper_regularized(2, INFINITY), 0.0);
    EXPECT_TRUE(std::isnan(gamma_lower_regularized(0, 1)));
    EXPECT_EQ(beta_regularized(1, 2, 3), 1.0);
    EXPECT_TRUE(std::isnan(beta_regularized(1.5, 2, 3)));
    // erf and erfc meet at 0.5 without a jump and stay complementary.
    EXPECT_NEAR(erf_value(0.4999999999) + erfc_value(0.4999999999), 1.0, 1e-15);
    EXPECT_NEAR(erf_value(0.5) + erfc_value(0.5), 1.0, 1e-15);
    EXPECT_NEAR(erfc_value(-3), 2 - erfc_value(3), 1e-15);
}

TEST(SpecialFunctions, SolverFindsNoRootWithoutASignChange) {
    // Both functions below ignore their parameters; the array has one element because C++ has no
    // zero-length arrays.
    const double none[] = {0};
    const CdfFunction flat{[](const double*, double) { return 0.25; }, none};
    // A constant 0.25 never crosses the target 0.5, so the solver has to give up with NaN instead
    // of returning an end of its range.
    EXPECT_TRUE(std::isnan(solve_cdf(flat, 0.5, 0, 1, 1e60)));
    const CdfFunction line{[](const double*, double x) { return x / 1000; }, none};
    // The root 500 lies far above the 0 and 1 passed in, so the solver finds it only by widening
    // its search.
    EXPECT_NEAR(solve_cdf(line, 0.5, 0, 1, 1e60), 500.0, 1e-9);
}

TEST(ContinuousDistributions, EdgeCasesInReadingOrder) {
    // Expected values here follow from closed forms. With one degree of freedom T.DIST at 1 is 0.5
    // + atan(1)/pi = 0.75. Densities at the edge of the range depend on the shape: GAMMA.DIST at 0
    // is 1/2 for alpha 1 and beta 2, but grows without bound for alpha 0.5 and gives #NUM!. Where
    // two arguments are bad, the expected error shows which is checked first: 0.5 degrees of
    // freedom truncate to 0 and win over the text.
    check({
        {"NORM.S.DIST", {typed(num(0)), typed(boolean(true))}, "0.5"},
        {"NORMSDIST", {typed(num(0))}, "0.5", "the one-argument form is cumulative"},
        {"LOGNORMDIST", {typed(num(1)), typed(num(0)), typed(num(1))}, "0.5"},
        {"NORM.DIST", {typed(num(1)), typed(num(0)), typed(num(0)), typed(boolean(true))}, "#NUM!"},
        {"NORM.DIST", {typed(num(1)), typed(num(0)), typed(num(1)), typed(txt("x"))}, "#VALUE!"},
        {"T.DIST", {typed(num(1)), typed(num(1.9)), typed(boolean(true))}, "0.75", "df truncated to 1"},
        {"T.DIST", {typed(num(1)), typed(num(0.5)), typed(txt("x"))}, "#NUM!", "df checked before cumulative"},
        {"T.INV", {typed(num(0.5)), typed(num(10))}, "0"},
        {"T.INV.2T", {typed(num(1)), typed(num(10))}, "0"},
        {"TDIST", {typed(num(-1)), typed(num(10)), typed(num(1))}, "#NUM!"},
        {"CHISQ.DIST", {typed(num(1)), typed(num(1e11)), typed(boolean(true))}, "#NUM!"},
        {"F.DIST", {typed(num(0)), typed(num(2)), typed(num(5)), typed(boolean(false))}, "1"},
        {"F.INV.RT", {typed(num(1)), typed(num(2)), typed(num(5))}, "0"},
        {"F.DIST", {typed(num(1)), typed(num(1e10)), typed(num(5)), typed(boolean(true))}, "#NUM!"},
        {"GAMMA", {typed(num(172))}, "#NUM!"},
        {"GAMMA.DIST", {typed(num(0)), typed(num(1)), typed(num(2)), typed(boolean(false))}, "0.5"},
        {"GAMMA.DIST", {typed(num(0)), typed(num(0.5)), typed(num(2)), typed(boolean(false))}, "#NUM!"},
        {"GAMMA.INV", {typed(num(0)), typed(num(2)), typed(num(3))}, "0"},
        {"BETA.INV", {typed(num(1)), typed(num(2)), typed(num(3)), typed(num(10)), typed(num(20))}, "20"},
        {"BETA.INV", {typed(num(0)), typed(num(2)), typed(num(3)), typed(num(10)), typed(num(20))}, "10"},
        {"BETA.DIST", {typed(num(0)), typed(num(1)), typed(num(3)), typed(boolean(false))}, "3", "alpha 1 at y = 0"},
        {"BETA.DIST", {typed(num(1)), typed(num(2)), typed(num(0.5)), typed(boolean(false))}, "#NUM!", "beta < 1 at y = 1"},
        {"PHI", {typed(num(0))}, "0.398942280401433"},
        {"GAUSS", {typed(num(0))}, "0"},
        {"FISHERINV", {typed(num(0))}, "0"},
        {"WEIBULL.DIST", {typed(num(0)), typed(num(1)), typed(num(2)), typed(boolean(false))}, "0.5"},
    });
}

TEST(ContinuousDistributions, BetaBoundsCountWhenWritten) {
    const Value x = num(0.25);
    // For alpha = beta = 2 the cumulative value is 3y² - 2y³ with y = (x - A)/(B - A). Default
    // bounds give y = 0.25 and 0.1875 - 0.03125 = 0.15625; bounds 0 and 0.5 give y = 0.5 and so
    // 0.5. BETADIST has no cumulative argument, so its fourth argument is already A: with A = 1
    // and B left at 1 the interval is empty.
    check({
        {"BETA.DIST", {typed(x), typed(num(2)), typed(num(2)), typed(boolean(true)), omitted(), omitted()}, "0.15625",
         "omitted bounds are 0 and 1"},
        {"BETA.DIST", {typed(x), typed(num(2)), typed(num(2)), typed(boolean(true)), ref(empty()), typed(num(0.5))},
         "0.5", "a referenced empty cell reads as 0"},
        {"BETADIST", {typed(x), typed(num(2)), typed(num(2)), typed(num(1)), typed(num(1))}, "#NUM!", "A = B"},
        {"BETADIST", {typed(x), typed(num(2)), typed(num(2)), typed(num(0.5)), typed(num(1))}, "#NUM!", "x below A"},
    });
}

// The centre of a symmetric beta is one half to the last digit, also where
// the shown text would round a near miss to 0.5.
TEST(ContinuousDistributions, SymmetricBetaCentreIsExactlyOneHalf) {
    // Each case sits at the centre by a different route: directly at 0.5, midway between the
    // bounds 1 and 3, with a fractional shape, and as an F value of 1 with equal degrees of
    // freedom, which maps to 0.5 on the beta scale.
    const struct {
        const char* function;
        std::vector<EvalArg> args;
    } cases[] = {
        {"BETA.DIST", {typed(num(0.5)), typed(num(2)), typed(num(2)), typed(boolean(true))}},
        {"BETA.DIST", {typed(num(2)), typed(num(2)), typed(num(2)), typed(boolean(true)), typed(num(1)), typed(num(3))}},
        {"BETA.DIST", {typed(num(0.5)), typed(num(7.5)), typed(num(7.5)), typed(boolean(true))}},
        {"F.DIST", {typed(num(1)), typed(num(6)), typed(num(6)), typed(boolean(true))}},
    };
    for (const auto& c : cases) {
        const Value v = call(c.function, c.args);
        ASSERT_TRUE(v.is_number()) << c.function << " " << show(v);
        // EXPECT_EQ compares the doubles themselves, so a result one unit off in the last place
        // fails.
        EXPECT_EQ(v.as_number(), 0.5) << c.function;
    }
}

TEST(ContinuousDistributions, ArraysLiftEveryParameter) {
    // An array argument gives one result per element in the same shape, and a bad element puts an
    // error in its own place without spoiling its neighbours. In the shown text commas part
    // columns and semicolons part rows.
    check({
        {"NORM.S.DIST", {typed(row({num(-1), num(0), num(1)})), typed(boolean(true))},
         "{0.158655253931457,0.5,0.841344746068543}"},
        {"GAMMA", {typed(column({num(3), num(0), txt("x")}))}, "{2;#NUM!;#VALUE!}"},
        {"BINOM.DIST", {typed(num(1)), typed(num(2)), typed(row({num(0.5), num(2)})), typed(boolean(false))},
         "{0.5,#NUM!}"},
    });
}

TEST(DiscreteDistributions, EdgeCases) {
    // Counts are truncated, so 2.7 successes are 2 and the result is 10/32 = 0.3125. Without an
    // upper count BINOM.DIST.RANGE gives the single count 3: 120/1024 = 0.1171875. PROB likewise
    // gives one point's probability without an upper limit and 0.3 + 0.5 = 0.8 for the range 2 to
    // 3. In the case with text, 0.5 must drop out together with "a", since the probabilities have
    // to total 1.
    check({
        {"BINOM.DIST", {typed(num(2.7)), typed(num(5)), typed(num(0.5)), typed(boolean(false))}, "0.3125"},
        {"BINOM.DIST", {typed(num(0)), typed(num(5)), typed(num(0)), typed(boolean(false))}, "1"},
        {"BINOM.DIST.RANGE", {typed(num(10)), typed(num(0.5)), typed(num(3)), omitted()}, "0.1171875"},
        {"BINOM.DIST.RANGE", {typed(num(1e16)), typed(num(0.5)), typed(num(3))}, "#NUM!", "trials above 1e15"},
        {"BINOM.INV", {typed(num(1)), typed(num(0.5)), typed(num(0.9))}, "1"},
        {"POISSON.DIST", {typed(num(-1)), typed(num(2)), typed(boolean(true))}, "#NUM!"},
        {"NEGBINOM.DIST", {typed(num(0)), typed(num(3)), typed(num(1)), typed(boolean(false))}, "1"},
        {"HYPGEOM.DIST", {typed(num(1)), typed(num(4)), typed(num(8)), typed(num(20)), typed(boolean(false))},
         "0.363261093911249", "C(8,1)·C(12,3)/C(20,4) = 1760/4845"},
        {"HYPGEOM.DIST", {typed(num(0)), typed(num(4)), typed(num(8)), typed(num(5)), typed(boolean(false))}, "#NUM!",
         "population_s above number_pop"},
        {"PROB", {typed(row({num(1), num(2), num(3)})), typed(row({num(0.2), num(0.3), num(0.5)})), typed(num(2))},
         "0.3"},
        {"PROB", {typed(row({num(1), num(2), num(3)})), typed(row({num(0.2), num(0.3), num(0.5)})), typed(num(2)),
                  typed(num(3))},
         "0.8"},
        {"PROB", {typed(row({num(1), num(2), num(3)})), typed(row({num(0.2), num(0.3), num(0.5)})), typed(num(3)),
                  typed(num(1))},
         "0", "lower above upper"},
        {"PROB", {typed(row({num(1), txt("a")})), typed(row({num(1), num(0.5)})), typed(num(1))}, "1",
         "a pair with text is skipped"},
        {"PROB", {typed(row({num(1), num(2)})), typed(row({num(1)})), typed(num(1))}, "#N/A"},
    });
}

TEST(DiscreteDistributions, InverseSearchEndsBeyondExactIntegers) {
    // Beyond 2^53 the halves stop moving; the search must still end.
    const Value result = call("BINOM.INV", {typed(num(1e300)), typed(num(0.5)), typed(num(0.5))});
    ASSERT_TRUE(result.is_number()) << show(result);
    // The true median is near n·p = 5e299. The bound is loose on purpose: the case is about the
    // search ending with a plausible size, not about digits.
    EXPECT_GT(result.as_number(), 1e299);
}

}  // namespace
}  // namespace kg::sheet
