// Operator strength, printed and evaluated: each pair of neighbouring levels
// mixed in both orders, so that a level moved up or down changes a tree, a
// canonical text or a value in this table.
//
//   comparisons < & < + - < * / < ^ < prefix - < % < union "," < intersection " " < ":" < prefix @
#include <gtest/gtest.h>

#include <string>

#include "components/model/formula/expr_debug.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

using test::eval_text;
using test::put;

struct PrecedenceCase {
    const char* formula;
    const char* tree;   // the parsed tree, one line
    const char* value;  // evaluated at D2 over the fixture below; nullptr: not evaluated
};

//      A   B   C
//  1   1   4
//  2   2   5   7
//  3   3   6
Workbook precedence_fixture() {
    Workbook wb = new_workbook();
    put(wb, "A1", "1"), put(wb, "A2", "2"), put(wb, "A3", "3");
    put(wb, "B1", "4"), put(wb, "B2", "5"), put(wb, "B3", "6");
    put(wb, "C2", "7");
    return wb;
}

TEST(EvalPrecedence, NeighbouringLevelsInBothOrders) {
    const Workbook wb = precedence_fixture();
    const PrecedenceCase cases[] = {
        // comparison / &
        {"=\"a\"&\"b\"=\"ab\"", "Binary(Eq, Binary(Concat, \"a\", \"b\"), \"ab\")", "TRUE"},
        {"=\"ab\"=\"a\"&\"b\"", "Binary(Eq, \"ab\", Binary(Concat, \"a\", \"b\"))", "TRUE"},
        {"=1<2&\"\"", "Binary(Lt, 1, Binary(Concat, 2, \"\"))", "TRUE"},  // a number ranks before a text
        // & / + -
        {"=\"a\"&1+2", "Binary(Concat, \"a\", Binary(Add, 1, 2))", "\"a3\""},
        {"=1+2&\"a\"", "Binary(Concat, Binary(Add, 1, 2), \"a\")", "\"3a\""},
        {"=5-1&0", "Binary(Concat, Binary(Sub, 5, 1), 0)", "\"40\""},
        // + - / * /
        {"=1+2*3", "Binary(Add, 1, Binary(Mul, 2, 3))", "7"},
        {"=2*3+1", "Binary(Add, Binary(Mul, 2, 3), 1)", "7"},
        {"=8/4-2", "Binary(Sub, Binary(Div, 8, 4), 2)", "0"},
        {"=8-4/2", "Binary(Sub, 8, Binary(Div, 4, 2))", "6"},
        // * / / ^
        {"=2*3^2", "Binary(Mul, 2, Binary(Pow, 3, 2))", "18"},
        {"=2^3*2", "Binary(Mul, Binary(Pow, 2, 3), 2)", "16"},
        {"=18/3^2", "Binary(Div, 18, Binary(Pow, 3, 2))", "2"},
        // ^ / prefix -
        {"=-2^2", "Binary(Pow, Neg(2), 2)", "4"},
        {"=2^-1+1", "Binary(Add, Binary(Pow, 2, Neg(1)), 1)", "1.5"},
        // prefix - / %
        {"=-50%", "Neg(Percent(50))", "-0.5"},
        {"=-A2%", "Neg(Percent(Ref(A2)))", "-0.02"},
        // ^ / % (a postfix % binds to the exponent, not the power)
        {"=10^200%", "Binary(Pow, 10, Percent(200))", "100"},
        {"=50%^2", "Binary(Pow, Percent(50), 2)", "0.25"},
        // union / intersection
        {"=SUM((A1:A3,B1:B3 B2:C2))",
         "Func(SUM, Paren(Binary(Union, Ref(A1:A3), Binary(Intersect, Ref(B1:B3), Ref(B2:C2)))))", "11"},
        {"=SUM((B1:B3 B2:C2,A1:A3))",
         "Func(SUM, Paren(Binary(Union, Binary(Intersect, Ref(B1:B3), Ref(B2:C2)), Ref(A1:A3))))", "11"},
        // intersection / range
        {"=SUM(A1:A3 A2:B2:B3)",
         "Func(SUM, Binary(Intersect, Ref(A1:A3), Binary(Range, Ref(A2:B2), Ref(B3))))", "5"},
        {"=SUM(A2:B2:B3 A1:A3)",
         "Func(SUM, Binary(Intersect, Binary(Range, Ref(A2:B2), Ref(B3)), Ref(A1:A3)))", "5"},
        // range / prefix @ (the tree only)
        {"=SUM(@B1:B3:A1)", "Func(SUM, Binary(Range, ImplicitIntersection(Ref(B1:B3)), Ref(A1)))", nullptr},
        {"=SUM(A1:@B1:B3)", "Func(SUM, Binary(Range, Ref(A1), ImplicitIntersection(Ref(B1:B3))))", nullptr},
        // one level each, left to right
        {"=1=1=TRUE", "Binary(Eq, Binary(Eq, 1, 1), TRUE)", "TRUE"},
        {"=\"a\"&1=\"a1\"&TRUE", "Binary(Eq, Binary(Concat, \"a\", 1), Binary(Concat, \"a1\", TRUE))", "FALSE"},
    };
    for (const PrecedenceCase& c : cases) {
        auto parsed = parse_formula(c.formula, false);
        ASSERT_TRUE(parsed.ok()) << c.formula;
        const Expr& tree = parsed.value();
        EXPECT_EQ(expr_debug_text_for_tests(tree), c.tree) << c.formula;
        // The canonical text needs no parentheses of its own to keep the tree.
        EXPECT_EQ("=" + expr_to_formula_text(tree), c.formula);
        if (c.value != nullptr) {
            EXPECT_EQ(eval_text(wb, c.formula, "D2"), c.value) << c.formula;
        }
    }
}

// Two areas that share exactly one row, one column or one cell meet there,
// whichever comes first; areas that do not meet give #NULL!.
TEST(EvalPrecedence, IntersectionsInBothOperandOrders) {
    Workbook wb = new_workbook();
    //      A   B   C
    //  1   1  10 100
    //  2   2  20 200
    //  3   3  30 300
    //  4   4  40
    //  5   5  50
    const char* cells[][2] = {{"A1", "1"},   {"A2", "2"},   {"A3", "3"},   {"A4", "4"}, {"A5", "5"},
                              {"B1", "10"},  {"B2", "20"},  {"B3", "30"},  {"B4", "40"}, {"B5", "50"},
                              {"C1", "100"}, {"C2", "200"}, {"C3", "300"}};
    for (const auto& c : cells) put(wb, c[0], c[1]);
    const struct {
        const char* left;
        const char* right;
        const char* sum;
    } cases[] = {
        {"A3:B5", "A1:B3", "33"},    // row 3
        {"A1:B3", "B1:C3", "60"},    // column B
        {"A1:B2", "B2:C3", "20"},    // one corner cell
        {"A1:C1", "B1:B5", "10"},    // a row across a column
        {"A4:B5", "C1:C3", "#NULL!"},
        {"A1:A2", "A3:A5", "#NULL!"},
    };
    for (const auto& c : cases) {
        for (const bool swapped : {false, true}) {
            const std::string f = std::string("=SUM(") + (swapped ? c.right : c.left) + " " +
                                  (swapped ? c.left : c.right) + ")";
            EXPECT_EQ(eval_text(wb, f), c.sum) << f;
        }
    }
}

}  // namespace
}  // namespace kg::sheet
