// Safe double arithmetic: casts that cannot invoke undefined behaviour,
// NaN-skipping min/max and a total order for sorting doubles.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace kg {

// Converts a double to an integer type, truncating toward zero. NaN gives 0;
// values beyond the type's range (infinities included) give its min or max.
template <std::integral Int>
Int saturating_cast(double x) {
    if (std::isnan(x)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // max() of a 64-bit type is not representable: 2^63 is the first double
    // past it, so compare with >= against that power of two.
    constexpr double hi_excl =
        static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    if (x <= lo) return std::numeric_limits<Int>::min();
    if (x >= hi_excl) return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}

// Minimum and maximum that skip a NaN operand (NaN only if both are NaN).
inline double nan_min(double a, double b) { return std::fmin(a, b); }
inline double nan_max(double a, double b) { return std::fmax(a, b); }

// IEEE 754 totalOrder: -NaN < -inf < ... < -0 < +0 < ... < +inf < +NaN.
// A strict weak ordering for std::sort / std::stable_sort, unlike operator<.
bool total_order_less(double a, double b);

struct TotalOrderLess {
    bool operator()(double a, double b) const { return total_order_less(a, b); }
};

}  // namespace kg
