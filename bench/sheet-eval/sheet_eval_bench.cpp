// The formula evaluator at volume: a million simple arithmetic formulas and
// a hundred thousand SUMIFS, each evaluated at its own cell of a workbook
// through evaluate_expr_at (a fresh host per formula, as one-off evaluations
// run). Each benchmark checks its answer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "components/calc/eval/evaluator.h"
#include "components/core/cell_input.h"
#include "components/model/formula/parser.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace {

using namespace kg::sheet;

constexpr std::uint32_t kRows = 1000;
const char* const kRegions[] = {"North", "East", "South", "West"};

// A1:A1000 region texts, B1:B1000 amounts i % 100, C1:C1000 i.
struct Fixture {
    Workbook wb = new_workbook();
    std::vector<Expr> arithmetic;  // one per row: =B{r}*2+C{r}/4-1
    Expr sumifs;
    double arithmetic_total = 0;   // sum over all rows of the arithmetic results
    double sumifs_expected = 0;

    Fixture() {
        Sheet& s = *wb.sheet_mut(0);
        for (std::uint32_t r = 0; r < kRows; ++r) {
            const double amount = r % 100, index = r;
            set_value_keep_style(s, r, 0, Value::text(kRegions[r % 4]));
            set_value_keep_style(s, r, 1, Value::number(amount));
            set_value_keep_style(s, r, 2, Value::number(index));
            const std::string row = std::to_string(r + 1);
            arithmetic.push_back(parse_formula("=B" + row + "*2+C" + row + "/4-1", false).value());
            arithmetic_total += amount * 2 + index / 4 - 1;
            if (r % 4 == 1 && amount >= 50) sumifs_expected += index;
        }
        sumifs = parse_formula("=SUMIFS(C1:C1000,A1:A1000,\"East\",B1:B1000,\">=50\")", false).value();
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void BM_MillionArithmeticFormulas(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        double total = 0;
        for (int round = 0; round < 1000; ++round) {
            for (std::uint32_t r = 0; r < kRows; ++r) {
                const Value v = evaluate_expr_at(f.wb, 0, r, 5, f.arithmetic[r]);
                total += v.is_number() ? v.as_number() : 1e300;
            }
        }
        if (total != f.arithmetic_total * 1000) state.SkipWithError("wrong arithmetic total");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_MillionArithmeticFormulas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HundredThousandSumifs(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        for (int i = 0; i < 100'000; ++i) {
            const Value v = evaluate_expr_at(f.wb, 0, static_cast<std::uint32_t>(i % kRows), 6, f.sumifs);
            if (!v.is_number() || v.as_number() != f.sumifs_expected) {
                state.SkipWithError("wrong SUMIFS result");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_HundredThousandSumifs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
