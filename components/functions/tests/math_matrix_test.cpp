/*
 * Covers the matrix functions, the conversions between numbers and numeral texts, and the random
 * functions. Most cases go through check as expected text. Determinants are also compared as exact
 * doubles, and the random functions are called with a context that supplies a fixed draw, which
 * makes their results repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg matrix_num(double x) { return typed(num(x)); }
// Cells are given row by row and must number rows x cols for a full matrix.
EvalArg grid(std::uint64_t rows, std::uint64_t cols, std::vector<double> cells) {
    std::vector<Value> values;
    for (double x : cells) values.push_back(num(x));
    return typed(arr(rows, cols, std::move(values)));
}

// Matrix arguments must hold numbers throughout: even the text "2" or an empty cell is #VALUE!,
// while an error cell passes its own error on. An overflow spoils just its own element: 1E+308 x
// 10 gives #NUM! next to a valid 1E+308. A singular matrix such as {1,2;2,4} has determinant 0 but
// no inverse, hence #NUM!. MUNIT(3163) would need 10,004,569 cells and is refused.
TEST(Matrices, ProductsDeterminantsAndInverses) {
    check({
        {"MMULT", {grid(2, 2, {1, 2, 3, 4}), grid(2, 1, {5, 6})}, "{17;39}"},
        {"MMULT", {grid(2, 3, {1, 2, 3, 4, 5, 6}), grid(2, 3, {1, 2, 3, 4, 5, 6})}, "#VALUE!"},
        {"MMULT", {typed(row({num(1), txt("2")})), grid(2, 1, {1, 1})}, "#VALUE!"},
        {"MMULT", {typed(row({num(0), err(CellError::NA)})), grid(2, 1, {1, 1})}, "#N/A"},
        {"MMULT", {grid(1, 2, {1e308, 1}), grid(2, 2, {10, 1, 0, 1})}, "{#NUM!,1E+308}", "an overflowing element"},
        {"MDETERM", {grid(2, 2, {1, 2, 3, 4})}, "-2"},
        {"MDETERM", {grid(2, 2, {1, 2, 2, 4})}, "0"},
        {"MDETERM", {grid(2, 3, {1, 2, 3, 4, 5, 6})}, "#VALUE!"},
        {"MDETERM", {typed(arr(2, 2, {num(1), empty(), num(3), num(4)}))}, "#VALUE!"},
        {"MINVERSE", {grid(2, 2, {2, 0, 0, 4})}, "{0.5,0;0,0.25}"},
        {"MINVERSE", {grid(2, 2, {4, 7, 2, 6})}, "{0.6,-0.7;-0.2,0.4}"},
        {"MINVERSE", {grid(2, 2, {1, 2, 2, 4})}, "#NUM!"},
        {"MUNIT", {matrix_num(3)}, "{1,0,0;0,1,0;0,0,1}"},
        {"MUNIT", {matrix_num(0)}, "#VALUE!"},
        {"MUNIT", {matrix_num(3163)}, "#NUM!"},
    });
    // Compared as doubles, because an elimination that is off in the last bits could still print
    // as -2.
    EXPECT_EQ(call("MDETERM", {grid(2, 2, {1, 2, 3, 4})}).as_number(), -2.0);
    // Expanding along the first row gives 2 x (6 - 2) + 1 x (1 - 3) = 6.
    EXPECT_EQ(call("MDETERM", {grid(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2})}).as_number(), 6.0);
}

TEST(Numerals, RomanFormsAndRadixConversions) {
    // Indexed by the form argument, from classic to most shortened. All five spell 499, for
    // example LD + VL + IV = 450 + 45 + 4 and ID = 500 - 1.
    const char* forms[] = {"\"CDXCIX\"", "\"LDVLIV\"", "\"XDIX\"", "\"VDIV\"", "\"ID\""};
    for (int form = 0; form < 5; ++form)
        EXPECT_EQ(show(call("ROMAN", {matrix_num(499), matrix_num(form)})), forms[form]) << form;
    // TRUE selects form 0 and FALSE form 4, so a boolean is not read as 1 or 0 here. ROMAN
    // truncates first: 3999.9 is accepted as 3999, and 4000 is out of range. ARABIC subtracts a
    // letter when a larger one follows, so IIX is 1 - 1 + 10 = 10. BASE pads with zeros to the
    // given length, and radix 37 is refused in both directions.
    check({
        {"ROMAN", {matrix_num(499), typed(boolean(true))}, "\"CDXCIX\""},
        {"ROMAN", {matrix_num(499), typed(boolean(false))}, "\"ID\""},
        {"ROMAN", {matrix_num(0)}, "\"\""},
        {"ROMAN", {matrix_num(4000)}, "#VALUE!"},
        {"ROMAN", {matrix_num(5), matrix_num(5)}, "#VALUE!"},
        {"ROMAN", {matrix_num(3999.9)}, "\"MMMCMXCIX\""},
        {"ROMAN", {matrix_num(1994)}, "\"MCMXCIV\""},
        {"ARABIC", {typed(txt(" mcmxcix "))}, "1999"},
        {"ARABIC", {typed(txt("-XL"))}, "-40"},
        {"ARABIC", {typed(txt(""))}, "0"},
        {"ARABIC", {typed(txt("X X"))}, "#VALUE!"},
        {"ARABIC", {typed(txt("IIX"))}, "10", "not checked for good form"},
        {"BASE", {matrix_num(255), matrix_num(16)}, "\"FF\""},
        {"BASE", {matrix_num(5), matrix_num(2), matrix_num(8)}, "\"00000101\""},
        {"BASE", {matrix_num(0), matrix_num(2)}, "\"0\""},
        {"BASE", {matrix_num(-1), matrix_num(2)}, "#NUM!"},
        {"BASE", {matrix_num(10), matrix_num(37)}, "#NUM!"},
        {"DECIMAL", {typed(txt("ff")), matrix_num(16)}, "255"},
        {"DECIMAL", {typed(txt(" 101 ")), matrix_num(2)}, "5"},
        {"DECIMAL", {typed(txt("2")), matrix_num(2)}, "#NUM!"},
        {"DECIMAL", {typed(txt("")), matrix_num(2)}, "0"},
        {"DECIMAL", {typed(txt("zz")), matrix_num(37)}, "#NUM!"},
    });
}

TEST(RandomNumbers, DrawFromTheContext) {
    const FunctionDescriptor* between = find_function_descriptor("RANDBETWEEN");
    // Stops the test here if the lookup fails, since the descriptor is dereferenced below.
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(between->is_volatile, 1);
    // The bounds are rounded inward, to 2 and 1, which leaves no whole number between them.
    EXPECT_EQ(show(call("RANDBETWEEN", {matrix_num(1.2), matrix_num(1.8)})), "#NUM!");
    std::set<double> seen;
    // Seven results are possible from -3 to 3, so a draw r picks step floor(7r): 0.15 gives step
    // 1, or -2, and 0.5 gives step 3, or 0. A draw of exactly 1.0 would give step 7 and must be
    // held at 3.
    for (double r : {0.0, 0.15, 0.5, 0.99999, 1.0}) {
        FixedFunctionContext context(false, 0, r);
        const std::vector<EvalArg> args = {matrix_num(-3), matrix_num(3)};
        const Value v = call_worksheet_function(*between, args, context);
        ASSERT_TRUE(v.is_number());
        seen.insert(v.as_number());
    }
    EXPECT_EQ(seen, (std::set<double>{-3, -2, 0, 3}));
    FixedFunctionContext context(false, 0, 0.25);
    EXPECT_EQ(call_worksheet_function(*find_function_descriptor("RAND"), {}, context).as_number(), 0.25);
}

}  // namespace
}  // namespace kg::sheet
