// LET, LAMBDA, calls of lambda values, ISOMITTED and the lambda array
// functions.
#include <gtest/gtest.h>

#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

TEST(EvalLambda, LetLambdaAndArrayFunctions) {
    Workbook wb = new_workbook();
    test::put(wb, "A1", "1");
    test::put(wb, "A2", "2");
    test::put(wb, "A3", "3");
    wb.names.push_back(DefinedName{"MyFact", std::nullopt, "=LAMBDA(n,IF(n<=1,1,n*MyFact(n-1)))", "", false});
    wb.names.push_back(DefinedName{"Twice", std::nullopt, "=LAMBDA(x,x*2)", "", false});
    // Spelled like worksheet functions: the user's LAMBDA is called; a name
    // that holds no LAMBDA leaves the function alone.
    wb.names.push_back(DefinedName{"Abs", std::nullopt, "=lambda(x,x*10)", "", false});
    wb.names.push_back(DefinedName{"Sign", std::nullopt, "=5", "", false});
    wb.names.push_back(DefinedName{"Mod", std::nullopt, "=LAMBDA(a,b,a+b)", "", false});
    struct Case {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"=LET(x,2,y,x+1,x*y)", "6"},
        {"=LET(x,1,LET(x,5,x)+x)", "6"},             // inner bindings shadow, then end
        {"=LET(r,A1:A3,SUM(r))", "6"},               // a bound reference stays one
        {"=LET(1,2,3)", "#VALUE!"},
        {"=LET(x,1)", "#VALUE!"},
        {"=LET(f,LAMBDA(x,x+1),f(3))", "4"},
        {"=LAMBDA(x,y,x*y)(3,4)", "12"},
        {"=LAMBDA(x,x)(1,2)", "#VALUE!"},
        {"=LAMBDA(x,ISOMITTED(x))()", "TRUE"},
        {"=LAMBDA(x,ISOMITTED(x))(1)", "FALSE"},
        {"=LAMBDA(x,x)", "#CALC!"},                  // a lambda is no cell value
        {"=LET(k,10,LAMBDA(x,x+k))(1)", "11"},       // captured scope
        {"=Twice(21)", "42"},
        {"=MyFact(5)", "120"},
        {"=MyFact(1000)", "#CALC!"},                   // recursion ends at the nesting limit
        {"=ABS(-2)", "-20"},
        {"=SIGN(-2)", "-1"},
        {"=MOD(5,3)", "8"},
        {"=MAP({1,2;3,4},LAMBDA(v,v*10))", "{10,20;30,40}"},
        {"=MAP({1,2},{10;20},LAMBDA(a,b,a+b))", "{11,12;21,22}"},
        {"=REDUCE(0,A1:A3,LAMBDA(acc,v,acc+v))", "6"},
        {"=SCAN(0,{1,2,3},LAMBDA(acc,v,acc+v))", "{1,3,6}"},
        {"=BYROW({1,2;3,4},LAMBDA(r,SUM(r)))", "{3;7}"},
        {"=BYCOL({1,2;3,4},SUM)", "{4,6}"},
        {"=MAKEARRAY(2,3,LAMBDA(r,c,r*10+c))", "{11,12,13;21,22,23}"},
        {"=MAKEARRAY(0,3,LAMBDA(r,c,1))", "#VALUE!"},
        {"=REDUCE(0,{1,2},LAMBDA(a,a))", "#VALUE!"},
        {"=MAP({1,2},5)", "#VALUE!"},
        {"=ISOMITTED(A1)", "FALSE"},
    };
    for (const auto& c : cases) {
        std::string got;
        run_with_eval_stack([&] { got = test::eval_text(wb, c.formula); });
        EXPECT_EQ(got, c.expected) << c.formula;
    }
}

}  // namespace
}  // namespace kg::sheet
