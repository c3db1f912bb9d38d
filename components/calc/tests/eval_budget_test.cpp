// The evaluation's step budget: work that grows faster than the formula (a
// recursion that doubles at each level, an array of millions of cells built
// one lambda call at a time) ends in #CALC! instead of running for minutes
// or taking gigabytes. The tests run with a small budget; the full one is
// timed in bench/sheet-eval.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "base/stop_request.h"
#include "components/calc/eval/workbook_host.h"
#include "components/model/formula/parser.h"
#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

using test::show;

// Evaluates at A1 with the given budgets, as evaluate_expr_at does.
std::string eval_with_budget(const Workbook& wb, std::string_view formula, std::uint64_t budget,
                             std::uint64_t text_budget = kMaxEvalTextBytes) {
    auto parsed = parse_formula(formula, false);
    if (!parsed.ok()) return "parse error";
    WorkbookEvalHost host(wb, 46000);
    EvalContext context(host, 0, 0, 0);
    context.step_budget = budget;
    context.text_byte_budget = text_budget;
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
        {"=ROWS(IF({1,0},A1:A500,0))", "500"},
        {"=ROWS(IF({1,0},A1:A2000,0))", "#CALC!"},  // 2,000 cells read, 4,000 chosen
    };
    for (const auto& c : cases) EXPECT_EQ(eval_with_budget(wb, c.formula, 1'000 * 3), c.expected) << c.formula;
}

// IFS and IFERROR read only what they need: a branch not taken, a pair
// after the true scalar condition, a false pair before an array condition
// and a fallback with nothing to catch cost nothing. Over whole columns a
// choice made cell by cell keeps the cells past the stored ones as one
// tail, not a million cells written out.
TEST(EvalBudget, ConditionsOverArraysSpendOnlyWhatTheyRead) {
    Workbook wb = new_workbook();
    test::put(wb, "A1", "1");
    test::put(wb, "A2", "2");
    test::put(wb, "A3", "3");
    test::put(wb, "B2", "2");
    const std::string costly = doubling(40);
    const struct {
        std::string formula;
        const char* expected;
    } cases[] = {
        {"=IFS(TRUE,1,TRUE," + costly + ")", "1"},
        {"=IFS(FALSE," + costly + ",A1:A3>1,\"big\",TRUE,\"small\")", "{\"small\";\"big\";\"big\"}"},
        {"=IFERROR(A1:A3*2," + costly + ")", "{2;4;6}"},
        {"=IFNA(A1:A3/0," + costly + ")", "{#DIV/0!;#DIV/0!;#DIV/0!}"},
        {"=COUNTIF(IFS(A:A>1,\"big\",TRUE,\"small\"),\"small\")", "1048574"},
        {"=SUM(IFERROR(A:A/B:B,10))", "10485751"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval_with_budget(wb, c.formula, 20'000), c.expected) << c.formula;
}

// SWITCH over one value reads its values up to the match and evaluates only
// the result taken; over a whole column it matches the stored cells and
// once for the cells past them, kept as one tail.
TEST(EvalBudget, SwitchSpendsOnlyWhatItReads) {
    Workbook wb = new_workbook();
    test::put(wb, "A1", "1");
    test::put(wb, "A2", "2");
    const std::string costly = doubling(40);
    const struct {
        std::string formula;
        const char* expected;
    } cases[] = {
        {"=SWITCH(1,1,\"one\",2," + costly + ")", "\"one\""},
        {"=SWITCH(1,1,\"one\"," + costly + ",2)", "\"one\""},
        {"=SWITCH(2,1," + costly + ",2,\"two\"," + costly + ")", "\"two\""},
        {"=SWITCH(A1:A2,1,\"one\",2,\"two\")", "{\"one\";\"two\"}"},
        {"=COUNTIF(SWITCH(A:A,1,\"one\",2,\"two\",\"other\"),\"other\")", "1048574"},
        {"=ROWS(SWITCH(A:A,1,\"one\",\"other\"))", "1048576"},
        {"=SUM(SWITCH(A:A,2,A:A*10,1))", "1048595"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval_with_budget(wb, c.formula, 20'000), c.expected) << c.formula;
}

// The steps an evaluation at A1 spends.
std::uint64_t steps_of(const Workbook& wb, std::string_view formula) {
    auto parsed = parse_formula(formula, false);
    if (!parsed.ok()) return 0;
    WorkbookEvalHost host(wb, 46000);
    EvalContext context(host, 0, 0, 0);
    (void)deref_result(context, eval_expr(context, parsed.value()));
    return context.steps;
}

// Every road into a lambda costs the same: the calls of a LAMBDA held by a
// defined name spend what the calls of the same LAMBDA held by a LET
// variable spend (the name's function is made once per evaluation, not at
// every call), so a recursion through a name ends as soon as through LET.
TEST(EvalBudget, CallsThroughADefinedNameCostWhatTheyCostThroughLet) {
    Workbook wb = new_workbook();
    wb.names.push_back(DefinedName{"Inc", std::nullopt, "=LAMBDA(x,x+1)", "", false});
    wb.names.push_back(DefinedName{"Dbl", std::nullopt, "=LAMBDA(n,IF(n=0,0,Dbl(n-1)+Dbl(n-1)))", "", false});
    std::string calls;
    for (int i = 0; i < 50; ++i) calls += (i ? "+" : "") + std::string("Inc(") + std::to_string(i) + ")";
    // The LET road spends one step more: the LET node itself.
    EXPECT_EQ(steps_of(wb, "=" + calls) + 1, steps_of(wb, "=LET(Inc,LAMBDA(x,x+1)," + calls + ")"));
    EXPECT_EQ(eval_with_budget(wb, "=Dbl(6)", 20'000), "0");
    EXPECT_EQ(eval_with_budget(wb, "=Dbl(40)", 20'000), "#CALC!");
}

// A defined name's formula runs in its own scope: the LET variables and
// lambda parameters of the formula using it are not its own.
TEST(EvalBudget, ANameSeesNoVariableOfItsCaller) {
    Workbook wb = new_workbook();
    wb.names.push_back(DefinedName{"Outer", std::nullopt, "=x", "", false});
    EXPECT_EQ(test::eval_text(wb, "=LET(x,5,Outer)"), "#NAME?");
    EXPECT_EQ(test::eval_text(wb, "=LAMBDA(x,Outer)(5)"), "#NAME?");
}

// Texts built into arrays count their bytes: each is at most 131,068
// bytes, but an array of them could be gigabytes. Texts shared with other
// values (one text placed in every cell) are not counted again.
TEST(EvalBudget, TextsBuiltIntoArraysEndInCalcPastTheTextBudget) {
    Workbook wb = new_workbook();
    test::put(wb, "A1", "abc");
    constexpr std::uint64_t kTextBudget = 1'000'000;
    const struct {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"=ROWS(REPT(\"a\",1000)&SEQUENCE(900))", "900"},
        {"=ROWS(REPT(\"a\",1000)&SEQUENCE(1100))", "#CALC!"},                      // "&" over an array
        {"=ROWS(REPT(\"a\",1000+0*SEQUENCE(1100)))", "#CALC!"},                    // a lifted call
        {"=ROWS(MAP(SEQUENCE(1100),LAMBDA(x,REPT(\"a\",1000))))", "#CALC!"},      // lambda results
        {"=ROWS(MAKEARRAY(1100,1,LAMBDA(r,c,REPT(\"a\",1000))))", "#CALC!"},
        {"=ROWS(SCAN(\"\",SEQUENCE(1100),LAMBDA(a,x,REPT(\"a\",1000))))", "#CALC!"},
        {"=ROWS(TEXT(SEQUENCE(5000),REPT(\"0\",250)))", "#CALC!"},  // formats are at most 255 long
        {"=IFERROR(ROWS(REPT(\"a\",1000)&SEQUENCE(1100)),1)", "#CALC!"},           // not caught on the way
        // One text in every cell, or the cells' own texts, are shared.
        {"=ROWS(IF(SEQUENCE(5000),REPT(\"a\",1000)))", "5000"},
        {"=ROWS(MAP(SEQUENCE(5000),LAMBDA(x,A1)))", "5000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval_with_budget(wb, c.formula, kMaxEvalSteps, kTextBudget), c.expected) << c.formula;
}

// The gigabyte formulas stop early under the real budget, with the error.
TEST(EvalBudget, GigabyteTextArraysAreRefusedUnderTheRealBudget) {
    const Workbook wb = new_workbook();
    for (const char* formula : {"=ROWS(REPT(\"a\",32767)&SEQUENCE(1000000))",
                                "=ROWS(LET(t,REPT(\"b\",32767),MAP(SEQUENCE(1000000),LAMBDA(x,t&x))))"})
        EXPECT_EQ(test::eval_text(wb, formula), "#CALC!") << formula;
}

// The real budget refuses the 16-million-cell MAKEARRAY at once.
TEST(EvalBudget, MakeArrayOfSixteenMillionCellsIsRefused) {
    const Workbook wb = new_workbook();
    EXPECT_EQ(test::eval_text(wb, "=MAKEARRAY(4000,4000,LAMBDA(r,c,r))"), "#CALC!");
    EXPECT_EQ(test::eval_text(wb, "=MAKEARRAY(4001,4000,LAMBDA(r,c,r))"), "#VALUE!");  // over the area limit
}

// Each search for the next match of a pattern costs steps for the bytes it
// may read, the rest of the text: a pattern that reads to the end at every
// match of a long text is refused instead of working for seconds, and the
// many quick searches of an ordinary replacement fit the real budget.
TEST(EvalBudget, PatternSearchesPayForTheTextTheyMayRead) {
    const Workbook wb = new_workbook();
    const struct {
        const char* formula;
        std::uint64_t budget;
        const char* expected;
    } cases[] = {
        {"=REGEXREPLACE(REPT(\"a\",5),\"a*b|a\",\"x\")", 20'000, "\"xxxxx\""},
        {"=LEN(REGEXREPLACE(REPT(\"a\",30000),\"a*b|a\",\"x\"))", 20'000, "#CALC!"},
        {"=ROWS(REGEXEXTRACT(REPT(\"a1\",15000),\"\\d\",1))", 20'000, "#CALC!"},
        {"=IFERROR(REGEXREPLACE(REPT(\"a\",30000),\"a\",\"x\"),1)", 20'000, "#CALC!"},
        {"=REGEXTEST(REPT(\"a\",30000),\"a*b\")", 20'000, "FALSE"},  // one search
        {"=LEN(REGEXREPLACE(REPT(\"a\",32767),\"a\",\"x\"))", kMaxEvalSteps, "32767"},
        {"=ROWS(REGEXEXTRACT(REPT(\"a1\",16000),\"\\d\",1))", kMaxEvalSteps, "16000"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval_with_budget(wb, c.formula, c.budget), c.expected) << c.formula;
}

// A close signal during one long formula (the program's stop request, here
// asked at the formula's first budget point, 65,536 steps in): the rest of
// its budget is spent there, so it ends in #CALC! at once instead of running
// to its ten millionth step. The stop cannot be taken back: a process of its own.
std::atomic<int> g_formula_points{0};
void stop_at_first_formula_point(BudgetPoint where) noexcept {
    if (where == BudgetPoint::Formula && g_formula_points.fetch_add(1) == 0) request_program_stop();
}

TEST(EvalBudget, TheProgramsStopEndsALongFormulaAtItsFirstBudgetPoint) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Workbook wb = new_workbook();
    // Short of the first point, a formula never looks.
    set_budget_point_hook(stop_at_first_formula_point);
    EXPECT_EQ(eval_with_budget(wb, "=" + doubling(10), kMaxEvalSteps), "0");
    EXPECT_EQ(g_formula_points.load(), 0);
    set_budget_point_hook(nullptr);
    EXPECT_EXIT(
        {
            set_budget_point_hook(stop_at_first_formula_point);
            // Billions of calls; within the budget's steps as far as the stop.
            const std::string got = eval_with_budget(wb, "=IFERROR(" + doubling(40) + ",1)", kMaxEvalSteps);
            const int points = g_formula_points.load();
            std::fprintf(stderr, "%s after %d budget points\n", got.c_str(), points);
            _exit(got == "#CALC!" && points == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "#CALC! after 1 budget points");
}

}  // namespace
}  // namespace kg::sheet
