// What a formula reads (for the dependency graph), the volatile calls a host
// is told about, and formula criteria of the database functions.
#include <gtest/gtest.h>

#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/workbook_host.h"
#include "components/model/formula/parser.h"
#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

std::string areas_text(const ExprReferences& refs) {
    std::string out;
    for (const Area& a : refs.areas) {
        if (!out.empty()) out += " ";
        out += std::to_string(a.sheet) + "!" + range_ref_to_a1(a.rect());
    }
    return out + (refs.is_volatile ? " volatile" : "");
}

TEST(EvalDependencies, CollectedAreasAndVolatility) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    wb.push_sheet(new_sheet("Sheet3"));
    wb.names.push_back(DefinedName{"Twice", std::nullopt, "=LAMBDA(x,x*Z9)", "", false});
    struct Case {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"=A1+B2:C3", "0!A1 0!B2:C3"},
        {"=Sheet2!A1", "1!A1"},
        {"=Nope!A1", ""},
        {"=SUM(Sheet1:Sheet3!A1)", "0!A1 1!A1 2!A1"},
        {"=SUM(A:A)", "0!A:A"},
        {"=A1:INDEX(B:B,5)", "0!A:B"},
        {"=SUMIF(A1:A3,\">0\",B1)", "0!B1:B3 0!A1:A3 0!B1"},
        {"=SUMIF(A1:A3,\">0\",\"x\")", "0!A1:A3"},
        {"=SUMIF(A1:A3,\">0\",OFFSET(B1,0,0))", "0!A1:A3 0!B1 volatile"},
        {"=SUMIF(A1:A3,\">0\",IF(TRUE,B1))", "0!A1:A3 0!B1 volatile"},
        {"=Rate*2", " volatile"},
        {"=Sales[Qty]", " volatile"},
        {"=NOW()", " volatile"},
        {"=INDIRECT(\"A1\")", " volatile"},
        // A LAMBDA held by a defined name reads what its formula reads; a
        // function the engine does not know reads its arguments.
        {"=Twice(1)", " volatile"},
        {"=FOO(A1)", "0!A1"},
        {"=IF(A1,B1,C1)", "0!A1 0!B1 0!C1"},
    };
    for (const auto& c : cases) {
        const Expr e = parse_formula(c.formula, false).value();
        EXPECT_EQ(areas_text(collect_expr_references(wb, 0, e)), c.expected) << c.formula;
    }
}

class RecordingHost : public WorkbookEvalHost {
public:
    using WorkbookEvalHost::WorkbookEvalHost;
    void note_volatile(EvalContext&, std::string_view function) override { notes += std::string(function) + " "; }
    std::string notes;
};

TEST(EvalDependencies, VolatileCallsAreNotedBeforeTheyRun) {
    const Workbook wb = new_workbook();
    RecordingHost host(wb, 45000.5);
    EvalContext context(host, 0, 0, 0);
    for (const char* f : {"=OFFSET(A1,1,1)", "=INDIRECT(\"B2\")", "=NOW()", "=RAND()", "=SUM(1)"}) {
        eval_expr(context, parse_formula(f, false).value());
    }
    EXPECT_EQ(host.notes, "OFFSET INDIRECT NOW RAND ");
}

TEST(EvalDependencies, RandomNumbersRepeatFromTheFixedSeed) {
    std::uint64_t a = kOneOffRandomSeed, b = kOneOffRandomSeed;
    for (int i = 0; i < 5; ++i) {
        const double x = next_xorshift_random(a);
        EXPECT_EQ(x, next_xorshift_random(b));
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
}

TEST(EvalDependencies, DatabaseFormulaCriteria) {
    Workbook wb = new_workbook();
    // Criteria range E1:E2: a blank header and the formula =Amount>B2, written
    // for the first record (row 2) of a database whose column is "Amount".
    test::put(wb, "B2", "10");
    test::put(wb, "B3", "20");
    test::put(wb, "E2", "=Amount>B2");
    test::put(wb, "E3", "7");
    WorkbookEvalHost host(wb, 0);
    EvalContext context(host, 0, 9, 9);
    const Array database{3, 1, {Value::text(" Amount "), Value::number(15), Value::number(15)}};
    EvalFunctionContext criteria(context, Area{0, 0, 4, 2, 4});
    EXPECT_EQ(criteria.criterion_formula_matches(1, 0, database, 1), 1);  // 15 > B2 (10)
    EXPECT_EQ(criteria.criterion_formula_matches(1, 0, database, 2), 0);  // 15 > B3 (20)
    EXPECT_EQ(criteria.criterion_formula_matches(0, 0, database, 1), 2);  // no formula in E1
    EXPECT_EQ(criteria.criterion_formula_matches(2, 0, database, 1), 2);  // E3 holds a constant
    EXPECT_EQ(criteria.criterion_formula_matches(3, 0, database, 1), 2);  // outside the criteria range
    EvalFunctionContext none(context, std::nullopt);
    EXPECT_EQ(none.criterion_formula_matches(1, 0, database, 1), 2);
    EXPECT_EQ(none.now(), 0.0);
    EXPECT_FALSE(none.uses_1904_dates());
}

}  // namespace
}  // namespace kg::sheet
