// Literals, operators, precedence, coercion and error propagation.
#include <gtest/gtest.h>

#include <string>

#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

using test::eval_text;
using test::put;

struct Case_operators {
    const char* formula;
    const char* expected;
};

TEST(EvalOperators, PrecedenceCoercionAndErrors) {
    const Workbook wb = new_workbook();
    const Case_operators cases[] = {
        {"=1+2*3", "7"},
        {"=(1+2)*3", "9"},
        {"=-2^2", "4"},                 // sign binds tighter than "^"
        {"=2^3^2", "64"},               // "^" is left-associative
        {"=10-4-3", "3"},
        {"=2*50%", "1"},
        {"=-0", "0"},
        {"=1E308*10", "#NUM!"},
        {"=0^0", "#NUM!"},
        {"=0^-1", "#DIV/0!"},
        {"=(-8)^(1/3)", "#NUM!"},
        {"=1/0", "#DIV/0!"},
        {"=\"1\"+1", "2"},
        {"=\"abc\"+1", "#VALUE!"},
        {"=+\"abc\"", "\"abc\""},
        {"=-\"abc\"", "#VALUE!"},
        {"=\"a\"=\"A\"", "TRUE"},
        {"=1<\"1\"", "TRUE"},           // numbers rank before texts
        {"=\"b\">\"A\"", "TRUE"},
        {"=TRUE>1", "TRUE"},
        {"=0.1+0.2=0.3", "TRUE"},
        {"=1<>1", "FALSE"},
        {"=2<=2", "TRUE"},
        {"=3>=4", "FALSE"},
        {"=\"a\"&1.5&TRUE", "\"a1.5TRUE\""},
        {"=1&\"\"", "\"1\""},
        {"=TRUE+TRUE", "2"},
        {"=\"1/2/2024\"+0", "45293"},   // typed-date text reads as its serial
        {"=1/0+#N/A", "#DIV/0!"},       // the left error wins
        {"=#N/A+1/0", "#N/A"},
        {"=#REF!&\"x\"", "#REF!"},
        {"=-#NUM!", "#NUM!"},
        {"=A1", "<empty>"},             // an empty cell stays Empty; 0 in arithmetic
        {"=A1+1", "1"},
    };
    for (const Case_operators& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "C5"), c.expected) << c.formula;
}

TEST(EvalOperators, Arrays) {
    const Workbook wb = new_workbook();
    const Case_operators cases[] = {
        {"={1,2;3}", "#NAME?"},         // the parser refuses ragged constants
        {"={1,2;3,4}", "{1,2;3,4}"},
        {"={1,2;3,4}+{10;20}", "{11,12;23,24}"},
        {"={1,2,3}+{1,2}", "{2,4,#N/A}"},
        {"={1,2}*2", "{2,4}"},
        {"=10-{1,2}", "{9,8}"},
        {"=-{1,-2}", "{-1,2}"},
        {"={1,\"a\"}+1", "{2,#VALUE!}"},
        {"={1,2}=1", "{TRUE,FALSE}"},
        {"=\"x\"&{1,2}", "{\"x1\",\"x2\"}"},
        {"={1,#N/A}/0", "{#DIV/0!,#N/A}"},
        {"=+{\"a\",1}", "{\"a\",1}"},
    };
    for (const Case_operators& c : cases) EXPECT_EQ(eval_text(wb, c.formula), c.expected) << c.formula;
}

TEST(EvalOperators, RaggedOrEmptyArrayTreesGiveValue) {
    const Workbook wb = new_workbook();
    ExprArray ragged;
    ragged.rows.push_back({Expr::number(1), Expr::number(2)});
    ragged.rows.push_back({Expr::number(3)});
    EXPECT_EQ(test::show(evaluate_expr_at(wb, 0, 0, 0, Expr{Expr::Node(ragged)})), "#VALUE!");
    EXPECT_EQ(test::show(evaluate_expr_at(wb, 0, 0, 0, Expr{Expr::Node(ExprArray{})})), "#VALUE!");
}

TEST(EvalOperators, EntryPointParsesOrGivesName) {
    const Workbook wb = new_workbook();
    EXPECT_EQ(eval_text(wb, "=1+"), "#NAME?");
    EXPECT_EQ(eval_text(wb, "1+1"), "2");
    EXPECT_EQ(eval_text(wb, "=FOO(1)"), "#NAME?");
    EXPECT_EQ(eval_text(wb, "=nosuchname"), "#NAME?");
}

TEST(EvalOperators, ConcatenationIsCappedAt131068Bytes) {
    Workbook wb = new_workbook();
    put(wb, "A1", std::string(65534, 'x'));
    put(wb, "A2", std::string(65535, 'x'));
    EXPECT_EQ(test::eval_at(wb, "=A1&A1", "C1").as_text().size(), 131068u);
    EXPECT_EQ(eval_text(wb, "=A1&A2", "C1"), "#VALUE!");
}

TEST(EvalOperators, LongLeftChainsDoNotUseNestingDepth) {
    const Workbook wb = new_workbook();
    std::string f = "=1";
    for (int i = 0; i < 1000; ++i) f += "+1";
    EXPECT_EQ(eval_text(wb, f), "1001");
    std::string g = "=2";
    for (int i = 0; i < 3000; ++i) g += "*1";
    EXPECT_EQ(eval_text(wb, g), "2");
    // Chains around the length kept on the stack keep their order.
    for (int terms : {7, 8, 9, 10, 17}) {
        std::string h = "=1000";
        double expected = 1000;
        for (int i = 1; i <= terms; ++i) {
            h += "-" + std::to_string(i) + "/3";
            expected -= i / 3.0;
        }
        EXPECT_EQ(test::eval_at(wb, h).as_number(), expected) << terms;
    }
}

}  // namespace
}  // namespace kg::sheet
