// What hostile formulas cost: a recursion that doubles at every level (through
// LET and through a defined name) and a 16-million-cell MAKEARRAY end in
// #CALC! through the evaluation's step budget, and arrays of gigabytes of
// text through its text budget. Bounds: the recursion in under 10 s of wall
// time, the name's no slower than twice the LET's; the process's peak
// memory under 256 MB after the MAKEARRAY and under 512 MB after the texts.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "components/calc/eval/evaluator.h"
#include "components/model/workbook/workbook.h"

namespace {

using namespace kg::sheet;

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_DoublingRecursionEndsInCalc(benchmark::State& state) {
    const Workbook wb = new_workbook();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Value v =
            evaluate_formula_text_at(wb, 0, 0, 0, "=LET(f,LAMBDA(f,n,IF(n=0,0,f(f,n-1)+f(f,n-1))),f(f,40))");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!v.is_error() || v.as_error() != CellError::Calc) state.SkipWithError("the budget did not end it in #CALC!");
        if (seconds > 10) state.SkipWithError("over 10 s");
    }
}
BENCHMARK(BM_DoublingRecursionEndsInCalc)->Unit(benchmark::kMillisecond)->Iterations(1);

double seconds_to_calc(const Workbook& wb, const char* formula, benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    const Value v = evaluate_formula_text_at(wb, 0, 0, 0, formula);
    if (!v.is_error() || v.as_error() != CellError::Calc) state.SkipWithError("the budget did not end it in #CALC!");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DoublingRecursionThroughANameEndsInCalc(benchmark::State& state) {
    Workbook wb = new_workbook();
    wb.names.push_back(DefinedName{"F", std::nullopt, "=LAMBDA(n,IF(n=0,0,F(n-1)+F(n-1)))", "", false});
    for (auto _ : state) {
        const double by_name = seconds_to_calc(wb, "=F(40)", state);
        const double by_let = seconds_to_calc(wb, "=LET(f,LAMBDA(f,n,IF(n=0,0,f(f,n-1)+f(f,n-1))),f(f,40))", state);
        state.counters["name_s"] = by_name;
        state.counters["let_s"] = by_let;
        if (by_name > 2 * by_let + 0.05) state.SkipWithError("the name's road costs more than twice LET's");
    }
}
BENCHMARK(BM_DoublingRecursionThroughANameEndsInCalc)->Unit(benchmark::kMillisecond)->Iterations(1);


void BM_SixteenMillionCellMakeArray(benchmark::State& state) {
    const Workbook wb = new_workbook();
    for (auto _ : state) {
        const Value v = evaluate_formula_text_at(wb, 0, 0, 0, "=MAKEARRAY(4000,4000,LAMBDA(r,c,r))");
        if (!v.is_error() || v.as_error() != CellError::Calc) state.SkipWithError("not refused");
        if (peak_rss_mb() > 256) state.SkipWithError("peak memory over 256 MB");
    }
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_SixteenMillionCellMakeArray)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GigabyteTextArraysEndInCalc(benchmark::State& state) {
    const Workbook wb = new_workbook();
    for (auto _ : state) {
        for (const char* formula : {"=ROWS(REPT(\"a\",32767)&SEQUENCE(1000000))",
                                    "=ROWS(MAP(SEQUENCE(1000000),LAMBDA(x,REPT(\"b\",32767))))",
                                    "=ROWS(REPT(\"c\",32767+0*SEQUENCE(1000000)))"})
            (void)seconds_to_calc(wb, formula, state);
        if (peak_rss_mb() > 512) state.SkipWithError("peak memory over 512 MB");
    }
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_GigabyteTextArraysEndInCalc)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
