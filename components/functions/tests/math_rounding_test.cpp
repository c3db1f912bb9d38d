#include <gtest/gtest.h>

#include "test_support.h"

namespace cellforge {
namespace {

using namespace cellforge::testing;

EvalArg n(double x) { return typed(num(x)); }

TEST(DecimalRounding, RoundsOnTheWrittenDigits) {
    check({
        {"ROUND", {n(2.675), n(2)}, "2.68", "the double lies below 2.675"},
        {"ROUND", {n(-2.5), n(0)}, "-3"},
        {"ROUND", {n(0.5), n(0)}, "1"},
        {"ROUND", {n(5), n(-1)}, "10"},
        {"ROUND", {n(1234.5678), n(-2)}, "1200"},
        {"ROUND", {n(1.5), n(1000)}, "1.5", "digits clamp to 400"},
        {"ROUND", {typed(txt("2.5")), n(0)}, "3", "text reads as a number"},
        {"ROUND", {typed(err(CellError::NA)), typed(err(CellError::Ref))}, "#N/A", "first error wins"},
        {"ROUNDUP", {n(3.2), n(0)}, "4"},
        {"ROUNDUP", {n(-3.2), n(0)}, "-4"},
        {"ROUNDUP", {n(1e20), n(2)}, "1E+20", "place beyond the precision"},
        {"ROUNDUP", {n(0.1 + 0.2), n(1)}, "0.3", "binary noise is removed first"},
        {"ROUNDDOWN", {n(-3.7), n(0)}, "-3"},
        {"ROUNDDOWN", {n(1234.5678), n(-2)}, "1200"},
        {"ROUNDDOWN", {n(1.5), n(-400)}, "0", "not 0 x infinity"},
        {"ROUNDUP", {n(1.5), n(-400)}, "#NUM!", "beyond the largest number"},
        {"TRUNC", {n(8.9)}, "8"},
        {"TRUNC", {n(2.9999999999999996)}, "3"},
        {"MROUND", {n(10), n(3)}, "9"},
        {"MROUND", {n(-10), n(-3)}, "-9"},
        {"MROUND", {n(5), n(-2)}, "#NUM!"},
        {"MROUND", {n(7), n(0)}, "0"},
        {"INT", {n(-2.5)}, "-3"},
        {"EVEN", {n(1.5)}, "2"},
        {"EVEN", {n(-1)}, "-2"},
        {"EVEN", {n(0)}, "0"},
        {"ODD", {n(0)}, "1"},
        {"ODD", {n(-2)}, "-3"},
    });
}

TEST(MultipleRounding, FollowsEachFormsDirection) {
    check({
        {"CEILING", {n(2.5), n(1)}, "3"},
        {"CEILING", {n(-2.5), n(2)}, "-2"},
        {"CEILING", {n(2.5), n(-2)}, "#NUM!"},
        {"CEILING", {n(5), n(0)}, "0"},
        {"FLOOR", {n(2.5), n(0)}, "#DIV/0!"},
        {"FLOOR", {n(0), n(0)}, "0"},
        {"FLOOR", {n(-2.5), n(-2)}, "-2"},
        {"CEILING.MATH", {n(-2.5)}, "-2"},
        {"CEILING.MATH", {n(-2.5), n(2), n(1)}, "-4"},
        {"FLOOR.MATH", {n(-2.5)}, "-3"},
        {"FLOOR.MATH", {n(-2.5), n(2), n(1)}, "-2"},
        {"FLOOR.PRECISE", {n(-3.2), n(-1)}, "-4"},
        {"ISO.CEILING", {n(4.3), n(-2)}, "6"},
        {"CEILING.MATH", {n(7), ref(empty())}, "0", "a referenced empty significance is 0"},
        {"CEILING.MATH", {n(7.2), omitted()}, "8", "an omitted significance is 1"},
    });
}

TEST(IntegerParts, RemaindersTakeTheDivisorsSign) {
    check({
        {"MOD", {n(3), n(-2)}, "-1"},
        {"MOD", {n(-3), n(2)}, "1"},
        {"MOD", {n(5), n(0)}, "#DIV/0!"},
        {"MOD", {n(5.3), n(1)}, "0.3"},
        {"QUOTIENT", {n(-10), n(3)}, "-3"},
        {"QUOTIENT", {n(1), n(0)}, "#DIV/0!"},
        {"ABS", {n(-4)}, "4"},
        {"SIGN", {n(-0.5)}, "-1"},
        {"SIGN", {n(0)}, "0"},
    });
}

TEST(Counting, FactorialsCombinationsAndDivisors) {
    const Value texts = column({txt("a"), txt("b")});
    check({
        {"FACT", {n(3.9)}, "6"},
        {"FACT", {n(170)}, "7.25741561530799E+306"},
        {"FACT", {n(171)}, "#NUM!"},
        {"FACTDOUBLE", {n(7)}, "105"},
        {"FACTDOUBLE", {n(-1)}, "1"},
        {"FACTDOUBLE", {n(-2)}, "#NUM!"},
        {"COMBIN", {n(10), n(3)}, "120"},
        {"COMBIN", {n(5), n(6)}, "#NUM!"},
        {"COMBIN", {n(1030), n(515)}, "#NUM!", "overflow"},
        {"COMBINA", {n(4), n(3)}, "20"},
        {"COMBINA", {n(0), n(0)}, "1"},
        {"COMBINA", {n(0), n(2)}, "#NUM!"},
        {"PERMUT", {n(5), n(0)}, "1"},
        {"PERMUT", {n(3), n(5)}, "#NUM!"},
        {"PERMUT", {n(10), n(3)}, "720"},
        {"PERMUTATIONA", {n(0), n(0)}, "1"},
        {"PERMUTATIONA", {n(3), n(2)}, "9"},
        {"MULTINOMIAL", {n(2), n(3), n(4)}, "1260"},
        {"MULTINOMIAL", {n(-1), n(2)}, "#NUM!"},
        {"GCD", {n(12.9), n(18)}, "6"},
        {"GCD", {n(-4), n(6)}, "#NUM!"},
        {"GCD", {ref(texts)}, "0"},
        {"LCM", {n(4), n(0), n(6)}, "0"},
        {"LCM", {n(4), n(6)}, "12"},
        {"LCM", {ref(texts)}, "1"},
        {"LCM", {n(9007199254740991), n(2)}, "#NUM!"},
    });
}

}  // namespace
}  // namespace cellforge
