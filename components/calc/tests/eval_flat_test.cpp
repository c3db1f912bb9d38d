// The direct steps eval_formula_value takes for numbers, value operators, IF,
// ROW(), MOD, an exact VLOOKUP into a reference and the SUM of one reference
// against the general evaluator (every node through eval_expr): the same
// value, the same steps charged and the depth given back, over formulas that
// meet numbers, text, booleans, empty cells, errors, extreme numbers, arrays
// and references, under small step budgets and at the nesting limit. The
// host finds lookup rows from an index, as the recalculation's does, so
// that a found row answers a lookup without the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/calc/eval/workbook_host.h"
#include "components/calc/tests/eval_support.h"
#include "components/model/formula/parser.h"

namespace kg::sheet {
namespace {

using test::put;
using test::show;

struct Outcome {
    std::string value;
    std::uint64_t steps = 0;
    std::uint64_t depth = 0;
};

// Finds a needle in a column by plain equality (the same answer for both
// ways of evaluating is all these tests need).
class IndexedHost final : public WorkbookEvalHost {
public:
    using WorkbookEvalHost::WorkbookEvalHost;
    std::optional<ColumnMatch> find_in_column(std::uint64_t sheet, const RangeRef& table, const Value& needle,
                                              std::uint32_t) override {
        const std::vector<Value> column = read_area(sheet, RangeRef{table.start, {table.end.row, table.start.col}});
        for (std::uint32_t i = 0; i < column.size(); ++i) {
            if (values_equal(column[i], needle)) return ColumnMatch{i, std::nullopt};
        }
        return ColumnMatch{};
    }
};

Outcome evaluate(const Workbook& wb, const Expr& tree, bool flat, std::uint64_t budget) {
    IndexedHost host(wb, 46000);
    EvalContext context(host, 0, 4, 2);  // C5
    context.step_budget = budget;
    context.flat_steps = flat;
    const Value v = eval_formula_value(context, tree);
    return {show(v), context.steps, context.depth};
}

Workbook sample_book() {
    Workbook wb = new_workbook();
    put(wb, "A1", "5");
    put(wb, "A2", "-2.5");
    put(wb, "A3", "abc");
    put(wb, "A4", "'12");
    put(wb, "A5", "TRUE");
    // A6 empty
    put(wb, "A7", "=NA()", Value::error(CellError::NA));
    put(wb, "A8", "1E+308");
    put(wb, "A9", "-1E+308");
    put(wb, "A10", "0");
    put(wb, "A11", "1E-300");
    put(wb, "A12", "FALSE");
    put(wb, "B1", "7");
    put(wb, "B2", "=A1*2", Value::number(10));
    // A tall table D1:E20: D holds 1..20, E numbers, text, an error, a
    // boolean and an empty cell (E4).
    for (int r = 1; r <= 20; ++r) {
        const std::string row = std::to_string(r);
        put(wb, "D" + row, row);
        if (r == 4) continue;
        put(wb, "E" + row, r == 5 ? "x" : r == 6 ? "=NA()" : r == 7 ? "TRUE" : std::to_string(r * 10),
            r == 6 ? Value::error(CellError::NA) : Value());
    }
    return wb;
}

const std::vector<std::string>& formulas() {
    static const std::vector<std::string> list = {
        // operators over every kind of operand
        "=A1*2+1", "=A1-B1*A2/4", "=A1+A3", "=A1+A4", "=A1+A5", "=A1+A6", "=A6-A6", "=A7+1", "=1+A7",
        "=A8*10", "=A9-A8", "=A8+A9", "=1/A10", "=A10/A10", "=A11*A11", "=A11/A8", "=-A1+1", "=A1%*2",
        "=A1^2", "=0^-1", "=A1&A3", "=A3&1", "=(A1+1)*2", "=A2*-1-2.5", "=1+2+3+4+5+6+7+8+9+10+11+12",
        "=A1>A2", "=A1=5", "=A1<>B1", "=0.1+0.2=0.3", "=A1>=5", "=A1<B1", "=A2<=A1", "=A1<>5", "=A8*10>1",
        "=A3>A1", "=A1<=A6", "=A5>=A12", "=A5=TRUE", "=A1*A5-A12",
        "={1,2}*A1+1", "=A1:A2+1", "=B1:B2*2", "=A1+\"x\"", "=5", "=-0", "=A1",
        // IF: conditions of each kind, absent and missing branches, references and arrays chosen
        "=IF(A1>3,A1-3,A1)", "=IF(A1>10,A1-3,A1)", "=IF(A1,1,2)", "=IF(A10,1,2)", "=IF(A3,1,2)",
        "=IF(A4,1,2)", "=IF(A5,A3,A1)", "=IF(A12,A3,A6)", "=IF(A6,1,2)", "=IF(A7,1,2)", "=IF(A1>3,,2)",
        "=IF(A1<3,1)", "=IF(A1>3)", "=IF(A1<3,1,)", "=IF(A1>3,A1:A2,0)", "=IF({1,0},A1,A2)", "=IF(A1:A2>0,1,2)",
        "=IF(A1>3,1/0,2)", "=IF(1/0,1,2)", "=IF(\"TRUE\",1,2)", "=IF(A8*10,1,2)", "=IF(A1,IF(A2,IF(A10,1,2),3),4)",
        "=IF(A1>3,\"big\",\"small\")", "=IF(A5,B2,B1)+1", "=IF()", "=IF(1,2,3,4)", "=if(A1>3,1,2)",
        // ROW and MOD
        "=ROW()", "=ROW()*7", "=ROW(A3)", "=ROW(A1:A3)", "=MOD(ROW()*7,10)+1", "=MOD(A1,3)", "=MOD(-7,3)",
        "=MOD(7,-3)", "=MOD(A2,1)", "=MOD(A1,0)", "=MOD(A1,A6)", "=MOD(A6,2)", "=MOD(A1,A3)", "=MOD(A4,5)",
        "=MOD(A5,2)", "=MOD(A7,2)", "=MOD(2,A7)", "=MOD(A8,3)", "=MOD(1E+308,1E-308)", "=MOD(A11,A8)",
        "=MOD({5,7},3)", "=MOD(A1:A2,3)", "=MOD(B1:B2,A1)", "=MOD(A1)", "=MOD(A1,2,3)", "=MOD((A1),2)",
        "=MOD(IF(A1>3,B1,A1),4)", "=MOD(MOD(17,5),MOD(9,4))", "=MOD(\"9\",4)", "=MOD(TRUE,2)", "=mod(5,3)",
        // flat nodes inside other calls, and other calls inside flat nodes
        "=VLOOKUP(MOD(ROW()*7,3)+1,A1:B3,2,FALSE)", "=SUM(MOD(A1,3)+1,B1:B2)", "=IF(MOD(A1,2)=1,\"odd\",\"even\")",
        "=ABS(A2)*2+MOD(A1,4)", "=SUMIF(A1:A3,\">0\",B1:B3)+1", "=IFERROR(1/A10,MOD(A1,3))", "=LEN(A3)+ROW()",
        "=LET(x,A1,IF(x>3,x*2,x))", "=INDEX(A1:A3,MOD(4,3))", "=A1+SUM(A1:A2)*IF(A5,2,3)",
        // exact VLOOKUP: found rows of each kind of cell, no match, needles of
        // each kind, columns outside the table, short and whole-column tables
        "=VLOOKUP(MOD(ROW()*7,20)+1,D1:E20,2,FALSE)", "=VLOOKUP(3,D1:E20,2,FALSE)", "=VLOOKUP(3,D1:E20,2,0)",
        "=VLOOKUP(4,D1:E20,2,FALSE)", "=VLOOKUP(5,D1:E20,2,FALSE)", "=VLOOKUP(6,D1:E20,2,FALSE)",
        "=VLOOKUP(7,D1:E20,2,FALSE)", "=VLOOKUP(2+1,D1:E20,1,FALSE)", "=VLOOKUP(99,D1:E20,2,FALSE)",
        "=VLOOKUP(A7+0,D1:E20,2,FALSE)", "=VLOOKUP(A1&\"\",D1:E20,2,FALSE)", "=VLOOKUP(1/0,D1:E20,2,FALSE)",
        "=VLOOKUP({1,2}+0,D1:E20,2,FALSE)", "=VLOOKUP(3,D1:E20,3,FALSE)", "=VLOOKUP(3,D1:E20,0,FALSE)",
        "=VLOOKUP(3,D1:E20,1.9,FALSE)", "=VLOOKUP(3,D1:E20,-1,FALSE)", "=VLOOKUP(3,D1:E3,2,FALSE)",
        "=VLOOKUP(3,D:E,2,FALSE)", "=VLOOKUP(3,E20:D1,2,FALSE)", "=VLOOKUP(3,D1:E20,2,TRUE)",
        "=VLOOKUP(3,D1:E20,2,FALSE)*2+1", "=IF(A1>3,VLOOKUP(MOD(A1,20)+1,D1:E20,2,FALSE),0)", "=vlookup(3,D1:E20,2,FALSE)",
        // SUM of one reference: columns, rows, one cell, errors and text among the cells
        "=SUM(D1:D20)", "=SUM(A1:A12)", "=SUM(A1:A6)", "=SUM(A1)", "=SUM(A3)", "=SUM(A7)", "=SUM(D:D)",
        "=SUM(D1:E3)", "=SUM(B1:B2)+1", "=SUM(D20:D1)", "=sum(D1:D20)",
    };
    return list;
}

TEST(EvalFlatSteps, SameValueStepsAndDepthAsTheGeneralEvaluator) {
    const Workbook wb = sample_book();
    for (const std::string& text : formulas()) {
        auto parsed = parse_formula(text, false);
        ASSERT_TRUE(parsed.ok()) << text;
        // Budgets cutting the evaluation after each of its first steps, and the full one.
        const Outcome general = evaluate(wb, parsed.value(), false, kMaxEvalSteps);
        for (std::uint64_t budget = 0; budget <= general.steps + 1; ++budget) {
            const Outcome a = evaluate(wb, parsed.value(), false, budget);
            const Outcome b = evaluate(wb, parsed.value(), true, budget);
            EXPECT_EQ(b.value, a.value) << text << " budget " << budget;
            EXPECT_EQ(b.steps, a.steps) << text << " budget " << budget;
            EXPECT_EQ(b.depth, 0u) << text;
        }
        const Outcome flat = evaluate(wb, parsed.value(), true, kMaxEvalSteps);
        EXPECT_EQ(flat.value, general.value) << text;
        EXPECT_EQ(flat.steps, general.steps) << text;
    }
}

TEST(EvalFlatSteps, NestingLimitAsTheGeneralEvaluator) {
    const Workbook wb = sample_book();
    const Expr a1 = parse_formula("=A1", false).value();
    // Built as trees: the parser refuses such nesting before the evaluator meets it.
    for (const int levels : {398, 399, 400, 401}) {
        const Expr table = parse_formula("=D1:E20", false).value();
        Expr ifs = a1, mods = a1, operators = Expr::number(1), lookups = Expr::number(3), sums = a1;
        for (int k = 0; k < levels; ++k) {
            ifs = Expr::func("IF", {a1, std::move(ifs)});
            mods = Expr::func("MOD", {std::move(mods), Expr::number(3)});
            // Each needle is the lookup below it, found in the table's first column.
            lookups = Expr::func("VLOOKUP", {Expr::binary(BinaryOp::Add, std::move(lookups), Expr::number(0)), table,
                                             Expr::number(1), Expr::boolean(false)});
            sums = Expr::binary(BinaryOp::Add, Expr::func("SUM", {table}), std::move(sums));
            // A right operand nests: a left one would only lengthen the chain.
            operators = Expr::binary(BinaryOp::Mul, a1, Expr::binary(BinaryOp::Add, std::move(operators), Expr::number(1)));
        }
        for (const Expr* tree : {&ifs, &mods, &operators, &lookups, &sums}) {
            const Outcome a = evaluate(wb, *tree, false, kMaxEvalSteps);
            const Outcome b = evaluate(wb, *tree, true, kMaxEvalSteps);
            EXPECT_EQ(b.value, a.value) << levels;
            EXPECT_EQ(b.steps, a.steps) << levels;
        }
    }
}

}  // namespace
}  // namespace kg::sheet
