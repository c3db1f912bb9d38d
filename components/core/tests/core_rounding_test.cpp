#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/core/rounding.h"

namespace kg::sheet {
namespace {

TEST(RoundDecimal, RoundsTheShortestDecimalFormHalfAwayFromZero) {
    struct Case {
        double x;
        int digits;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},   {5.55, 1, 5.6},      {-1.5, 0, -2},     {0.5, 0, 1},
        {0.4, 0, 0},        {999.5, 0, 1000},    {1234, -2, 1200},  {1.005, 2, 1.01},
        {-2.675, 2, -2.68}, {0.0049, 2, 0},      {0.005, 2, 0.01},  {1234, -5, 0},
        {1.5, 400, 1.5},    {1.25, 1000, 1.25},  {5e-324, 2, 0},    {9.995, 2, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(round_decimal(c.x, c.digits), c.expected) << c.x << " to " << c.digits;
}

TEST(RoundDecimal, ReturnsZeroNaNAndInfinitiesUnchanged) {
    EXPECT_TRUE(std::signbit(round_decimal(-0.0, 2)));
    EXPECT_TRUE(std::isnan(round_decimal(std::nan(""), 2)));
    EXPECT_EQ(round_decimal(INFINITY, 2), INFINITY);
    // Rounded up past the largest double (2E+308): an infinity, not 0.
    EXPECT_EQ(round_decimal(1.7976931348623157e308, -308), INFINITY);
    EXPECT_EQ(round_decimal(-1.7976931348623157e308, -308), -INFINITY);
}

TEST(RoundSignificant, RemovesBinaryNoise) {
    EXPECT_EQ(round_significant(0.1 + 0.2, 15), 0.3);
    EXPECT_EQ(round_significant(123456, 2), 120000);
    EXPECT_EQ(round_significant(0.0, 15), 0.0);
    EXPECT_TRUE(std::isnan(round_significant(std::nan(""), 15)));
    EXPECT_EQ(round_significant(-INFINITY, 15), -INFINITY);
    EXPECT_EQ(round_significant(2.5, 0), 2.0);  // one digit kept, ties to even on the exact value
    // Whole numbers: unchanged up to 15 digits, rounded from the 16th.
    EXPECT_EQ(round_significant(999999999999999.0, 15), 999999999999999.0);
    EXPECT_EQ(round_significant(-123456789012345.0, 15), -123456789012345.0);
    EXPECT_EQ(round_significant(1234567890123456.0, 15), 1234567890123460.0);
    EXPECT_EQ(round_significant(-9999999999999999.0, 15), -1e16);
    EXPECT_EQ(round_significant(123456789.0, 4), 123500000.0);
    // Rounded past the largest double: an infinity, as reading the digits
    // back gives (not 0).
    EXPECT_EQ(round_significant(-1.7976931348623157e308, 15), -INFINITY);
    EXPECT_EQ(round_significant(1.7976931348623157e308, 15), INFINITY);
    EXPECT_EQ(round_significant(1e308, 15), 1e308);
}

}  // namespace
}  // namespace kg::sheet
