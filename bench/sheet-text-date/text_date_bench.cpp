// The heaviest calls of the math, text and date families within their
// limits, called through the registry. Each benchmark checks its answer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "components/core/value.h"
#include "components/functions/function_call.h"
#include "components/functions/function_registry.h"

namespace {

using namespace kg::sheet;

Value call(const char* name, std::vector<EvalArg> args) {
    FixedFunctionContext context;
    return call_worksheet_function(*find_function_descriptor(name), args, context);
}

EvalArg number(double x) { return EvalArg{Value::number(x), false}; }
EvalArg text(std::string s) { return EvalArg{Value::text(std::move(s)), false}; }

// 10,000,000 working days with a holiday every week: the week jumps and one
// pass per batch of holidays met.
void BM_WorkdayFarWithHolidays(benchmark::State& state) {
    Array holidays;
    holidays.rows = 1000;
    holidays.cols = 1;
    for (int i = 0; i < 1000; ++i) holidays.data.push_back(Value::number(45293 + 7 * i));  // Tuesdays
    const EvalArg list{Value::array(std::move(holidays)), true};
    for (auto _ : state) {
        const Value v = call("WORKDAY", {number(45292), number(2'000'000), list});
        if (!v.is_number() || v.as_number() != 2'846'692) state.SkipWithError("wrong WORKDAY result");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_WorkdayFarWithHolidays);

// Every digit of a 16,000-character text replaced through a template.
void BM_RegexReplaceLongText(benchmark::State& state) {
    std::string s;
    for (int i = 0; i < 4000; ++i) s += "ab1-";
    for (auto _ : state) {
        const Value v = call("REGEXREPLACE", {text(s), text("(\\d)"), text("<$1>")});
        if (!v.is_text() || v.as_text().size() != s.size() + 2 * 4000) state.SkipWithError("wrong REGEXREPLACE result");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_RegexReplaceLongText);

// A 32,767-character text split into a grid of 4,096 rows.
void BM_TextSplitGrid(benchmark::State& state) {
    std::string s;
    for (int i = 0; i < 4096; ++i) s += i + 1 < 4096 ? "a,bb,c;" : "a,bb,c";
    for (auto _ : state) {
        const Value v = call("TEXTSPLIT", {text(s), text(","), text(";")});
        if (!v.is_array() || v.as_array().rows != 4096 || v.as_array().cols != 3) state.SkipWithError("wrong TEXTSPLIT grid");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_TextSplitGrid);

// The inverse of a 200 x 200 diagonally dominant matrix.
void BM_MinverseSquare(benchmark::State& state) {
    constexpr std::uint64_t n = 200;
    Array m;
    m.rows = m.cols = n;
    for (std::uint64_t r = 0; r < n; ++r)
        for (std::uint64_t c = 0; c < n; ++c) m.data.push_back(Value::number(r == c ? 400.0 : 1.0));
    const EvalArg matrix{Value::array(std::move(m)), false};
    for (auto _ : state) {
        const Value v = call("MINVERSE", {matrix});
        if (!v.is_array() || v.as_array().rows != n) state.SkipWithError("wrong MINVERSE result");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_MinverseSquare);

}  // namespace
