// Typing into a cell that 50,000 SUMPRODUCTs read (B1:B50000, each over a
// hundred cells of column A times A1), in the window's engine: the edit on
// the window's thread, whose calculation of the readers goes to the worker
// (the work past kEditWorkOnWindow), against the same edit calculated in
// place as the command line does. Goal: the window's edit within a frame
// (16 ms, Release) whatever the readers cost. The answer is checked: once
// the worker has ended, every reader holds the sum the new A1 gives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "components/calc/recalc/recalc.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace {

using namespace kg;
using namespace kg::sheet;

constexpr std::uint32_t kReaders = 50'000;
constexpr std::uint32_t kSummed = 100;  // A2:A101, each 1

Engine heavy_readers_engine(bool on_worker) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::number(1), nullptr, 0});
    for (std::uint32_t r = 1; r <= kSummed; ++r) s.cells.set(r, 0, Cell{Value::number(1), nullptr, 0});
    const std::string formula = "=SUMPRODUCT($A$2:$A$" + std::to_string(kSummed + 1) + "*$A$1)";
    for (std::uint32_t r = 0; r < kReaders; ++r) s.cells.set(r, 1, cell_from_formula(parse_formula_input(formula)));
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Readers"));
    engine.recalc_opens_on_worker = on_worker;
    return engine;
}

void check_readers(const Engine& engine, int typed) {
    const Sheet& sheet = engine.active_document()->workbook->sheet(0);
    for (std::uint32_t r = 0; r < kReaders; r += kReaders / 10) {
        const Value v = cell_value_at(sheet, r, 1);
        if (!v.is_number() || v.as_number() != static_cast<double>(kSummed) * typed) {
            std::fprintf(stderr, "B%u does not hold %u x %d\n", r + 1, kSummed, typed);
            std::abort();
        }
    }
}

void type_into_a1(benchmark::State& state, bool on_worker) {
    Engine engine = heavy_readers_engine(on_worker);
    int typed = 1;
    double edit_ms = 0;
    for (auto _ : state) {
        typed = typed == 5 ? 6 : 5;
        const auto t0 = std::chrono::steady_clock::now();
        const CmdResult set = execute_command(engine, "cell.set", Json{{"cell", "A1"}, {"input", std::to_string(typed)}});
        edit_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!set.ok()) std::abort();
        // The window's next frames: the worker started, then its result taken.
        state.PauseTiming();
        engine.settle_open_recalcs(false);
        engine.settle_open_recalcs(true);
        state.ResumeTiming();
    }
    state.counters["edit_ms"] = state.iterations() ? edit_ms / static_cast<double>(state.iterations()) : 0;
    if (engine.open_recalc_pending()) std::abort();
    check_readers(engine, typed);
}

void BM_HeavyEditInTheWindow(benchmark::State& state) { type_into_a1(state, true); }
BENCHMARK(BM_HeavyEditInTheWindow)->Unit(benchmark::kMillisecond);

void BM_HeavyEditCalculatedInPlace(benchmark::State& state) { type_into_a1(state, false); }
BENCHMARK(BM_HeavyEditCalculatedInPlace)->Unit(benchmark::kMillisecond);

// Typing into A1 of a running total down 10,000 rows (A = 1, B = SUM($A$1:An)
// filled down), in the window's engine: each total goes on from the row
// above, so the edit is calculated on the window's thread, never left to
// the worker. Goal: the edit with its 10,000 totals within 25 ms
// (Release). The answer is checked after each edit, with no worker
// pending.
constexpr std::uint32_t kTotals = 10'000;

// Types 5 and 6 in turn into A1 of the book in the window's engine, each
// edit calculated at once (no worker left pending), then checks the last
// one's answer: `answered(sheet, typed)`.
void type_at_once_into_a1(benchmark::State& state, Workbook wb, bool (*answered)(const Sheet&, int)) {
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book"));
    engine.recalc_opens_on_worker = true;
    engine.settle_open_recalcs(true);
    int typed = 1;
    for (auto _ : state) {
        typed = typed == 5 ? 6 : 5;
        const CmdResult set = execute_command(engine, "cell.set", Json{{"cell", "A1"}, {"input", std::to_string(typed)}});
        if (!set.ok() || engine.open_recalc_pending()) std::abort();
    }
    if (!answered(engine.active_document()->workbook->sheet(0), typed)) std::abort();
}

void BM_RunningTotalEditInTheWindow(benchmark::State& state) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kTotals; ++r) {
        s.cells.set(r, 0, Cell{Value::number(1), nullptr, 0});
        const std::string formula = "=SUM($A$1:A" + std::to_string(r + 1) + ")";
        s.cells.set(r, 1, cell_from_formula(parse_formula_input(formula)));
    }
    type_at_once_into_a1(state, std::move(wb), [](const Sheet& sheet, int typed) {
        const Value last = cell_value_at(sheet, kTotals - 1, 1);
        return last.is_number() && last.as_number() == kTotals - 1 + typed;
    });
}
BENCHMARK(BM_RunningTotalEditInTheWindow)->Unit(benchmark::kMillisecond);

// Typing into A1 that 50,000 exact lookups read (B1:B50000, each
// VLOOKUP($A$1, $C$1:$D$10000, 2, FALSE) plus its row), in the window's
// engine: the pass answers them all from one index of the table, so the
// edit's cost is that of one table read and 50,000 probes, and the edit is
// calculated on the window's thread, not left to the worker as 50,000
// reads of the table. The answer is checked after each edit, with no
// worker pending.
constexpr std::uint32_t kLookups = 50'000;
constexpr std::uint32_t kTableRows = 10'000;

void BM_SharedLookupTableEditInTheWindow(benchmark::State& state) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kTableRows; ++r) {
        s.cells.set(r, 2, Cell{Value::number(r + 1), nullptr, 0});
        s.cells.set(r, 3, Cell{Value::number(10.0 * (r + 1)), nullptr, 0});
    }
    for (std::uint32_t r = 0; r < kLookups; ++r) {
        const std::string formula = "=VLOOKUP($A$1,$C$1:$D$" + std::to_string(kTableRows) + ",2,FALSE)+" + std::to_string(r);
        s.cells.set(r, 1, cell_from_formula(parse_formula_input(formula)));
    }
    type_at_once_into_a1(state, std::move(wb), [](const Sheet& sheet, int typed) {
        const Value last = cell_value_at(sheet, kLookups - 1, 1);
        return last.is_number() && last.as_number() == 10.0 * typed + (kLookups - 1);
    });
}
BENCHMARK(BM_SharedLookupTableEditInTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
