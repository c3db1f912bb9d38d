// What hostile formulas cost: a recursion that doubles at every level and a
// 16-million-cell MAKEARRAY both end in #CALC! through the evaluation's step
// budget. Bounds: the recursion in under 10 s of wall time, and the
// process's peak memory under 256 MB after both.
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

}  // namespace

BENCHMARK_MAIN();
