#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg n(double x) { return typed(num(x)); }
EvalArg grid(std::uint64_t rows, std::uint64_t cols, std::vector<double> cells) {
    std::vector<Value> values;
    for (double x : cells) values.push_back(num(x));
    return typed(arr(rows, cols, std::move(values)));
}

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
        {"MUNIT", {n(3)}, "{1,0,0;0,1,0;0,0,1}"},
        {"MUNIT", {n(0)}, "#VALUE!"},
        {"MUNIT", {n(3163)}, "#NUM!"},
    });
    EXPECT_EQ(call("MDETERM", {grid(2, 2, {1, 2, 3, 4})}).as_number(), -2.0);
    EXPECT_EQ(call("MDETERM", {grid(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2})}).as_number(), 6.0);
}

TEST(Numerals, RomanFormsAndRadixConversions) {
    const char* forms[] = {"\"CDXCIX\"", "\"LDVLIV\"", "\"XDIX\"", "\"VDIV\"", "\"ID\""};
    for (int form = 0; form < 5; ++form)
        EXPECT_EQ(show(call("ROMAN", {n(499), n(form)})), forms[form]) << form;
    check({
        {"ROMAN", {n(499), typed(boolean(true))}, "\"CDXCIX\""},
        {"ROMAN", {n(499), typed(boolean(false))}, "\"ID\""},
        {"ROMAN", {n(0)}, "\"\""},
        {"ROMAN", {n(4000)}, "#VALUE!"},
        {"ROMAN", {n(5), n(5)}, "#VALUE!"},
        {"ROMAN", {n(3999.9)}, "\"MMMCMXCIX\""},
        {"ROMAN", {n(1994)}, "\"MCMXCIV\""},
        {"ARABIC", {typed(txt(" mcmxcix "))}, "1999"},
        {"ARABIC", {typed(txt("-XL"))}, "-40"},
        {"ARABIC", {typed(txt(""))}, "0"},
        {"ARABIC", {typed(txt("X X"))}, "#VALUE!"},
        {"ARABIC", {typed(txt("IIX"))}, "10", "not checked for good form"},
        {"BASE", {n(255), n(16)}, "\"FF\""},
        {"BASE", {n(5), n(2), n(8)}, "\"00000101\""},
        {"BASE", {n(0), n(2)}, "\"0\""},
        {"BASE", {n(-1), n(2)}, "#NUM!"},
        {"BASE", {n(10), n(37)}, "#NUM!"},
        {"DECIMAL", {typed(txt("ff")), n(16)}, "255"},
        {"DECIMAL", {typed(txt(" 101 ")), n(2)}, "5"},
        {"DECIMAL", {typed(txt("2")), n(2)}, "#NUM!"},
        {"DECIMAL", {typed(txt("")), n(2)}, "0"},
        {"DECIMAL", {typed(txt("zz")), n(37)}, "#NUM!"},
    });
}

TEST(RandomNumbers, DrawFromTheContext) {
    const FunctionDescriptor* between = find_function_descriptor("RANDBETWEEN");
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(between->is_volatile, 1);
    EXPECT_EQ(show(call("RANDBETWEEN", {n(1.2), n(1.8)})), "#NUM!");
    std::set<double> seen;
    for (double r : {0.0, 0.15, 0.5, 0.99999, 1.0}) {
        FixedFunctionContext context(false, 0, r);
        const std::vector<EvalArg> args = {n(-3), n(3)};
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
