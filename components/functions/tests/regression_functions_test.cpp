// Paired statistics, tests and the LINEST family: pairing rules, shapes,
// orientation, collinear predictors and the statistics block.
#include <gtest/gtest.h>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Shorthand for a one-row array of plain numbers; arrays that mix in text, blanks or errors are
// built with row directly.
Value nums_row(std::initializer_list<double> xs) {
    std::vector<Value> cells;
    for (double x : xs) cells.push_back(num(x));
    return row(std::move(cells));
}
Value nums_column(std::initializer_list<double> xs) {
    std::vector<Value> cells;
    for (double x : xs) cells.push_back(num(x));
    return column(std::move(cells));
}

TEST(PairedStatistics, PairsSkipNonNumbersAndCompareCellCounts) {
    // In the SLOPE case the text removes its whole pair, leaving (1,1), (2,2) and (4,4) with slope
    // 1. In the first error case #N/A stands at position 1 of the second argument and so comes
    // before the #REF! at position 2. The forecasts fit y = 2x, so 4 gives 8, and an array of x
    // values gives one forecast each. The text x gives #VALUE! even though the arrays after it
    // differ in length.
    check({
        {"SLOPE", {typed(row({num(1), num(2), txt("x"), num(4)})), typed(nums_row({1, 2, 3, 4}))}, "1",
         "three pairs"},
        {"CORREL", {typed(arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(7)})),
                    typed(arr(3, 2, {num(1), num(2), num(3), num(4), num(5), num(6)}))},
         "0.989743318610787", "only cell counts must agree"},
        {"CORREL", {typed(row({num(1), err(CellError::Ref)})), typed(row({err(CellError::NA), num(2)}))}, "#N/A",
         "the first position with an error decides"},
        {"CORREL", {typed(row({num(1), err(CellError::Ref)})), typed(row({num(1), err(CellError::NA)}))}, "#REF!",
         "at one position the first argument's error wins"},
        {"COVARIANCE.P", {typed(num(3)), typed(num(4))}, "0", "one pair"},
        {"INTERCEPT", {typed(row({txt("a")})), typed(row({num(1)}))}, "#DIV/0!", "no pairs"},
        {"FORECAST", {typed(num(4)), typed(nums_row({2, 4, 6})), typed(nums_row({1, 2, 3}))}, "8"},
        {"FORECAST", {typed(nums_row({4, 5})), typed(nums_row({2, 4, 6})), typed(nums_row({1, 2, 3}))}, "{8,10}"},
        {"FORECAST", {typed(txt("x")), typed(row({num(1)})), typed(row({num(1), num(2)}))}, "#VALUE!", "x is read first"},
        {"STEYX", {typed(nums_row({1, 2, 3})), typed(nums_row({1, 2, 3}))}, "0", "a residual below 0 from rounding"},
    });
}

// Two arrays standing for areas of one size pair over that size: the cells
// past their blocks (of one size or not) pair their fills, as the cells
// written out do.
TEST(PairedStatistics, CellsPastCutBlocksPairAsWrittenOut) {
    // Each array holds a block at the top left of a larger area, and the last argument fills the
    // remaining cells. Flat positions run row by row: the 4 by 2 area below reads 1, 3, 5, 3 and
    // then 3s, the 2 by 4 area 2, 9, 4, -1 and then -1s, so the first pairs are (1,2), (3,9),
    // (5,4) and (3,-1). The areas of 5 and 6 rows, and of 9 rows against 3 written cells, cover
    // unequal counts.
    const std::pair<Value, Value> pairs[] = {
        {tail_column({num(3), num(8), num(1)}, 9, num(2)), tail_column({num(4), num(1), num(7)}, 9, num(6))},
        {tail_column({num(3), num(8), num(1)}, 9, num(2)), tail_column({num(4)}, 9, num(5))},
        {tail_column({num(1)}, 7, num(0.25)), tail_column({num(0.25), txt("x"), num(0.5)}, 7, num(0.5))},
        {tail_array(2, 1, {num(1), num(5)}, 2, 4, num(3)), tail_array(1, 2, {num(2), num(9)}, 2, 4, num(-1))},
        {tail_column({num(1), num(2)}, 5, err(CellError::NA)), tail_column({num(3), num(1)}, 5, num(1))},
        {tail_column({num(1), num(2)}, 5, num(1)), tail_column({num(3), num(1)}, 6, num(1))},
        // Areas of one cell count and different shapes pair by flat position.
        {tail_array(2, 1, {num(1), num(5)}, 4, 2, num(3)), tail_array(1, 3, {num(2), num(9), num(4)}, 2, 4, num(-1))},
        {tail_array(1, 2, {num(4), num(1)}, 3, 2, num(2)), tail_array(2, 1, {num(1), num(5)}, 6, 1, num(3))},
        // A cut column against an array written by hand: the counts of the
        // area and the written cells decide.
        {tail_column({num(1), num(4)}, 4, num(2)), column({num(3), num(1), num(2), num(7)})},
        {row({num(3), txt("a"), num(2), num(7)}), tail_column({num(1), num(4)}, 4, num(2))},
        {tail_column({num(1), num(4)}, 9, num(2)), column({num(3), num(1), num(2)})},
    };
    // These take just the two arrays. Functions with further arguments get calls of their own in
    // the loop.
    const char* const functions[] = {"CORREL", "PEARSON", "RSQ", "SLOPE", "INTERCEPT", "STEYX", "COVAR",
                                     "COVARIANCE.P", "COVARIANCE.S", "SUMX2MY2", "SUMX2PY2", "SUMXMY2"};
    for (const auto& [y, x] : pairs) {
        // The full arrays act as the reference: the same function runs over both forms and the
        // answers have to agree, so no expected number is needed here.
        const Value wy = written_out(y), wx = written_out(x);
        const std::string which = show(wy) + show(wx);
        for (const char* f : functions)
            EXPECT_TRUE(same_result(call(f, {typed(y), typed(x)}), call(f, {typed(wy), typed(wx)}))) << f << which;
        // FORECAST.LINEAR takes the x to predict for ahead of the two arrays.
        EXPECT_TRUE(same_result(call("FORECAST.LINEAR", {typed(num(4)), typed(y), typed(x)}),
                                call("FORECAST.LINEAR", {typed(num(4)), typed(wy), typed(wx)})))
            << which;
        // Type 1, the last argument, is the paired test. Types 2 and 3 do not pair by position and
        // are compared in a later test.
        EXPECT_TRUE(same_result(call("T.TEST", {typed(y), typed(x), typed(num(2)), typed(num(1))}),
                                call("T.TEST", {typed(wy), typed(wx), typed(num(2)), typed(num(1))})))
            << which;
        // The second array serves as the probabilities here. Values such as 4 and 6 lie outside 0
        // to 1, so the two forms must also agree on how bad probabilities are handled.
        EXPECT_TRUE(same_result(call("PROB", {typed(y), typed(x), typed(num(0)), typed(num(1.5))}),
                                call("PROB", {typed(wy), typed(wx), typed(num(0)), typed(num(1.5))})))
            << which;
    }
}

TEST(HypothesisTests, ArgumentsAndDegenerateData) {
    const Value a = nums_row({3, 4, 5, 8, 9, 1, 2, 4, 5});
    const Value b = nums_row({6, 19, 3, 2, 14, 4, 5, 17, 1});
    // Three tails are refused. Pairing a with itself makes each difference 0, so there is no
    // spread to divide by, and an expected count of 0 divides by zero in CHISQ.TEST. For Z.TEST
    // the mean of 1, 2, 3 equals the tested 2, so z is 0 and the tail 0.5. Sigma shows how
    // arguments are read: a reference to an empty cell means 0 and fails, while an omitted sigma
    // is taken from the sample. A size of 1.9 becomes 1 and leaves CONFIDENCE.T no degrees of
    // freedom.
    check({
        {"T.TEST", {typed(a), typed(b), typed(num(3)), typed(num(1))}, "#NUM!"},
        {"T.TEST", {typed(a), typed(a), typed(num(2)), typed(num(1))}, "#DIV/0!", "no spread of the differences"},
        {"CHISQ.TEST", {typed(nums_row({1, 2})), typed(nums_column({1, 2}))}, "#N/A", "different shapes"},
        {"CHISQ.TEST", {typed(nums_row({1, 2})), typed(row({num(0), num(2)}))}, "#DIV/0!"},
        {"F.TEST", {typed(nums_row({1, 2, 3})), typed(nums_row({5, 6, 7}))}, "1", "equal variances"},
        {"F.TEST", {typed(nums_row({1})), typed(nums_row({5, 6, 7}))}, "#DIV/0!"},
        {"Z.TEST", {typed(nums_row({1, 2, 3})), typed(num(2))}, "0.5"},
        {"Z.TEST", {typed(nums_row({1, 2, 3})), typed(num(2)), typed(num(0))}, "#NUM!"},
        {"Z.TEST", {typed(nums_row({1, 2, 3})), typed(num(2)), ref(empty())}, "#NUM!", "a referenced empty sigma is 0"},
        {"Z.TEST", {typed(nums_row({1, 2, 3})), typed(num(2)), omitted()}, "0.5", "an omitted sigma"},
        {"Z.TEST", {typed(row({txt("a")})), typed(num(2))}, "#N/A"},
        {"Z.TEST", {typed(nums_row({4})), typed(num(2))}, "#DIV/0!", "one number and no sigma"},
        {"CONFIDENCE.NORM", {typed(num(0.05)), typed(num(1)), typed(num(1))}, "1.95996398454005"},
        {"CONFIDENCE.T", {typed(num(0.05)), typed(num(1)), typed(num(1.9))}, "#DIV/0!", "size truncated to 1"},
        {"CONFIDENCE.T", {typed(num(1)), typed(num(1)), typed(num(5))}, "#NUM!"},
    });
}

// The tests of two samples and Z.TEST over arrays that stand for more cells
// than they hold give what they give over the cells written out.
TEST(HypothesisTests, CellsPastACutBlockCountAsWrittenOut) {
    // The lengths differ on purpose, 9, 7 and 6 cells, which the unpaired tests allow. The fill of
    // c is text, so just its 5 and 2 are numbers.
    const Value a = tail_column({num(3), num(8), num(1)}, 9, num(2));
    const Value b = tail_column({num(4), num(1)}, 7, num(6));
    const Value c = tail_column({num(5), num(2)}, 6, txt("x"));
    // In the last sample the error stands in the fill alone, so reading just the block would miss
    // it.
    const std::pair<Value, Value> samples[] = {{a, b}, {b, c}, {c, a}, {tail_column({num(1)}, 4, err(CellError::NA)), a}};
    for (const auto& [x, y] : samples) {
        const std::string which = show(written_out(x)) + show(written_out(y));
        for (double type : {2.0, 3.0})
            EXPECT_EQ(show(call("T.TEST", {typed(x), typed(y), typed(num(2)), typed(num(type))})),
                      show(call("T.TEST", {typed(written_out(x)), typed(written_out(y)), typed(num(2)), typed(num(type))})))
                << type << which;
        EXPECT_EQ(show(call("F.TEST", {typed(x), typed(y)})),
                  show(call("F.TEST", {typed(written_out(x)), typed(written_out(y))})))
            << which;
        // Sigma is left out, so the spread too must come from all cells of the area.
        EXPECT_EQ(show(call("Z.TEST", {typed(x), typed(num(2.5))})),
                  show(call("Z.TEST", {typed(written_out(x)), typed(num(2.5))})))
            << which;
    }
}

// CHISQ.TEST over areas cut where their sheets' cells end: the cells past
// the blocks add their terms by count, and the degrees of freedom follow
// the areas' rows and columns.
TEST(HypothesisTests, ChiSquaredOverCutAreasAsWrittenOut) {
    // In the first pair the blocks end at different rows: row 3 sets 1 against the fill 2.5, and
    // the six rows after it each add (2 - 2.5)^2 / 2.5 = 0.1, together 0.6. Further pairs place a
    // text fill, an expected fill of 0 and an error fill past the block. The 4 by 1 and 2 by 2
    // areas have equal counts but different shapes.
    const std::pair<Value, Value> pairs[] = {
        {tail_column({num(3), num(8), num(1)}, 9, num(2)), tail_column({num(4), num(6)}, 9, num(2.5))},
        {tail_array(2, 1, {num(5), num(7)}, 4, 2, num(3)), tail_array(1, 2, {num(4), num(6)}, 4, 2, num(3.5))},
        {tail_array(2, 2, {num(5), num(7), num(1), num(2)}, 3, 3, txt("")),
         arr(3, 3, {num(4), num(6), num(3), num(1), num(2), num(9), num(5), num(5), num(5)})},
        {tail_column({num(3)}, 4, num(1)), tail_column({num(1)}, 4, num(0))},
        {tail_column({num(3)}, 4, err(CellError::Ref)), tail_column({num(1)}, 4, num(1))},
        {tail_column({num(3), num(1)}, 4, num(1)), tail_array(1, 2, {num(1), num(2)}, 2, 2, num(1))},
        {tail_column({num(3), num(1)}, 3, num(1)), column({num(2), num(2), num(2)})},
    };
    for (const auto& [actual, expected] : pairs) {
        const Value wa = written_out(actual), we = written_out(expected);
        // Both the current and the compatibility name are run.
        for (const char* f : {"CHISQ.TEST", "CHITEST"})
            EXPECT_TRUE(same_result(call(f, {typed(actual), typed(expected)}), call(f, {typed(wa), typed(we)})))
                << f << show(wa) << show(we);
    }
    // A million rows of one observed and expected pair: 1048575 terms of
    // (1 - 2)^2 / 2 past the block's own 0, at 1048575 degrees of freedom.
    constexpr std::uint64_t kColumn = 1'048'576;
    // The statistic is 524287.5. That lies so far below 1048575, the mean of its distribution,
    // that the upper tail shows as 1. In the second case both blocks hold one cell, so the
    // mismatch can be seen only from the sizes of the areas.
    check({
        {"CHISQ.TEST", {typed(tail_column({num(2)}, kColumn, num(1))), typed(tail_column({num(2)}, kColumn, num(2)))},
         "1", "the statistic is half its degrees of freedom"},
        {"CHISQ.TEST", {typed(tail_column({num(2)}, kColumn, num(1))), typed(tail_column({num(2)}, 4, num(2)))},
         "#N/A", "areas of different shapes"},
    });
}

TEST(LeastSquares, CoefficientsAndStatistics) {
    // Rows of the statistics block are coefficients, their errors, r squared with the error of y,
    // F with the degrees of freedom, and the two sums of squares. Through the origin y = 2x fits
    // exactly: 4 + 16 + 36 = 56 is explained, 0 is left, and F has nothing to divide by, hence
    // #NUM!. Coefficients run from the last predictor to the first, so the leading 0 belongs to
    // the dropped second one. There F = 4.5 / 0.1666... = 27 at 3 - 2 = 1 degree of freedom.
    // LOGEST needs positive ys, so a 0 fails.
    check({
        {"LINEST", {typed(nums_row({1, 3, 5, 7}))}, "{2,-1}", "x = 1..n"},
        {"LINEST", {typed(nums_row({2, 4, 6})), typed(nums_row({1, 2, 3})), typed(boolean(false)), typed(boolean(true))},
         "{2,0;0,#N/A;1,0;#NUM!,2;56,0}", "no constant: intercept 0, its error #N/A"},
        {"LOGEST", {typed(nums_row({2, 4, 8})), omitted(), typed(boolean(false))}, "{2,1}",
         "LOGEST's missing intercept is 1"},
        {"LINEST", {typed(nums_column({1, 2, 4})), typed(arr(3, 2, {num(1), num(1), num(2), num(2), num(3), num(3)})),
                    typed(boolean(true)), typed(boolean(true))},
         "{0,1.5,-0.666666666666667;0,0.288675134594813,0.623609564462324;"
         "0.964285714285714,0.408248290463863,#N/A;27,1,#N/A;4.5,0.166666666666667,#N/A}",
         "the second of two equal predictors is dropped: coefficient and error 0, df counts one (worked by hand)"},
        {"LINEST", {typed(column({num(1), empty(), num(3)}))}, "#VALUE!", "a blank cell in known_ys"},
        {"LINEST", {typed(nums_column({1, 2, 3})), typed(nums_column({1, 2}))}, "#REF!"},
        {"LINEST", {typed(nums_column({1, 2, 3})), typed(column({num(1), err(CellError::NA), num(3)}))}, "#N/A"},
        {"LINEST", {typed(nums_row({1, 2})), omitted(), typed(txt("x"))}, "#VALUE!", "const not a truth value"},
        {"LOGEST", {typed(nums_row({1, 0, 2}))}, "#NUM!"},
    });
}

TEST(LeastSquares, FittedValuesFollowTheOrientation) {
    // One row per observation: (1,0), (2,1), (3,0), (4,1). With ys of 1, 3, 3, 5 the exact fit is
    // the sum of both predictors, so the new point (5,0) gives 5.
    const Value two_predictors = arr(4, 2, {num(1), num(0), num(2), num(1), num(3), num(0), num(4), num(1)});
    // Without known_xs the ys 1, 2, 3 belong to x = 1, 2, 3, so new values 4 and 5 return
    // themselves. The growth curve through 1, 2, 4 doubles at each step and gives them back, and a
    // negative y has no logarithm. In the last case the same predictors lie in rows, so new_xs is
    // read by columns: (5,0) gives 5 and (6,1) gives 7.
    check({
        {"TREND", {typed(nums_row({1, 2, 3})), omitted(), typed(nums_row({4, 5}))}, "{4,5}"},
        {"TREND", {typed(nums_column({1, 2, 3}))}, "{1;2;3}", "shaped like known_ys"},
        {"GROWTH", {typed(nums_row({1, 2, 4}))}, "{1,2,4}"},
        {"GROWTH", {typed(nums_row({1, -2, 4}))}, "#NUM!"},
        {"TREND", {typed(nums_column({1, 3, 3, 5})), typed(two_predictors), typed(nums_row({5, 0}))}, "{5}",
         "one row of new_xs with two predictors"},
        {"TREND", {typed(nums_column({1, 3, 3, 5})), typed(two_predictors), typed(nums_row({5, 0, 1}))}, "#REF!",
         "new_xs of the wrong width"},
        {"TREND", {typed(nums_row({1, 2, 3})), omitted(), typed(row({num(4), txt("a")}))}, "#VALUE!"},
        {"TREND", {typed(nums_row({1, 3, 3, 5})), typed(arr(2, 4, {num(1), num(2), num(3), num(4), num(0), num(1),
                                                                   num(0), num(1)})),
                   typed(arr(2, 2, {num(5), num(6), num(0), num(1)}))},
         "{5,7}", "known_ys a row: predictors are rows and new vectors columns"},
    });
}

}  // namespace
}  // namespace kg::sheet
