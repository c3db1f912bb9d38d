// The nesting limit: the deepest evaluations the limits allow end in #CALC!
// and fit in the evaluation stack, sanitizer builds included.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

// `name` defined as `depth` nested calls of `open`...`close` around itself.
DefinedName nested_name(const std::string& name, const std::string& open, const std::string& close, int depth) {
    std::string f = "=";
    for (int i = 0; i < depth; ++i) f += open;
    f += name;
    for (int i = 0; i < depth; ++i) f += close;
    return DefinedName{name, std::nullopt, f, "", false};
}

Workbook deep_workbook() {
    Workbook wb = new_workbook();
    test::put(wb, "A1", "1");
    // Each name refers to itself through the deepest nesting the parser
    // accepts, so every evaluation runs on until the 400-level limit.
    wb.names.push_back(nested_name("DeepIf", "IF(TRUE,", ")", 240));
    wb.names.push_back(nested_name("DeepIndex", "INDEX(", ",1)", 240));
    wb.names.push_back(nested_name("DeepSum", "SUMPRODUCT(", ")", 240));
    wb.names.push_back(nested_name("DeepParen", "(", ")", 240));
    wb.names.push_back(nested_name("DeepError", "IFERROR(", ",0)", 240));
    wb.names.push_back(nested_name("DeepArray", "IF({TRUE,FALSE},", ",1)", 240));
    wb.names.push_back(nested_name("DeepText", "TEXT(", ",\"0\")", 240));
    wb.names.push_back(nested_name("DeepXlookup", "XLOOKUP(1,A1:A2,", ")", 240));
    wb.names.push_back(nested_name("DeepNeg", "-", "", 240));
    wb.names.push_back(DefinedName{"Loop", std::nullopt, "=Loop+1", "", false});
    return wb;
}

TEST(EvalDepth, SelfReferringNamesEndInCalcOnTheEvaluationStack) {
    const Workbook wb = deep_workbook();
    struct Case {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"=DeepIf", "#CALC!"},    {"=DeepIndex", "#CALC!"}, {"=DeepSum", "#CALC!"},
        {"=DeepParen", "#CALC!"}, {"=DeepError", "0"},      {"=DeepArray", "{#CALC!,1}"},
        {"=DeepText", "#CALC!"},  {"=DeepXlookup", "#CALC!"}, {"=DeepNeg", "#CALC!"},
        {"=Loop", "#CALC!"},
    };
    for (const auto& c : cases) {
        std::string got;
        run_with_eval_stack([&] { got = test::eval_text(wb, c.formula); });
        EXPECT_EQ(got, c.expected) << c.formula;
    }
}

// A recursive LAMBDA name costs three levels a call (the call, the IF, the
// operator) whichever operator carries the recursion, so every one of them
// ends in #CALC! at the same depth. A LAMBDA name spelled like a worksheet
// function ("Fact") is the user's function: its recursion ends in #CALC! too.
TEST(EvalDepth, RecursiveLambdasReachTheLimitAtTheSameDepthWhateverTheOperator) {
    Workbook wb = new_workbook();
    const char* bodies[][2] = {
        {"CountAdd", "=LAMBDA(n,IF(n<=0,0,1+CountAdd(n-1)))"},
        {"CountMul", "=LAMBDA(n,IF(n<=0,1,1*CountMul(n-1)))"},
        {"CountSub", "=LAMBDA(n,IF(n<=0,0,CountSub(n-1)-1))"},
        {"CountPow", "=LAMBDA(n,IF(n<=0,1,CountPow(n-1)^1))"},
        {"CountJoin", "=LAMBDA(n,IF(n<=0,\"\",CountJoin(n-1)&\"\"))"},
    };
    for (const auto& [name, formula] : bodies) wb.names.push_back(DefinedName{name, std::nullopt, formula, "", false});
    wb.names.push_back(DefinedName{"Fact", std::nullopt, "=LAMBDA(n,IF(n<=1,1,n*Fact(n-1)))", "", false});
    const auto eval = [&wb](const std::string& formula) {
        std::string got;
        run_with_eval_stack([&] { got = test::eval_text(wb, formula); });
        return got;
    };
    for (const auto& [name, formula] : bodies) {
        EXPECT_NE(eval("=" + std::string(name) + "(132)"), "#CALC!") << formula;
        EXPECT_EQ(eval("=" + std::string(name) + "(133)"), "#CALC!") << formula;
    }
    EXPECT_EQ(eval("=Fact(5)"), "120");
    EXPECT_EQ(eval("=Fact(1000)"), "#CALC!");
}

TEST(EvalDepth, ANodeAtLevel401GivesCalc) {
    const Workbook wb = new_workbook();
    // 399 parentheses around a literal: the literal is the 400th level.
    Expr e = Expr::number(5);
    for (int i = 0; i < 399; ++i) e = Expr::paren(std::move(e));
    Value v;
    run_with_eval_stack([&] { v = evaluate_expr_at(wb, 0, 0, 0, e); });
    EXPECT_EQ(test::show(v), "5");
    e = Expr::paren(std::move(e));
    run_with_eval_stack([&] { v = evaluate_expr_at(wb, 0, 0, 0, e); });
    EXPECT_EQ(test::show(v), "#CALC!");
}

// The big stack is kept between runs; a run started from inside a run, or
// from several threads at once, still gets a big stack of its own and
// finishes. Each job uses more stack than an ordinary thread has.
std::size_t eval_depth_test_burn_stack(std::size_t levels) {
    volatile char page[4096];
    page[0] = static_cast<char>(levels);
    return levels == 0 ? static_cast<std::size_t>(page[0]) : eval_depth_test_burn_stack(levels - 1) + 1;
}

TEST(EvalDepth, NestedAndConcurrentRunsEachGetTheBigStack) {
    constexpr std::size_t kLevels = 4096;  // about 16 MiB
    std::size_t inner = 0, outer = 0;
    run_with_eval_stack([&] {
        run_with_eval_stack([&] { inner = eval_depth_test_burn_stack(kLevels); });
        outer = eval_depth_test_burn_stack(kLevels);
    });
    EXPECT_EQ(inner, kLevels);
    EXPECT_EQ(outer, kLevels);

    std::atomic<std::size_t> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 20; ++k)
                run_with_eval_stack([&] {
                    if (eval_depth_test_burn_stack(kLevels) == kLevels) ++done;
                });
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(done.load(), 60u);
}

// The kept thread ends at exit once its job is done, so what a job left in
// that thread's own storage (the evaluation's per-thread caches) is
// destroyed before the process ends, not left for the leak check to find
// through a thread still running. The check runs in a fresh process of its
// own (the binary started again for this test alone), whose first run
// starts the kept thread.
TEST(EvalDepth, TheKeptThreadEndsAtExitWithItsStorage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct Told {
                ~Told() { std::fputs("the kept thread's storage went\n", stderr); }
            };
            run_with_eval_stack([] {
                thread_local Told told;
                (void)&told;
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the kept thread's storage went");
}

}  // namespace
}  // namespace kg::sheet
