// The decimal arithmetic under every shown number: 15 significant digits,
// digit-wise rounding half up, and the General form within a width.
#include <string>

#include <gtest/gtest.h>

#include "numfmt/decimal_text.h"

namespace cellforge::numfmt_detail {
namespace {

std::string digits_of(double x) {
    const SignificantDigits d = significant(x);
    return std::string(d.digits.begin(), d.digits.end()) + "e" + std::to_string(d.exponent);
}

TEST(RenderDecimal, SignificantDigits) {
    EXPECT_EQ(digits_of(123.45), "123450000000000e2");
    EXPECT_EQ(digits_of(0.00123), "123000000000000e-3");
    EXPECT_EQ(digits_of(0.1 + 0.2), "300000000000000e-1");
    EXPECT_EQ(digits_of(9.9999999999999995), "100000000000000e1");  // carry out of the first digit
    EXPECT_EQ(digits_of(1234567890123455), "123456789012345e15");  // exact tie: unrounded
    EXPECT_EQ(digits_of(1.005), "100500000000000e0");
    EXPECT_EQ(digits_of(0), "000000000000000e0");
    EXPECT_EQ(digits_of(-1), "000000000000000e0");
}

TEST(RenderDecimal, RoundToDecimalDigits) {
    struct Case { double x; int n; const char* integer; const char* fraction; } cases[] = {
        {1.005, 2, "1", "01"}, {2.675, 2, "2", "68"}, {0.004, 2, "", "00"}, {0.5, 0, "1", ""},
        {999.96, 1, "1000", "0"}, {0, 3, "", "000"}, {0.6, 0, "1", ""}, {0.4, 0, "", ""},
        {0.05, 1, "", "1"}, {1e20, 0, "100000000000000000000", ""},
    };
    for (const auto& c : cases) {
        const DigitTexts t = round_fixed(c.x, c.n);
        EXPECT_EQ(t.integer, c.integer) << c.x;
        EXPECT_EQ(t.fraction, c.fraction) << c.x;
    }
    EXPECT_EQ(round_fixed(1.5, 500).fraction, "5" + std::string(499, '0'));
}

TEST(RenderDecimal, GeneralText) {
    struct Case { double x; int width; const char* text; } cases[] = {
        {0, 11, "0"},
        {1e15, 11, "1E+15"},
        {0.1 + 0.2, 11, "0.3"},
        {1234567.123, 11, "1234567.123"},
        {-1234567.123, 11, "-1234567.12"},
        {123456789.123, 11, "123456789.1"},
        {12345678901, 11, "12345678901"},
        {123456789012, 11, "1.23457E+11"},
        {-123456789012, 11, "-1.2346E+11"},
        {0.0001, 11, "0.0001"},
        {0.00001, 11, "1E-05"},
        {0.0001234, 11, "0.0001234"},
        {0.00001234, 11, "1.234E-05"},
        {1234567890123455, 11, "1.23457E+15"},
        {1e-100, 11, "1E-100"},
        {-0.5, 2, "-1"},
        {9.99999999999, 11, "10"},
        {2.0 / 3, 11, "0.666666667"},
    };
    for (const auto& c : cases) EXPECT_EQ(general_text(c.x, c.width), c.text) << c.x;
    EXPECT_FALSE(general_text(-0.5, 1));
    EXPECT_FALSE(general_text(0, 0));
    EXPECT_FALSE(general_text(std::numeric_limits<double>::quiet_NaN(), 11));
}

}  // namespace
}  // namespace cellforge::numfmt_detail
