// Safe double arithmetic: casts that cannot invoke undefined behaviour,
// NaN-skipping min/max and a total order for sorting doubles; integer
// division rounded toward minus infinity.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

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

// a / b and a mod b rounded toward minus infinity (the remainder takes the
// divisor's sign), for any signed integer type, 128-bit ones included: the
// calendar's eras, weeks and months of a negative count. b must not be 0,
// nor -1 with a the type's minimum. Neither overflows otherwise.
template <typename Int>
constexpr Int floor_div(Int a, std::type_identity_t<Int> b) {
    const Int q = a / b;
    return (a % b != 0) && ((a < 0) != (b < 0)) ? q - 1 : q;
}
template <typename Int>
constexpr Int floor_mod(Int a, std::type_identity_t<Int> b) {
    const Int r = a % b;
    return r != 0 && ((r < 0) != (b < 0)) ? r + b : r;
}

}  // namespace kg
