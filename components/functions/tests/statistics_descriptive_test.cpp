// Descriptive statistics: how each reader treats referenced and typed
// values, the edge cases of the list statistics, counting and FREQUENCY.
#include <gtest/gtest.h>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// One number, one text and one truth value. Passed by reference, the plain functions read just the
// 1, while the A variants read 1, 0 and 1.
const Value kMixed = column({num(1), txt("x"), boolean(true)});

TEST(DescriptiveStatistics, ReadersSkipOrCountTextAndTruthValues) {
    // The same value can count differently by how it arrives: ref marks it as coming from cells,
    // typed as written in the formula. Typed text that is no number is an error, but in a cell it
    // is skipped, or counts 0 for AVERAGEA and MINA. Empty cells are left out even by the A
    // variants, so STDEVA sees 1 and 3 and gives the root of 2.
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
    // What a list without numbers gives depends on the function: 0 for MIN and MAX, #DIV/0! for
    // VAR.P, and #NUM! for DEVSQ, AVEDEV and MEDIAN. With one number STDEV.S divides by n - 1 = 0
    // and fails, while STDEV.P divides by 1 and gives 0. KURT needs at least four numbers.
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
    // The two limits differ in the catalogue: MIN may be called with no arguments, as in the first
    // case above, but MAX needs one.
    EXPECT_EQ(find_function_descriptor("MIN")->min_args, 0u);
    EXPECT_EQ(find_function_descriptor("MAX")->min_args, 1u);
}

// Squared deviations past the largest double are an overflow, #NUM!, never
// a spread of 0 (the sum once became NaN and was taken for 0).
TEST(DescriptiveStatistics, SpreadsPastTheLargestDoubleAreNumErrors) {
    // The square of 1e308 is far beyond the largest double, about 1.8e308, though each value is
    // finite by itself.
    const Value wide = column({num(0.3), num(1), num(1e308)});
    std::vector<Case> cases;
    // The function name doubles as the case's note, so a failure tells which one it was.
    for (const char* name : {"STDEV", "STDEV.S", "STDEV.P", "VAR", "VAR.P", "DEVSQ", "STDEVA", "VARPA", "SKEW", "SKEW.P"})
        cases.push_back({name, {ref(wide)}, "#NUM!", name});
    cases.push_back({"KURT", {ref(column({num(1), num(2), num(3), num(-1e300)}))}, "#NUM!", "KURT"});
    cases.push_back({"STDEV", {typed(num(1)), typed(num(2)), typed(num(1e200))}, "#NUM!", "typed numbers"});
    // The squares are 1e300 each and their sum 2e300 still fits, so this case keeps the overflow
    // check from refusing results that can be represented.
    cases.push_back({"STDEV", {ref(column({num(1e150), num(-1e150)}))}, "1.41421356237309E+150", "large but no overflow"});
    check(cases);
}

TEST(DescriptiveStatistics, ModesReadStrictly) {
    // Both 2 and 3 occur twice; the single mode is the one met first, and MODE.MULT returns both
    // as a column. An empty value given as an argument of its own is an error, but an empty cell
    // within a range is skipped. The text "2" does not count, so the answer 2 comes from the two
    // typed numbers.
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
    // In descending order 2 follows the single 3 and ranks second. In ascending order the equal
    // values take places 2 and 3, so RANK.AVG gives 2.5.
    const Value ties = row({num(1), num(2), num(2), num(3)});
    // Fractions are handled by each function in its own way: LARGE raises k = 1.2 to 2, while
    // QUARTILE.INC cuts 4.9 to 4. In PERCENTRANK.INC the value 2.5 lies halfway between ranks 1/3
    // and 2/3, which gives 0.5; the EXC form divides by n + 1, so 1 has rank 1/5. TRIMMEAN takes
    // 0.25 of ten values, 2.5, down to the even number 2, drops 1 and 100, and averages 2 to 9 to
    // 5.5.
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
    // COUNT takes typed numeric text and a typed truth value, but from cells just real numbers.
    // COUNTA counts an error and an empty text, though not an empty cell. COUNTBLANK takes the
    // empty cell and the empty text, but not the 0.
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
    // Bins are filled by value but reported in the order given: for 3 and 1, bin 3 holds 2 and 3,
    // bin 1 holds 1, and the last entry counts 4 and 5 above both. With two equal bins the first
    // takes the matches and the second stays at 0.
    check({
        {"FREQUENCY", {typed(data), typed(row({num(3), num(1)}))}, "{2;1;2}"},
        {"FREQUENCY", {typed(data), typed(row({txt("a")}))}, "{5}", "no bins"},
        {"FREQUENCY", {typed(data), typed(row({num(2), num(2)}))}, "{2;0;3}", "equal bins keep their order"},
        {"FREQUENCY", {typed(row({err(CellError::Ref)})), typed(num(1))}, "#REF!"},
    });
}

// Every statistic of an array that stands for more cells than it holds gives
// what it gives over the cells written out: the cells past the block count
// by their fill, in the order the grid meets them.
TEST(DescriptiveStatistics, CellsPastACutBlockCountAsWrittenOut) {
    // The fills cover numbers that repeat or differ from the block, a truth value, empty text,
    // empty cells and an error. Two arrays have an error: one inside its block, the other just in
    // the fill.
    const Value arrays[] = {
        tail_column({num(1), num(2), num(3)}, 9, num(0)),
        tail_column({num(5), txt("a"), num(-2), boolean(true), num(5)}, 8, num(1)),
        tail_column({num(2), num(2)}, 6, num(2)),
        tail_column({num(4), num(-1), num(4)}, 7, boolean(true)),
        tail_column({num(1), num(3)}, 5, txt("")),
        tail_column({num(1), num(3), num(3)}, 6, empty()),
        tail_column({num(1), err(CellError::NA)}, 4, num(0)),
        tail_column({num(1)}, 4, err(CellError::Div0)),
        tail_column({num(2.5), num(0.5)}, 5, num(0.25)),
        // A whole row's block of three rows: the cells past it come right
        // after its first row, so 3 is the first of the two modes.
        tail_array(3, 1, {num(5), num(7), num(7)}, 3, 2, num(3)),
        tail_array(2, 1, {num(7), num(7)}, 2, 2, num(3)),
    };
    // These are called with the array alone; functions that need a second argument follow in
    // with_k.
    const char* const lists[] = {"MEDIAN", "MODE", "MODE.SNGL", "MODE.MULT", "STDEV", "STDEV.S", "STDEV.P",
                                 "STDEVA", "STDEVPA", "VAR", "VAR.S", "VAR.P", "VARA", "VARPA", "AVEDEV",
                                 "DEVSQ", "GEOMEAN", "HARMEAN", "KURT", "SKEW", "SKEW.P", "COUNTBLANK"};
    // The ranks and fractions reach into the block and into the fill. LARGE with 8 exceeds the
    // cell count of the smaller arrays, so failing ranks are compared too.
    const struct {
        const char* function;
        double k;
    } with_k[] = {{"LARGE", 1},           {"LARGE", 3},          {"LARGE", 8},           {"SMALL", 1},
                  {"SMALL", 4},           {"PERCENTILE", 0.3},   {"PERCENTILE.INC", 0.999}, {"PERCENTILE.EXC", 0.3},
                  {"QUARTILE", 1},        {"QUARTILE.INC", 3},   {"QUARTILE.EXC", 1},    {"TRIMMEAN", 0.4},
                  {"PERCENTRANK.INC", 1}, {"PERCENTRANK.INC", 1.5}, {"PERCENTRANK.EXC", 2}, {"PERCENTRANK", 0.5}};
    // Some of these values occur in the block, some in the fill and some not at all, so a failed
    // search has to match as well.
    const double ranked[] = {0, 1, 2, 5};
    for (const Value& a : arrays) {
        const Value full = written_out(a);
        const std::string which = show(full);
        // Comparing the shown text covers errors and array results, such as MODE.MULT's column, as
        // well as single numbers.
        for (const char* f : lists) EXPECT_EQ(show(call(f, {typed(a)})), show(call(f, {typed(full)}))) << f << which;
        for (const auto& c : with_k)
            EXPECT_EQ(show(call(c.function, {typed(a), typed(num(c.k))})),
                      show(call(c.function, {typed(full), typed(num(c.k))})))
                << c.function << " " << c.k << which;
        for (double x : ranked) {
            for (const char* f : {"RANK.EQ", "RANK.AVG"}) {
                // Order 0 ranks from the largest down and 1 from the smallest up, so the fill
                // falls on either side of the value.
                for (double order : {0.0, 1.0})
                    EXPECT_EQ(show(call(f, {typed(num(x)), typed(a), typed(num(order))})),
                              show(call(f, {typed(num(x)), typed(full), typed(num(order))})))
                        << f << " " << x << which;
            }
        }
        const Value bins = column({num(0), num(2)});
        EXPECT_EQ(show(call("FREQUENCY", {typed(a), typed(bins)})), show(call("FREQUENCY", {typed(full), typed(bins)})))
            << which;
        // The roles are swapped: the cut array supplies the bins, so its fill stands for repeated
        // bins that each need an entry in the result.
        EXPECT_EQ(show(call("FREQUENCY", {typed(bins), typed(a)})), show(call("FREQUENCY", {typed(bins), typed(full)})))
            << "bins past the block " << which;
    }
}

// The cells past the block stand for a million numbers without being
// written out: the answers of a column of 1, 2, 3 over a million rows.
TEST(DescriptiveStatistics, AMillionCellsPastTheBlock) {
    constexpr std::uint64_t kColumn = 1'048'576;
    // Builds a new argument for each case: 1, 2 and 3 followed by 1048573 zeros.
    const auto zeros = [&] { return typed(tail_column({num(1), num(2), num(3)}, kColumn, num(0))); };
    // In ascending order 1 follows all the zeros and ranks 1048574, and the last SMALL is the 3.
    // The EvalArg case states kColumn - 1 cut cells that the fill already stands for; adding both
    // would give 2097150. For VAR.P the offsets from 1e12 are 1, 3 and zeros, so with n = 1048576
    // the variance is 10/n - (4/n)^2, about 9.5367e-06, which would be lost if squares near 1e24
    // were subtracted.
    check({
        {"MEDIAN", {zeros()}, "0"},
        {"LARGE", {zeros(), typed(num(5))}, "0"},
        {"LARGE", {zeros(), typed(num(1048577))}, "#NUM!", "one number past the count"},
        {"SMALL", {zeros(), typed(num(1048576))}, "3"},
        {"MODE.SNGL", {zeros()}, "0"},
        {"RANK.EQ", {typed(num(1)), zeros(), typed(num(1))}, "1048574"},
        {"COUNTBLANK", {typed(tail_column({num(1)}, kColumn, txt("")))}, "1048575"},
        {"COUNTBLANK", {EvalArg{tail_column({num(1)}, kColumn, empty()), true, kColumn - 1}}, "1048575",
         "a reference's cells cut off count once"},
        {"FREQUENCY", {zeros(), typed(column({num(0), num(2)}))}, "{1048573;2;1}"},
        {"GEOMEAN", {zeros()}, "#NUM!"},
        {"VAR.P", {typed(tail_column({num(1e12 + 1), num(1e12 + 3)}, kColumn, num(1e12)))},
         "0.00000953672861214727", "the spread keeps its digits far from zero (exact: 9.536728612147272e-06)"},
    });
}

TEST(DescriptiveStatistics, StandardizeLiftsOverArrays) {
    // Each element gives its own result: (1 - 2) / 0.5 = -2 and (3 - 2) / 0.5 = 2. A negative
    // standard deviation is refused.
    check({
        {"STANDARDIZE", {typed(row({num(1), num(3)})), typed(num(2)), typed(num(0.5))}, "{-2,2}"},
        {"STANDARDIZE", {typed(num(1)), typed(num(2)), typed(num(-1))}, "#NUM!"},
    });
}

}  // namespace
}  // namespace kg::sheet
