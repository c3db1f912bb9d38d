// The workbook model at a million cells: filling a sheet, copying the
// workbook (an undo snapshot), editing one cell in the copy, comparing the
// two stores, and random reads. Each benchmark checks its answer; the
// counters report band memory per cell and how many bands an edit copied.
//
// A copied band of 64 rows x 100 columns is about 300 KB; glibc hands the
// freed band back to the system each round and faults it in again, which
// dominates the copy-and-edit time here. With a warm heap
// (GLIBC_TUNABLES=glibc.malloc.trim_threshold=1000000000) the same run
// shows the cost of the copy itself.
#include <malloc.h>

#include <random>

#include <benchmark/benchmark.h>

#include "bench/memory_figures.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kRows = 10'000;
constexpr std::uint32_t kCols = 100;  // 1,000,000 cells

using bench::heap_in_use;

void fill(Sheet& sheet) {
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) {
            Cell cell;
            cell.value = Value::number(r * 1000.0 + c);
            sheet.cells.set(r, c, std::move(cell));
        }
}

const Workbook& million_cell_workbook() {
    static const Workbook wb = [] {
        Workbook w = new_workbook();
        fill(*w.sheet_mut(0));
        return w;
    }();
    return wb;
}

void BM_FillMillionCells(benchmark::State& state) {
    double bytes_per_cell = 0, band_bytes_per_cell = 0;
    for (auto _ : state) {
        const std::size_t before = heap_in_use();
        Workbook wb = new_workbook();
        fill(*wb.sheet_mut(0));
        const CellStore& cells = wb.sheet(0).cells;
        if (cells.size() != std::uint64_t{kRows} * kCols) state.SkipWithError("wrong cell count");
        bytes_per_cell = static_cast<double>(heap_in_use() - before) / static_cast<double>(cells.size());
        band_bytes_per_cell = static_cast<double>(cells.approx_band_bytes()) / static_cast<double>(cells.size());
        benchmark::DoNotOptimize(wb);
    }
    state.counters["heap_bytes_per_cell"] = bytes_per_cell;
    state.counters["band_bytes_per_cell"] = band_bytes_per_cell;
    state.counters["cells_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRows * kCols, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillMillionCells)->Unit(benchmark::kMillisecond);

void BM_CopyWorkbook(benchmark::State& state) {
    const Workbook& original = million_cell_workbook();
    for (auto _ : state) {
        Workbook copy = original;
        if (copy.sheets[0] != original.sheets[0]) state.SkipWithError("sheet was not shared");
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyWorkbook);

// What a command costs the model: copy the workbook, write one cell.
void BM_CopyAndEditOneCell(benchmark::State& state) {
    const Workbook& original = million_cell_workbook();
    std::size_t copied_bands = 0;
    for (auto _ : state) {
        Workbook copy = original;
        Cell cell;
        cell.value = Value::number(-1);
        copy.sheet_mut(0)->cells.set(5000, 50, std::move(cell));
        const CellStore& a = original.sheet(0).cells;
        const CellStore& b = copy.sheet(0).cells;
        copied_bands = b.band_count() - b.shared_band_count(a);
        if (copied_bands != 1) state.SkipWithError("an edit copied more than its band");
        benchmark::DoNotOptimize(copy);
    }
    state.counters["copied_bands"] = static_cast<double>(copied_bands);
}
BENCHMARK(BM_CopyAndEditOneCell)->Unit(benchmark::kMicrosecond);

void BM_CompareAfterOneEdit(benchmark::State& state) {
    const Workbook& original = million_cell_workbook();
    Workbook copy = original;
    Cell cell;
    cell.value = Value::number(-1);
    copy.sheet_mut(0)->cells.set(5000, 50, std::move(cell));
    for (auto _ : state) {
        const auto changed = CellStore::changed_cells(original.sheet(0).cells, copy.sheet(0).cells);
        if (changed.size() != 1 || changed[0] != CellRef{5000, 50}) state.SkipWithError("wrong difference");
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_CompareAfterOneEdit)->Unit(benchmark::kMicrosecond);

void BM_RandomReads(benchmark::State& state) {
    const CellStore& cells = million_cell_workbook().sheet(0).cells;
    std::mt19937 rng(1);
    std::uniform_int_distribution<std::uint32_t> row(0, kRows - 1), col(0, kCols - 1);
    for (auto _ : state) {
        const std::uint32_t r = row(rng), c = col(rng);
        const Cell* cell = cells.get(r, c);
        if (cell == nullptr || cell->value.as_number() != r * 1000.0 + c) state.SkipWithError("wrong value");
        benchmark::DoNotOptimize(cell);
    }
}
BENCHMARK(BM_RandomReads);

void BM_InsertRowsAtTheTop(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Workbook wb = million_cell_workbook();
        state.ResumeTiming();
        Sheet& sheet = *wb.sheet_mut(0);
        sheet.cells.shift_rows_from(0, 1);
        if (sheet.cells.get(1, 0) == nullptr || sheet.cells.get(0, 0) != nullptr) state.SkipWithError("shift failed");
        state.PauseTiming();
        wb = Workbook{};  // release outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertRowsAtTheTop)->Unit(benchmark::kMillisecond)->Iterations(3);

// A formatting command on a workbook with many styles: copy the workbook,
// intern one new style in the copy. Must not cost the number of styles.
void BM_CopyAndInternNewStyle(benchmark::State& state) {
    Workbook wb = new_workbook();
    for (int i = 1; i < state.range(0); ++i) {
        Style s;
        s.font.size = static_cast<float>(i) + 0.5f;
        wb.styles.intern(s);
    }
    int next = 0;
    for (auto _ : state) {
        Workbook copy = wb;
        Style s;
        s.font.size = -1.0f - static_cast<float>(next++);
        const std::uint32_t id = copy.styles.intern(s);
        if (id != wb.styles.size() || wb.styles.size() != static_cast<std::uint32_t>(state.range(0)))
            state.SkipWithError("wrong style index");
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyAndInternNewStyle)->Arg(1000)->Arg(100000)->Arg(65535);  // 65535: every level merges

}  // namespace
}  // namespace kg::sheet
