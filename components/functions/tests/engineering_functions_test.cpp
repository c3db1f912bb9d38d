// Engineering functions: optional arguments, the asymptotic branches of the
// Bessel functions and lifting.
#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace cellforge {
namespace {

using namespace cellforge::testing;

TEST(RadixConversions, PlacesAndEmptySources) {
    check({
        {"DEC2BIN", {typed(num(5)), omitted()}, "\"101\"", "omitted places"},
        {"DEC2BIN", {typed(num(5)), ref(empty())}, "#NUM!", "a referenced empty cell is 0 places"},
        {"DEC2BIN", {typed(num(5)), typed(txt("x"))}, "#VALUE!"},
        {"DEC2BIN", {typed(err(CellError::NA)), typed(txt("x"))}, "#N/A", "the first argument's error wins"},
        {"BIN2DEC", {ref(empty())}, "0"},
        {"HEX2DEC", {typed(row({txt("ff"), txt("10")}))}, "{255,16}"},
    });
}

TEST(ErrorFunctions, OptionalUpperLimit) {
    check({
        {"ERF", {typed(num(1)), omitted()}, "0.842700792949715"},
        {"ERF", {typed(num(1)), ref(empty())}, "-0.842700792949715", "a referenced empty upper limit is 0"},
        {"DELTA", {typed(num(0)), ref(empty())}, "1"},
    });
}

TEST(BesselFunctions, LargeArgumentsAndOrders) {
    // Beyond 4,000,000 integration points J takes Hankel's expansion; odd
    // orders change sign with x.
    const Value j0 = call("BESSELJ", {typed(num(3e6)), typed(num(0))});
    const Value j1 = call("BESSELJ", {typed(num(3e6)), typed(num(1))});
    const Value j1_negative = call("BESSELJ", {typed(num(-3e6)), typed(num(1))});
    ASSERT_TRUE(j0.is_number() && j1.is_number() && j1_negative.is_number());
    EXPECT_LT(std::fabs(j0.as_number()), std::sqrt(2 / (3e6 * 3.141592653589793)) * 1.0001);
    EXPECT_EQ(j1_negative.as_number(), -j1.as_number());
    check({
        {"BESSELI", {typed(num(1)), typed(num(100000))}, "0", "an underflow to 0 is returned"},
        {"BESSELK", {typed(num(0.1)), typed(num(1000))}, "#NUM!", "the recurrence overflows"},
        {"BESSELY", {typed(num(1e-300)), typed(num(50))}, "#NUM!"},
    });
}

}  // namespace
}  // namespace cellforge
