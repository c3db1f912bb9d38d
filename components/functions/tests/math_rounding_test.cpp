/*
 * Checks rounding to digits and to multiples, remainders, and the counting functions built on
 * factorials and divisors. Rounding is expected to follow the decimal digits a user sees and not
 * the binary value behind them, up to the size where a double has no such noise left. Small cases
 * compare text through check; large numbers are compared as doubles, since 15 digits of text would
 * hide a changed last digit. The last test checks that arrays standing for more cells than they
 * store count like the same cells written out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg n_rounding(double x) { return typed(num(x)); }

// ROUND takes halves away from zero, ROUNDUP goes away from zero and ROUNDDOWN and TRUNC go toward
// it.
TEST(DecimalRounding, RoundsOnTheWrittenDigits) {
    // The sum 0.1 + 0.2 is stored slightly above 0.3, so ROUNDUP to one digit would give 0.4 if
    // the noise were not removed; in the same way TRUNC takes 2.9999999999999996 as 3. MROUND
    // needs number and multiple of the same sign, except that a multiple of 0 gives 0. EVEN and
    // ODD move away from zero, so -1 becomes -2 and 0 becomes 1 for ODD.
    check({
        {"ROUND", {n_rounding(2.675), n_rounding(2)}, "2.68", "the double lies below 2.675"},
        {"ROUND", {n_rounding(-2.5), n_rounding(0)}, "-3"},
        {"ROUND", {n_rounding(0.5), n_rounding(0)}, "1"},
        {"ROUND", {n_rounding(5), n_rounding(-1)}, "10"},
        {"ROUND", {n_rounding(1234.5678), n_rounding(-2)}, "1200"},
        {"ROUND", {n_rounding(1.5), n_rounding(1000)}, "1.5", "digits clamp to 400"},
        {"ROUND", {typed(txt("2.5")), n_rounding(0)}, "3", "text reads as a number"},
        {"ROUND", {typed(err(CellError::NA)), typed(err(CellError::Ref))}, "#N/A", "first error wins"},
        {"ROUNDUP", {n_rounding(3.2), n_rounding(0)}, "4"},
        {"ROUNDUP", {n_rounding(-3.2), n_rounding(0)}, "-4"},
        {"ROUNDUP", {n_rounding(1e20), n_rounding(2)}, "1E+20", "place beyond the precision"},
        {"ROUNDUP", {n_rounding(0.1 + 0.2), n_rounding(1)}, "0.3", "binary noise is removed first"},
        {"ROUNDDOWN", {n_rounding(-3.7), n_rounding(0)}, "-3"},
        {"ROUNDDOWN", {n_rounding(1234.5678), n_rounding(-2)}, "1200"},
        {"ROUNDDOWN", {n_rounding(1.5), n_rounding(-400)}, "0", "not 0 x infinity"},
        {"ROUNDUP", {n_rounding(1.5), n_rounding(-400)}, "#NUM!", "beyond the largest number"},
        // The place lies beyond the largest double's precision, so the number
        // is kept; it is a whole even number, so EVEN keeps it too.
        {"ROUNDDOWN", {n_rounding(-1.7976931348623157e308), n_rounding(-1)}, "-1.79769313486232E+308"},
        {"ROUNDUP", {n_rounding(1.7976931348623157e308), n_rounding(1)}, "1.79769313486232E+308"},
        {"TRUNC", {n_rounding(-1.7976931348623157e308), n_rounding(1)}, "-1.79769313486232E+308"},
        {"EVEN", {n_rounding(-1.7976931348623157e308)}, "-1.79769313486232E+308"},
        {"TRUNC", {n_rounding(8.9)}, "8"},
        {"TRUNC", {n_rounding(2.9999999999999996)}, "3"},
        {"MROUND", {n_rounding(10), n_rounding(3)}, "9"},
        {"MROUND", {n_rounding(-10), n_rounding(-3)}, "-9"},
        {"MROUND", {n_rounding(5), n_rounding(-2)}, "#NUM!"},
        {"MROUND", {n_rounding(7), n_rounding(0)}, "0"},
        {"INT", {n_rounding(-2.5)}, "-3"},
        {"EVEN", {n_rounding(1.5)}, "2"},
        {"EVEN", {n_rounding(-1)}, "-2"},
        {"EVEN", {n_rounding(0)}, "0"},
        {"ODD", {n_rounding(0)}, "1"},
        {"ODD", {n_rounding(-2)}, "-3"},
    });
}

// For negative numbers the forms differ. CEILING(-2.5, 2) goes up to -2, and FLOOR with both
// arguments negative goes toward zero, also to -2. The MATH forms go up or down by default, and a
// nonzero third argument turns them around for negatives: -4 for the ceiling, -2 for the floor.
// FLOOR.PRECISE and ISO.CEILING disregard the sign of the significance.
TEST(MultipleRounding, FollowsEachFormsDirection) {
    check({
        {"CEILING", {n_rounding(2.5), n_rounding(1)}, "3"},
        {"CEILING", {n_rounding(-2.5), n_rounding(2)}, "-2"},
        {"CEILING", {n_rounding(2.5), n_rounding(-2)}, "#NUM!"},
        {"CEILING", {n_rounding(5), n_rounding(0)}, "0"},
        {"FLOOR", {n_rounding(2.5), n_rounding(0)}, "#DIV/0!"},
        {"FLOOR", {n_rounding(0), n_rounding(0)}, "0"},
        {"FLOOR", {n_rounding(-2.5), n_rounding(-2)}, "-2"},
        {"CEILING.MATH", {n_rounding(-2.5)}, "-2"},
        {"CEILING.MATH", {n_rounding(-2.5), n_rounding(2), n_rounding(1)}, "-4"},
        {"FLOOR.MATH", {n_rounding(-2.5)}, "-3"},
        {"FLOOR.MATH", {n_rounding(-2.5), n_rounding(2), n_rounding(1)}, "-2"},
        {"FLOOR.PRECISE", {n_rounding(-3.2), n_rounding(-1)}, "-4"},
        {"ISO.CEILING", {n_rounding(4.3), n_rounding(-2)}, "6"},
        {"CEILING.MATH", {n_rounding(7), ref(empty())}, "0", "a referenced empty significance is 0"},
        {"CEILING.MATH", {n_rounding(7.2), omitted()}, "8", "an omitted significance is 1"},
    });
}

// From 1E+15 on a number has no digits below its fifteenth to clean of
// noise: the rounding functions keep all of its digits (the values are
// LibreOffice Calc's for the same calls).
TEST(MultipleRounding, KeepsEveryDigitOfLargeNumbers) {
    // 2^53 has sixteen digits, so cleaning it to fifteen would give 9007199254740990. From here on
    // doubles are 2 apart, which is why the cases step by 2.
    const double two_53 = 9007199254740992.0;
    // The 1e15 rows work because doubles of that size still hold eighths exactly. The next odd
    // number after 2^53 + 2 is 2^53 + 3, which no double can hold; it rounds to 2^53 + 4, the
    // value expected from ODD.
    const struct {
        const char* function;
        std::vector<double> args;
        double want;
    } cases[] = {
        {"CEILING", {two_53, 0.5}, two_53},
        {"FLOOR", {two_53, 0.5}, two_53},
        {"CEILING", {1e15 + 0.25, 0.5}, 1e15 + 0.5},
        {"FLOOR", {1e15 + 0.25, 0.5}, 1e15},
        {"CEILING.MATH", {two_53, 0.5}, two_53},
        {"FLOOR.PRECISE", {two_53 + 2, 1}, two_53 + 2},
        {"MROUND", {two_53, 0.5}, two_53},
        {"ROUNDUP", {two_53, 0}, two_53},
        {"ROUNDDOWN", {two_53 + 2, 0}, two_53 + 2},
        {"EVEN", {two_53 + 2}, two_53 + 2},
        {"ODD", {two_53 + 2}, two_53 + 4},
    };
    for (const auto& c : cases) {
        std::vector<EvalArg> args;
        for (double x : c.args) args.push_back(n_rounding(x));
        const Value got = call(c.function, args);
        // An error result has no number to read, so the test stops here and prints what came back.
        ASSERT_TRUE(got.is_number()) << c.function << ": " << show(got);
        EXPECT_EQ(got.as_number(), c.want) << c.function << "(" << c.args[0] << ")";
    }
}

// MOD is n - d x floor(n / d): for 3 and -2 that is 3 - (-2 x -2) = -1. QUOTIENT truncates
// instead, so -10 / 3 gives -3 and not -4.
TEST(IntegerParts, RemaindersTakeTheDivisorsSign) {
    check({
        {"MOD", {n_rounding(3), n_rounding(-2)}, "-1"},
        {"MOD", {n_rounding(-3), n_rounding(2)}, "1"},
        {"MOD", {n_rounding(5), n_rounding(0)}, "#DIV/0!"},
        {"MOD", {n_rounding(5.3), n_rounding(1)}, "0.3"},
        {"QUOTIENT", {n_rounding(-10), n_rounding(3)}, "-3"},
        {"QUOTIENT", {n_rounding(1), n_rounding(0)}, "#DIV/0!"},
        {"ABS", {n_rounding(-4)}, "4"},
        {"SIGN", {n_rounding(-0.5)}, "-1"},
        {"SIGN", {n_rounding(0)}, "0"},
    });
}

TEST(Counting, FactorialsCombinationsAndDivisors) {
    // Texts in a referenced range are skipped, which leaves GCD and LCM with no numbers: they then
    // give 0 and 1.
    const Value texts = column({txt("a"), txt("b")});
    // Arguments are truncated first, so FACT(3.9) is 3! and GCD sees 12.9 as 12. 170! is the last
    // factorial a double can hold. COMBINA(4, 3) is COMBIN(6, 3) = 20, and MULTINOMIAL(2, 3, 4) is
    // 9! / (2! 3! 4!) = 1260. The last LCM would be 2 x (2^53 - 1), past the range where every
    // whole number is exact, so it is #NUM!.
    check({
        {"FACT", {n_rounding(3.9)}, "6"},
        {"FACT", {n_rounding(170)}, "7.25741561530799E+306"},
        {"FACT", {n_rounding(171)}, "#NUM!"},
        {"FACTDOUBLE", {n_rounding(7)}, "105"},
        {"FACTDOUBLE", {n_rounding(-1)}, "1"},
        {"FACTDOUBLE", {n_rounding(-2)}, "#NUM!"},
        {"COMBIN", {n_rounding(10), n_rounding(3)}, "120"},
        {"COMBIN", {n_rounding(5), n_rounding(6)}, "#NUM!"},
        {"COMBIN", {n_rounding(1030), n_rounding(515)}, "#NUM!", "overflow"},
        {"COMBINA", {n_rounding(4), n_rounding(3)}, "20"},
        {"COMBINA", {n_rounding(0), n_rounding(0)}, "1"},
        {"COMBINA", {n_rounding(0), n_rounding(2)}, "#NUM!"},
        {"PERMUT", {n_rounding(5), n_rounding(0)}, "1"},
        {"PERMUT", {n_rounding(3), n_rounding(5)}, "#NUM!"},
        {"PERMUT", {n_rounding(10), n_rounding(3)}, "720"},
        {"PERMUTATIONA", {n_rounding(0), n_rounding(0)}, "1"},
        {"PERMUTATIONA", {n_rounding(3), n_rounding(2)}, "9"},
        {"MULTINOMIAL", {n_rounding(2), n_rounding(3), n_rounding(4)}, "1260"},
        {"MULTINOMIAL", {n_rounding(-1), n_rounding(2)}, "#NUM!"},
        {"GCD", {n_rounding(12.9), n_rounding(18)}, "6"},
        {"GCD", {n_rounding(-4), n_rounding(6)}, "#NUM!"},
        {"GCD", {ref(texts)}, "0"},
        {"LCM", {n_rounding(4), n_rounding(0), n_rounding(6)}, "0"},
        {"LCM", {n_rounding(4), n_rounding(6)}, "12"},
        {"LCM", {ref(texts)}, "1"},
        {"LCM", {n_rounding(9007199254740991), n_rounding(2)}, "#NUM!"},
    });
}

// GCD, LCM and MULTINOMIAL over an array that stands for more cells than it
// holds give what they give over the cells written out.
TEST(Counting, CellsPastACutBlockCountAsWrittenOut) {
    // The repeated value varies in what it does to the result: 0 and 1 are special to GCD and LCM,
    // -1 and #N/A must surface as errors, and 300 ones push MULTINOMIAL past the largest
    // factorial.
    const Value arrays[] = {
        tail_column({num(6), num(9)}, 6, num(0)),   tail_column({num(6), num(9)}, 5, num(4)),
        tail_column({num(2), num(1)}, 5, num(1)),   tail_column({num(3)}, 4, num(-1)),
        tail_column({num(2)}, 4, err(CellError::NA)), tail_column({num(4)}, 300, num(1)),
    };
    // Results are compared as shown text, so errors are matched as well as numbers.
    for (const Value& a : arrays)
        for (const char* f : {"GCD", "LCM", "MULTINOMIAL"})
            EXPECT_EQ(show(call(f, {typed(a)})), show(call(f, {typed(written_out(a))}))) << f << show(written_out(a));
    // Repeating 12 changes neither GCD(6, 9, 12) = 3 nor LCM = 36, but the sum in MULTINOMIAL
    // grows with every cell and overflows. Repeated zeros add nothing to it, so 1 and 2 still give
    // 3! / (1! 2!) = 3.
    const Value million = tail_column({num(6), num(9)}, 1'048'576, num(12));
    check({
        {"GCD", {typed(million)}, "3"},
        {"LCM", {typed(million)}, "36"},
        {"MULTINOMIAL", {typed(million)}, "#NUM!"},
        {"MULTINOMIAL", {typed(tail_column({num(1), num(2)}, 1'048'576, num(0)))}, "3"},
    });
}

}  // namespace
}  // namespace kg::sheet
