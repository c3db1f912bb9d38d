// Engineering functions: optional arguments, the asymptotic branches of the
// Bessel functions and lifting.
#include <gtest/gtest.h>

#include <cmath>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Omitted places means as many digits as needed, while an empty cell is the number 0, too few for
// the three digits of 101, hence #NUM!. An empty source also reads as 0.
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

// With two limits the result is erf(upper) - erf(lower), so an upper limit of 0 gives 0 - erf(1),
// the negative of the one-argument result.
TEST(ErrorFunctions, OptionalUpperLimit) {
    check({
        {"ERF", {typed(num(1)), omitted()}, "0.842700792949715"},
        {"ERF", {typed(num(1)), ref(empty())}, "-0.842700792949715", "a referenced empty upper limit is 0"},
        {"DELTA", {typed(num(0)), ref(empty())}, "1"},
    });
}

// A whole column's numbers past its block fold as the cells they are: a sum
// counts them, a product takes their power.
TEST(ComplexNumbers, CellsPastACutBlockFoldAsWrittenOut) {
    // The fills cover an imaginary unit, empty cells, a plain number, text that is no complex
    // number and a clash of i with j. In the first column five cells of i follow 1+i and 2, so the
    // sum is 3+6i.
    const Value columns[] = {
        tail_column({txt("1+i"), num(2)}, 7, txt("i")),
        tail_column({txt("3-2j")}, 6, empty()),
        tail_column({txt("2")}, 5, num(-1)),
        tail_column({txt("1+i")}, 4, txt("x")),
        tail_column({txt("1+i")}, 4, txt("1-j")),
    };
    // The same function over the cells written out is the oracle, so error results have to agree
    // as well as numbers.
    for (const Value& c : columns) {
        for (const char* f : {"IMSUM", "IMPRODUCT"})
            EXPECT_EQ(show(call(f, {ref(c)})), show(call(f, {ref(written_out(c))}))) << f << show(written_out(c));
    }
    // A million cells past the block: i to the power 1,048,575 is -i.
    EXPECT_EQ(show(call("IMPRODUCT", {ref(tail_column({txt("i")}, 1'048'576, txt("i")))})), "\"1\"");
    // One i in the block and 1,048,575 ones after it. Whole numbers of this size are exact in a
    // double, so the sum has no rounding to allow for.
    EXPECT_EQ(show(call("IMSUM", {ref(tail_column({txt("i")}, 1'048'576, txt("1")))})), "\"1048575+i\"");
}

// The root of -4 goes through an angle: the cosine of the rounded pi/2 is about 6E-17, and twice
// that stays as the real part. Powers by multiplication are exact here: (2+3i) squared is -5+12i,
// times 2+3i is -46+9i. In 2e-5-3i the first minus belongs to the exponent and the second starts
// the imaginary part.
TEST(ComplexNumbers, TextFormAndFolds) {
    check({
        {"IMSQRT", {typed(num(-4))}, "\"1.22464679914735E-16+2i\"", "tiny parts are not snapped"},
        {"IMPOWER", {typed(txt("2i")), typed(num(2))}, "\"-4\"", "repeated multiplication"},
        {"IMPOWER", {typed(txt("2+3i")), typed(num(3))}, "\"-46+9i\""},
        {"COMPLEX", {typed(num(3)), typed(num(-1))}, "\"3-i\""},
        {"COMPLEX", {typed(num(0)), typed(num(1)), omitted()}, "\"i\""},
        {"COMPLEX", {typed(num(3)), typed(num(4)), ref(empty())}, "\"3+4i\"", "an empty suffix text is i"},
        {"IMCONJUGATE", {typed(txt("3+4j"))}, "\"3-4j\""},
        {"IMSUM", {typed(txt("3+4i")), typed(num(5))}, "\"8+4i\""},
        {"IMSUM", {ref(column({empty(), empty()}))}, "\"0\"", "empty cells of a range are skipped"},
        {"IMPRODUCT", {ref(column({empty()}))}, "\"1\""},
        {"IMSUM", {typed(txt("1+j")), ref(column({txt("2i")}))}, "#VALUE!", "units mixed across arguments"},
        {"IMSUM", {typed(txt("1+j")), ref(column({num(2), err(CellError::Ref)}))}, "#REF!"},
        {"IMREAL", {typed(txt("1e5+2i"))}, "100000"},
        {"IMREAL", {typed(txt("2e-5-3i"))}, "0.00002"},
        {"IMREAL", {typed(txt("3+"))}, "#NUM!", "a trailing sign"},
        {"IMREAL", {typed(txt(".5+i"))}, "0.5"},
        {"IMREAL", {typed(txt("1..5"))}, "#NUM!"},
        {"IMABS", {typed(row({txt("3+4i"), txt("5+12i")}))}, "{5,13}", "scalar parameters lift"},
    });
}

// A prefix is raised to the unit's power, so dm3 scales by 0.1 cubed, but kibyte stays 1024
// against 1000 for kbyte. A cubic light-year is near 8.5e47 cubic metres, which takes 1e300 past
// the largest double.
TEST(UnitConversion, PrefixesPowersAndTemperatures) {
    check({
        {"CONVERT", {typed(num(1)), typed(txt("dm3")), typed(txt("l"))}, "1", "shown to 15 digits"},
        {"CONVERT", {typed(num(1)), typed(txt("C")), typed(txt("C"))}, "1"},
        {"CONVERT", {typed(num(1)), typed(txt("mK")), typed(txt("K"))}, "0.001"},
        {"CONVERT", {typed(num(1)), typed(txt("kibyte")), typed(txt("kbyte"))}, "1.024", "binary factor not powered"},
        {"CONVERT", {typed(row({num(1), num(2)})), typed(txt("m")), typed(txt("cm"))}, "{100,200}"},
        {"CONVERT", {typed(num(1)), typed(err(CellError::Ref)), typed(txt("m"))}, "#REF!"},
        {"CONVERT", {typed(num(1e300)), typed(txt("ly3")), typed(txt("m3"))}, "#NUM!", "overflow"},
    });
    // Compares the double itself, since the text with 15 digits hides a difference in the last
    // bit. The exact value depends on how the factors are multiplied, so reordering that
    // arithmetic can change it.
    const Value litre = call("CONVERT", {typed(num(1)), typed(txt("dm3")), typed(txt("l"))});
    ASSERT_TRUE(litre.is_number());
    EXPECT_EQ(litre.as_number(), 1.0000000000000002);  // 0.1 cubed is 0.0010000000000000002
}

TEST(BesselFunctions, LargeArgumentsAndOrders) {
    // Beyond 4,000,000 integration points J takes Hankel's expansion; odd
    // orders change sign with x.
    const Value j0 = call("BESSELJ", {typed(num(3e6)), typed(num(0))});
    const Value j1 = call("BESSELJ", {typed(num(3e6)), typed(num(1))});
    const Value j1_negative = call("BESSELJ", {typed(num(-3e6)), typed(num(1))});
    ASSERT_TRUE(j0.is_number() && j1.is_number() && j1_negative.is_number());
    // For large x the function swings within sqrt(2 / (pi * x)), about 4.6e-4 here. The factor
    // 1.0001 leaves room for the smaller terms of the expansion.
    EXPECT_LT(std::fabs(j0.as_number()), std::sqrt(2 / (3e6 * 3.141592653589793)) * 1.0001);
    // Exact equality holds if the sign is applied to the result for |x| instead of being computed
    // anew.
    EXPECT_EQ(j1_negative.as_number(), -j1.as_number());
    check({
        {"BESSELI", {typed(num(1)), typed(num(100000))}, "0", "an underflow to 0 is returned"},
        {"BESSELK", {typed(num(0.1)), typed(num(1000))}, "#NUM!", "the recurrence overflows"},
        {"BESSELY", {typed(num(1e-300)), typed(num(50))}, "#NUM!"},
    });
}

}  // namespace
}  // namespace kg::sheet
