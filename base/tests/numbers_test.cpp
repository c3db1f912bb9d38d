/*
 * Pins down doubles at the edges where plain C++ is undefined or has no order: casts to integers,
 * minimum and maximum with NaN, and sorting.
 */
#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace kg {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SaturatingCast, ClampsNaNAndOutOfRange) {
    EXPECT_EQ(saturating_cast<int>(std::nan("")), 0);
    EXPECT_EQ(saturating_cast<int>(kInf), std::numeric_limits<int>::max());
    EXPECT_EQ(saturating_cast<int>(-kInf), std::numeric_limits<int>::min());
    // 3e9 is above the int maximum of 2147483647, where a plain static_cast would be undefined
    // behaviour.
    EXPECT_EQ(saturating_cast<int>(3e9), std::numeric_limits<int>::max());
    // In range, the fraction is cut towards zero: -2.9 gives -2, not -3.
    EXPECT_EQ(saturating_cast<int>(-2.9), -2);
    EXPECT_EQ(saturating_cast<int64_t>(9.3e18), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(saturating_cast<int64_t>(-9.3e18), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(saturating_cast<uint32_t>(-5.0), 0u);
    EXPECT_EQ(saturating_cast<uint64_t>(1.9e19), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(saturating_cast<size_t>(12.7), 12u);
}

TEST(NanMinMax, SkipNaN) {
    const double nan = std::nan("");
    EXPECT_EQ(nan_min(nan, 2.0), 2.0);
    EXPECT_EQ(nan_max(1.0, nan), 1.0);
    EXPECT_TRUE(std::isnan(nan_min(nan, nan)));
    EXPECT_EQ(nan_min(-kInf, 0.0), -kInf);
}

TEST(TotalOrder, SortsEveryDoubleIncludingNaNAndSignedZero) {
    const double nan = std::nan("");
    std::vector<double> v = {3.0, nan, -0.0, kInf, 0.0, -kInf, -nan, -1.0};
    // Plain < is false for NaN on either side, which breaks the strict weak ordering
    // std::stable_sort requires; TotalOrderLess gives NaN a place at each end by its sign.
    std::stable_sort(v.begin(), v.end(), TotalOrderLess{});
    EXPECT_TRUE(std::isnan(v[0]) && std::signbit(v[0]));
    EXPECT_EQ(v[1], -kInf);
    EXPECT_EQ(v[2], -1.0);
    // -0.0 == 0.0 holds, so only the sign bit shows which zero came first.
    EXPECT_TRUE(v[3] == 0 && std::signbit(v[3]));
    EXPECT_TRUE(v[4] == 0 && !std::signbit(v[4]));
    EXPECT_EQ(v[5], 3.0);
    EXPECT_EQ(v[6], kInf);
    EXPECT_TRUE(std::isnan(v[7]) && !std::signbit(v[7]));
    EXPECT_FALSE(total_order_less(nan, nan));
}

}  // namespace
}  // namespace kg
