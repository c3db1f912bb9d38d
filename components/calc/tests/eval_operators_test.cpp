// Literals, operators, precedence, coercion and error propagation.
#include <gtest/gtest.h>

#include <string>

#include "components/calc/eval/evaluator.h"
#include "components/calc/eval/workbook_host.h"
#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

using test::cells_of;
using test::eval_text;
using test::put;
using test::show;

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
        {"=\"abc\"+#N/A", "#N/A"},       // an error operand wins over a text that is no number,
        {"=#N/A/\"abc\"", "#N/A"},       // on either side (Calc answers #VALUE!)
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
        {"={1E308,\"a\"}*2", "{#NUM!,#VALUE!}"},  // an element that overflows is #NUM! in its place
        {"=SUM({1E308,\"a\"}*2)", "#NUM!"},      // and so the first error of the array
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

// ---- areas of different sizes ------------------------------------------------

// An array standing for a rows x cols area past its block (see ArrayTail).
Value area(std::uint64_t rows, std::uint64_t cols, std::vector<Value> block, std::uint64_t held_rows,
           std::uint64_t held_cols, Value fill, std::vector<TailBand> bands = {}, bool by_row = true) {
    Array a{held_rows, held_cols, std::move(block)};
    a.tail = ArrayTail{rows, cols, std::move(fill)};
    if (!bands.empty()) a.tail.fill = bands.front().fill;
    a.tail.bands = std::move(bands);
    a.tail.bands_by_row = by_row;
    return Value::array(std::move(a));
}

bool held_cut(const Value& v) {
    if (!v.is_array() || !array_has_tail(v.as_array())) return false;
    const auto [rows, cols] = array_grid_shape(v.as_array());
    return v.as_array().data.size() < rows * cols;
}

// Whole rows of different heights and whole columns of different widths,
// paired by an operator, answer as the same areas written out cell by cell
// (a row past the shorter one's end #N/A); where they differ along one
// dimension, or each is the taller one way (past their common corner one
// of them has ended), the result stays a block and a tail.
TEST(EvalOperators, AreasOfDifferentSizesPairAsTheirCellsWrittenOut) {
    const Value e = Value(), na = Value::error(CellError::NA);
    const auto n = [](double x) { return Value::number(x); };
    const auto t = [](const char* s) { return Value::text(s); };
    const Value three = area(3, 7, {n(1), t("x"), n(2), e}, 2, 2, e);
    const Value two = area(2, 7, {t("a"), n(3), Value::boolean(true)}, 1, 3, e);
    const Value five = area(5, 7, {n(4)}, 1, 1, n(0));
    const Value one = area(1, 7, {n(5), n(6)}, 1, 2, e);
    const Value errors = area(4, 7, {Value::error(CellError::Div0)}, 1, 1, Value::error(CellError::Div0));
    const Value banded = area(4, 7, {n(7)}, 1, 1, e, {{2, n(1)}, {4, na}});
    const Value two_cols = area(9, 2, {n(1), n(2), e, t("y"), n(3), e}, 3, 2, e);
    const Value three_cols = area(9, 3, {n(8), n(9)}, 2, 1, t("z"));
    const Value banded_cols = area(9, 3, {n(2)}, 1, 1, e, {{1, t("p")}, {3, na}}, false);
    const Value cell = Value::array(Array{1, 1, {n(2)}});
    const Value list = Value::array(Array{1, 3, {n(1), n(2), n(3)}});
    enum { Add = 0, Mul = 2, Div = 3, Concat = 5 };
    enum { Eq = 6, Lt = 8 };
    const struct {
        const char* what;
        const Value& a;
        const Value& b;
        int op;
        bool stays_cut;
    } cases[] = {
        {"rows 3 & rows 2", three, two, Concat, true},
        {"rows 2 * rows 3", two, three, Mul, true},
        {"rows 3 + rows 5, a number fill", three, five, Add, true},
        {"rows 5 = rows 2", five, two, Eq, true},
        {"rows 2 / rows 5", two, five, Div, true},
        {"errors past the block & rows 2", errors, two, Concat, true},
        {"one row stretches over three", one, three, Concat, true},
        {"three rows * one row", three, one, Mul, true},
        {"one row & bands of rows: both ways", one, banded, Concat, false},
        {"columns 2 & columns 3", two_cols, three_cols, Concat, true},
        {"columns 3 < columns 2", three_cols, two_cols, Lt, true},
        {"bands + rows 3", banded, three, Add, true},
        {"bands & rows 5", banded, five, Concat, true},
        {"bands & one cell", banded, cell, Concat, true},
        {"column bands & columns 2", banded_cols, two_cols, Concat, true},
        {"bands & columns: both ways", banded, two_cols, Concat, false},
        {"bands & a plain row", banded, list, Concat, false},
        {"rows 3 * columns 3: past the corner one band", three, three_cols, Mul, true},
        {"columns 3 & rows 3", three_cols, three, Concat, true},
        {"rows of errors & columns 2: the errors beside the corner", errors, two_cols, Concat, true},
        {"columns 2 & rows of errors", two_cols, errors, Concat, true},
        {"columns 2 / rows 5", two_cols, five, Div, true},
        {"column bands & rows 3: both ways", banded_cols, three, Concat, false},
    };
    const Workbook wb = new_workbook();
    for (const auto& c : cases) {
        WorkbookEvalHost host(wb, 0);
        EvalContext cut_context(host, 0, 0, 0), full_context(host, 0, 0, 0);
        const Value got = combine_values(cut_context, c.op, c.a, c.b);
        const Value want = combine_values(full_context, c.op, cells_of(c.a), cells_of(c.b));
        EXPECT_EQ(show(cells_of(got)), show(want)) << c.what;
        if (c.stays_cut) {
            EXPECT_TRUE(held_cut(got)) << c.what;
        }
    }
    // One value against the areas, and a sign, keep each band's fill.
    WorkbookEvalHost host(wb, 0);
    EvalContext context(host, 0, 0, 0);
    const Value joined = combine_values(context, Concat, banded, t("s"));
    EXPECT_TRUE(held_cut(joined));
    EXPECT_EQ(show(cells_of(joined)), show(combine_values(context, Concat, cells_of(banded), t("s"))));
    const Value cells = cells_of(combine_values(context, Mul, n(-1), banded));
    EXPECT_EQ(show(cells), show(combine_values(context, Mul, n(-1), cells_of(banded))));
}

}  // namespace
}  // namespace kg::sheet
