// Descriptive statistics: how each reader treats referenced and typed
// values, the edge cases of the list statistics, counting and FREQUENCY.
#include <gtest/gtest.h>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

const Value kMixed = column({num(1), txt("x"), boolean(true)});

TEST(DescriptiveStatistics, ReadersSkipOrCountTextAndTruthValues) {
    check({
        {"AVERAGE", {ref(kMixed)}, "1", "referenced text and truth values are skipped"},
        {"AVERAGE", {typed(num(1)), typed(txt("x"))}, "#VALUE!", "typed text that is no number"},
        {"AVERAGE", {typed(num(1)), typed(boolean(true))}, "1", "a typed truth value counts 1"},
        {"AVERAGEA", {ref(kMixed)}, "0.666666666666667", "(1 + 0 + 1)/3"},
        {"AVERAGEA", {ref(txt("x")), typed(num(3))}, "1.5", "a referenced text cell counts 0"},
        {"AVERAGE", {ref(column({num(1), err(CellError::Ref), err(CellError::NA)}))}, "#REF!", "first error wins"},
        {"AVERAGE", {ref(kMixed), typed(err(CellError::NA))}, "#N/A"},
        {"AVERAGE", {ref(column({txt("a")}))}, "#DIV/0!", "no numbers"},
        {"MAXA", {ref(column({num(-2), boolean(true)}))}, "1"},
        {"MINA", {ref(column({num(2), txt("a")}))}, "0"},
        {"STDEVA", {ref(column({num(1), empty(), num(3)}))}, "1.4142135623731", "empty cells are skipped"},
    });
}

TEST(DescriptiveStatistics, EmptyListsAndTooFewNumbers) {
    check({
        {"MIN", {}, "0", "MIN takes no arguments"},
        {"MAX", {ref(column({txt("a")}))}, "0"},
        {"STDEV.S", {typed(num(4))}, "#DIV/0!"},
        {"STDEV.P", {typed(num(4))}, "0"},
        {"VAR.P", {ref(column({txt("a")}))}, "#DIV/0!"},
        {"DEVSQ", {ref(column({txt("a")}))}, "#NUM!"},
        {"AVEDEV", {ref(column({empty()}))}, "#NUM!"},
        {"HARMEAN", {typed(num(2)), typed(num(-1))}, "#NUM!"},
        {"SKEW", {typed(num(1)), typed(num(1)), typed(num(1))}, "#DIV/0!", "no spread"},
        {"KURT", {typed(num(1)), typed(num(2)), typed(num(3))}, "#DIV/0!", "three numbers"},
        {"MEDIAN", {ref(column({txt("a")}))}, "#NUM!"},
    });
    EXPECT_EQ(find_function_descriptor("MIN")->min_args, 0u);
    EXPECT_EQ(find_function_descriptor("MAX")->min_args, 1u);
}

TEST(DescriptiveStatistics, ModesReadStrictly) {
    check({
        {"MODE", {typed(row({num(1), num(2), num(2), num(3), num(3)}))}, "2", "first of the most frequent"},
        {"MODE.MULT", {typed(row({num(1), num(2), num(2), num(3), num(3)}))}, "{2;3}"},
        {"MODE.SNGL", {typed(num(1)), omitted()}, "#VALUE!", "an empty argument"},
        {"MODE.SNGL", {ref(empty()), typed(num(1))}, "#VALUE!", "a referenced empty cell"},
        {"MODE.SNGL", {typed(txt("2")), typed(num(2)), typed(num(2))}, "2", "scalar text is skipped"},
        {"MODE.SNGL", {ref(column({num(4), empty(), num(4)}))}, "4", "empty elements inside a range are skipped"},
        {"MODE.SNGL", {typed(num(1)), typed(num(2))}, "#N/A"},
    });
}

TEST(DescriptiveStatistics, KthValuesPercentilesAndRanks) {
    const Value four = row({num(1), num(2), num(3), num(4)});
    const Value ties = row({num(1), num(2), num(2), num(3)});
    check({
        {"LARGE", {typed(row({num(3), num(1), num(2)})), typed(num(1.2))}, "2", "k rounds up"},
        {"SMALL", {typed(four), typed(num(5))}, "#NUM!"},
        {"LARGE", {typed(four), typed(row({num(1), num(2)}))}, "{4,3}", "k is a scalar parameter"},
        {"QUARTILE.INC", {typed(four), typed(num(4.9))}, "4", "quart is truncated"},
        {"QUARTILE.EXC", {typed(four), typed(num(0))}, "#NUM!"},
        {"PERCENTILE.INC", {typed(four), typed(num(-0.1))}, "#NUM!"},
        {"PERCENTILE.INC", {typed(row({txt("a")})), typed(num(0.5))}, "#NUM!", "no numbers"},
        {"RANK.EQ", {typed(num(2)), typed(ties)}, "2"},
        {"RANK.AVG", {typed(num(2)), typed(ties), typed(num(1))}, "2.5"},
        {"RANK.EQ", {typed(num(3)), typed(ties), typed(num(0.5))}, "4", "any order but 0 is ascending"},
        {"RANK.EQ", {typed(num(1)), typed(row({txt("a")}))}, "#N/A", "an empty ref"},
        {"PERCENTRANK.INC", {typed(four), typed(num(2.5))}, "0.5"},
        {"PERCENTRANK.INC", {typed(row({num(1), num(2), num(3), num(4)})), typed(num(3)), typed(num(1))}, "0.6",
         "0.666... is cut, not rounded"},
        {"PERCENTRANK.INC", {typed(four), typed(num(2)), typed(num(0.9))}, "#NUM!", "significance below 1"},
        {"PERCENTRANK.INC", {typed(row({num(5)})), typed(num(5))}, "1", "one element"},
        {"PERCENTRANK.EXC", {typed(four), typed(num(1))}, "0.2"},
        {"TRIMMEAN", {typed(four), typed(num(1))}, "#NUM!"},
        {"TRIMMEAN", {typed(row({num(1), num(2), num(3), num(4), num(5), num(6), num(7), num(8), num(9), num(100)})),
                      typed(num(0.25))},
         "5.5", "one value dropped at each end"},
    });
}

TEST(DescriptiveStatistics, CountsNeverPropagateErrors) {
    check({
        {"COUNT", {typed(num(1)), typed(txt("2")), typed(txt("x")), typed(boolean(true))}, "3"},
        {"COUNT", {ref(column({num(1), txt("2"), boolean(true), err(CellError::NA)}))}, "1"},
        {"COUNT", {ref(boolean(true)), typed(err(CellError::Div0))}, "0"},
        {"COUNTA", {typed(num(1)), omitted()}, "2", "an omitted argument counts"},
        {"COUNTA", {ref(empty()), ref(column({err(CellError::NA), txt(""), empty()}))}, "2"},
        {"COUNTBLANK", {ref(column({empty(), txt(""), num(0), err(CellError::NA)}))}, "2"},
    });
}

TEST(DescriptiveStatistics, FrequencyCountsInBinArgumentOrder) {
    const Value data = row({num(1), num(2), num(3), num(4), num(5)});
    check({
        {"FREQUENCY", {typed(data), typed(row({num(3), num(1)}))}, "{2;1;2}"},
        {"FREQUENCY", {typed(data), typed(row({txt("a")}))}, "{5}", "no bins"},
        {"FREQUENCY", {typed(data), typed(row({num(2), num(2)}))}, "{2;0;3}", "equal bins keep their order"},
        {"FREQUENCY", {typed(row({err(CellError::Ref)})), typed(num(1))}, "#REF!"},
    });
}

TEST(DescriptiveStatistics, StandardizeLiftsOverArrays) {
    check({
        {"STANDARDIZE", {typed(row({num(1), num(3)})), typed(num(2)), typed(num(0.5))}, "{-2,2}"},
        {"STANDARDIZE", {typed(num(1)), typed(num(2)), typed(num(-1))}, "#NUM!"},
    });
}

}  // namespace
}  // namespace kg::sheet
