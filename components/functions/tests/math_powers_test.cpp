#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace cellforge {
namespace {

using namespace cellforge::testing;

EvalArg n(double x) { return typed(num(x)); }

TEST(PowersAndLogarithms, DomainsAndPoles) {
    check({
        {"POWER", {n(0), n(0)}, "#NUM!"},
        {"POWER", {n(0), n(-1)}, "#DIV/0!"},
        {"POWER", {n(0), n(2)}, "0"},
        {"POWER", {n(-8), n(1.0 / 3)}, "#NUM!"},
        {"POWER", {n(-2), n(3)}, "-8"},
        {"POWER", {n(10), n(400)}, "#NUM!"},
        {"SQRT", {n(-1)}, "#NUM!"},
        {"SQRTPI", {n(1)}, "1.77245385090552"},
        {"EXP", {n(710)}, "#NUM!"},
        {"LN", {n(0)}, "#NUM!"},
        {"LOG10", {n(1000)}, "3"},
        {"LOG", {n(8), n(2)}, "3"},
        {"LOG", {n(100)}, "2"},
        {"LOG", {n(5), n(1)}, "#DIV/0!"},
        {"LOG", {n(0), n(10)}, "#NUM!"},
        {"LOG", {n(10), n(-2)}, "#NUM!"},
        {"PI", {}, "3.14159265358979"},
    });
    // Exact values, not only their 15-digit text.
    EXPECT_EQ(call("LOG", {n(8), n(2)}).as_number(), 3.0);
    EXPECT_EQ(call("PI", {}).as_number(), 3.141592653589793);
}

TEST(SeriesSum, AddsPowerTermsInOrder) {
    check({
        {"SERIESSUM", {n(2), n(1), n(2), typed(row({num(1), num(2), num(3)}))}, "114"},
        {"SERIESSUM", {n(0), n(0), n(1), typed(row({num(1), num(2)}))}, "#NUM!"},
        {"SERIESSUM", {n(0), n(1), n(1), typed(row({num(1), num(2)}))}, "0"},
        {"SERIESSUM", {n(0), n(-1), n(1), typed(row({num(1)}))}, "#DIV/0!"},
        {"SERIESSUM", {n(1), n(1), n(1), typed(row({num(1), txt("2")}))}, "#VALUE!"},
        {"SERIESSUM", {n(1), n(1), n(1), typed(row({num(1), err(CellError::NA)}))}, "#N/A"},
    });
    // x, n and m lift; the coefficients stay whole.
    EXPECT_EQ(show(call("SERIESSUM", {typed(row({num(1), num(2)})), n(1), n(1), typed(row({num(1), num(1)}))})), "{2,6}");
}

TEST(Trigonometry, LimitsPolesAndInverses) {
    check({
        {"SIN", {n(134217728)}, "#NUM!"},
        {"COS", {n(-134217728)}, "#NUM!"},
        {"COT", {n(0)}, "#DIV/0!"},
        {"CSC", {n(0)}, "#DIV/0!"},
        {"SEC", {n(0)}, "1"},
        {"ASIN", {n(1.0000001)}, "#NUM!"},
        {"ACOS", {n(-1)}, "3.14159265358979"},
        {"ACOSH", {n(0.5)}, "#NUM!"},
        {"ATANH", {n(1)}, "#NUM!"},
        {"ATANH", {n(0.5)}, "0.549306144334055"},
        {"ACOTH", {n(1)}, "#NUM!"},
        {"ACOTH", {n(-2)}, "-0.549306144334055"},
        {"ATAN2", {n(0), n(0)}, "#DIV/0!"},
        {"ATAN2", {n(-1), n(0)}, "3.14159265358979"},
        {"ATAN2", {n(1), n(1)}, "0.785398163397448"},
        {"SINH", {n(1000)}, "#NUM!"},
        {"COTH", {n(0)}, "#DIV/0!"},
        {"CSCH", {n(134217728)}, "#NUM!"},
        {"SECH", {n(0)}, "1"},
        {"ACOT", {n(0)}, "1.5707963267949"},
        {"DEGREES", {typed(num(3.141592653589793))}, "180"},
    });
    EXPECT_TRUE(call("SIN", {n(134217727)}).is_number());
    EXPECT_EQ(call("RADIANS", {n(180)}).as_number(), 3.141592653589793);
    EXPECT_EQ(call("ACOT", {n(-1e300)}).as_number(), 3.141592653589793);
}

}  // namespace
}  // namespace cellforge
