// The evaluation's step budget: work that grows faster than the formula (a
// recursion that doubles at each level, an array of millions of cells built
// one lambda call at a time) ends in #CALC! instead of running for minutes
// or taking gigabytes. The tests run with a small budget; the full one is
// timed in bench/sheet-eval.
#include <gtest/gtest.h>

#include "components/calc/eval/workbook_host.h"
#include "components/model/formula/parser.h"
#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

using test::show;

// Evaluates at A1 with the given budget, as evaluate_expr_at does.
std::string eval_with_budget(const Workbook& wb, std::string_view formula, std::uint64_t budget) {
    auto parsed = parse_formula(formula, false);
    if (!parsed.ok()) return "parse error";
    WorkbookEvalHost host(wb, 46000);
    EvalContext context(host, 0, 0, 0);
    context.step_budget = budget;
    const Value v = deref_result(context, eval_expr(context, parsed.value()));
    return show(budget_spent(context) ? Value::error(CellError::Calc) : v);
}

std::string doubling(int n) {
    return "LET(f,LAMBDA(f,n,IF(n=0,0,f(f,n-1)+f(f,n-1))),f(f," + std::to_string(n) + "))";
}

TEST(EvalBudget, ExponentialRecursionEndsInCalc) {
    const Workbook wb = new_workbook();
    constexpr std::uint64_t kBudget = 20'000;
    const struct {
        std::string formula;
        const char* expected;
    } cases[] = {
        {"=" + doubling(6), "0"},  // 127 calls: within the budget
        {"=" + doubling(40), "#CALC!"},
        // Once the budget is spent nothing on the way turns the result back into a value.
        {"=IFERROR(" + doubling(40) + ",1)", "#CALC!"},
        {"=ISERROR(" + doubling(40) + ")", "#CALC!"},
        {"=IF(ISERROR(" + doubling(40) + "),1,2)", "#CALC!"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval_with_budget(wb, c.formula, kBudget), c.expected) << c.formula;
}

// Array elements count against the budget before they are built.
TEST(EvalBudget, ArraysOverTheBudgetAreRefusedBeforeTheyAreBuilt) {
    Workbook wb = new_workbook();
    test::put(wb, "A1", "1");
    test::put(wb, "A2000", "2");
    const struct {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"=MAKEARRAY(2,3,LAMBDA(r,c,r*10+c))", "{11,12,13;21,22,23}"},
        {"=ROWS(MAKEARRAY(100,31,LAMBDA(r,c,r)))", "#CALC!"},
        {"=ROWS(MAP(A1:A500,LAMBDA(x,x)))", "500"},
        {"=ROWS(MAP(A1:A2000,LAMBDA(x,x)))", "#CALC!"},
        {"=SUM(A1:A999*1)", "1"},
        {"=SUM(A1:A2000*1)", "#CALC!"},             // 2,000 cells read, 2,000 more built
        {"=ROWS(SCAN(0,A1:A900,LAMBDA(a,x,a+x)))", "#CALC!"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval_with_budget(wb, c.formula, 1'000 * 3), c.expected) << c.formula;
}

// The real budget refuses the 16-million-cell MAKEARRAY at once.
TEST(EvalBudget, MakeArrayOfSixteenMillionCellsIsRefused) {
    const Workbook wb = new_workbook();
    EXPECT_EQ(test::eval_text(wb, "=MAKEARRAY(4000,4000,LAMBDA(r,c,r))"), "#CALC!");
    EXPECT_EQ(test::eval_text(wb, "=MAKEARRAY(4001,4000,LAMBDA(r,c,r))"), "#VALUE!");  // over the area limit
}

}  // namespace
}  // namespace kg::sheet
