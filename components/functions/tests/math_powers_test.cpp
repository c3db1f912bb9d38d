/*
 * Checks powers, logarithms, power series and trigonometry, chiefly where a formula has no finite
 * answer. Two kinds of failure are kept apart: a pole gives #DIV/0!, while an argument outside the
 * domain or an overflowing result gives #NUM!. Cases compare printed text through check, and a few
 * calls are repeated as exact doubles because the text carries just 15 digits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg n_powers(double x) { return typed(num(x)); }

// Zero to the power 0 is #NUM!, but zero to a negative power is a division by zero. A negative
// base needs a whole exponent, so -8 to the 1/3 is refused instead of giving -2. LOG uses base 10
// by default, and base 1 is #DIV/0! because its logarithm, the divisor, is 0.
TEST(PowersAndLogarithms, DomainsAndPoles) {
    check({
        {"POWER", {n_powers(0), n_powers(0)}, "#NUM!"},
        {"POWER", {n_powers(0), n_powers(-1)}, "#DIV/0!"},
        {"POWER", {n_powers(0), n_powers(2)}, "0"},
        {"POWER", {n_powers(-8), n_powers(1.0 / 3)}, "#NUM!"},
        {"POWER", {n_powers(-2), n_powers(3)}, "-8"},
        {"POWER", {n_powers(10), n_powers(400)}, "#NUM!"},
        {"SQRT", {n_powers(-1)}, "#NUM!"},
        {"SQRTPI", {n_powers(1)}, "1.77245385090552"},
        {"EXP", {n_powers(710)}, "#NUM!"},
        {"LN", {n_powers(0)}, "#NUM!"},
        {"LOG10", {n_powers(1000)}, "3"},
        {"LOG", {n_powers(8), n_powers(2)}, "3"},
        {"LOG", {n_powers(100)}, "2"},
        {"LOG", {n_powers(5), n_powers(1)}, "#DIV/0!"},
        {"LOG", {n_powers(0), n_powers(10)}, "#NUM!"},
        {"LOG", {n_powers(10), n_powers(-2)}, "#NUM!"},
        {"PI", {}, "3.14159265358979"},
    });
    // Exact values, not only their 15-digit text.
    EXPECT_EQ(call("LOG", {n_powers(8), n_powers(2)}).as_number(), 3.0);
    EXPECT_EQ(call("PI", {}).as_number(), 3.141592653589793);
}

// Coefficient i multiplies x to the power n + i x m, with i from 0. For x = 2, n = 1, m = 2 that
// is 1 x 2 + 2 x 8 + 3 x 32 = 114. With x = 0 the first exponent decides, as in POWER: 0 gives
// #NUM!, 1 gives 0 and -1 gives #DIV/0!.
TEST(SeriesSum, AddsPowerTermsInOrder) {
    check({
        {"SERIESSUM", {n_powers(2), n_powers(1), n_powers(2), typed(row({num(1), num(2), num(3)}))}, "114"},
        {"SERIESSUM", {n_powers(0), n_powers(0), n_powers(1), typed(row({num(1), num(2)}))}, "#NUM!"},
        {"SERIESSUM", {n_powers(0), n_powers(1), n_powers(1), typed(row({num(1), num(2)}))}, "0"},
        {"SERIESSUM", {n_powers(0), n_powers(-1), n_powers(1), typed(row({num(1)}))}, "#DIV/0!"},
        {"SERIESSUM", {n_powers(1), n_powers(1), n_powers(1), typed(row({num(1), txt("2")}))}, "#VALUE!"},
        {"SERIESSUM", {n_powers(1), n_powers(1), n_powers(1), typed(row({num(1), err(CellError::NA)}))}, "#N/A"},
    });
    // x, n and m lift; the coefficients stay whole.
    EXPECT_EQ(show(call("SERIESSUM", {typed(row({num(1), num(2)})), n_powers(1), n_powers(1), typed(row({num(1), num(1)}))})), "{2,6}");
}

// Angles must stay below 2^27 = 134217728 in size. SINH(1000) is well within that limit and fails
// by overflow instead. ATAN2 takes x before y, so (-1, 0) points left and gives pi.
TEST(Trigonometry, LimitsPolesAndInverses) {
    check({
        {"SIN", {n_powers(134217728)}, "#NUM!"},
        {"COS", {n_powers(-134217728)}, "#NUM!"},
        {"COT", {n_powers(0)}, "#DIV/0!"},
        {"CSC", {n_powers(0)}, "#DIV/0!"},
        {"SEC", {n_powers(0)}, "1"},
        {"ASIN", {n_powers(1.0000001)}, "#NUM!"},
        {"ACOS", {n_powers(-1)}, "3.14159265358979"},
        {"ACOSH", {n_powers(0.5)}, "#NUM!"},
        {"ATANH", {n_powers(1)}, "#NUM!"},
        {"ATANH", {n_powers(0.5)}, "0.549306144334055"},
        {"ACOTH", {n_powers(1)}, "#NUM!"},
        {"ACOTH", {n_powers(-2)}, "-0.549306144334055"},
        {"ATAN2", {n_powers(0), n_powers(0)}, "#DIV/0!"},
        {"ATAN2", {n_powers(-1), n_powers(0)}, "3.14159265358979"},
        {"ATAN2", {n_powers(1), n_powers(1)}, "0.785398163397448"},
        {"SINH", {n_powers(1000)}, "#NUM!"},
        {"COTH", {n_powers(0)}, "#DIV/0!"},
        {"CSCH", {n_powers(134217728)}, "#NUM!"},
        {"SECH", {n_powers(0)}, "1"},
        {"ACOT", {n_powers(0)}, "1.5707963267949"},
        {"DEGREES", {typed(num(3.141592653589793))}, "180"},
    });
    // The largest whole number under the limit must still be computed.
    EXPECT_TRUE(call("SIN", {n_powers(134217727)}).is_number());
    EXPECT_EQ(call("RADIANS", {n_powers(180)}).as_number(), 3.141592653589793);
    // ACOT runs from pi down to 0, so a huge negative argument gives pi; computing it as the
    // arctangent of 1/x would give about 0.
    EXPECT_EQ(call("ACOT", {n_powers(-1e300)}).as_number(), 3.141592653589793);
}

}  // namespace
}  // namespace kg::sheet
