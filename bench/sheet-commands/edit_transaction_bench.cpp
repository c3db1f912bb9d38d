// One edit transaction on a 1,000,000-cell workbook (two sheets: 10,000 rows
// x 100 columns of constants and a small sheet of formulas reading them),
// run as a command through execute_command, undo entry included. Each run
// checks that the commit copied one sheet record and one 64-row band, and
// reports the heap the new version added (the copied band and sheet record;
// the old ones live on in the undo entry) beside the size of one band.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include "bench/memory_figures.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kRows = 10'000;
constexpr std::uint32_t kCols = 100;  // 1,000,000 cells

using bench::heap_in_use;

Workbook million_cell_workbook() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        for (std::uint32_t c = 0; c < kCols; ++c) s.cells.set(r, c, Cell{Value::number(r * 1000.0 + c), nullptr, 0});
    }
    wb.push_sheet(new_sheet("Totals"));
    Sheet& t = *wb.sheet_mut(1);
    t.cells.set(0, 0, cell_from_formula(parse_formula_input("=SUM(Sheet1!A1:A10)")));
    return wb;
}

void BM_EditTransactionMillionCells(benchmark::State& state) {
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(million_cell_workbook(), std::nullopt, "Book1"));
    std::uint64_t edits = 0;
    std::size_t first_edit_heap = 0;
    std::size_t last_edit_heap = 0;
    std::size_t band_bytes = 0;
    for (auto _ : state) {
        const SharedWorkbook before = engine.active_document()->workbook;
        // Rows far from the formulas' inputs, so nothing else is recalculated.
        const std::uint32_t row = 5'000 + static_cast<std::uint32_t>(edits % 64) * 64;
        const kg::Json args{{"sheet", 0u}, {"cell", cell_ref_to_a1({row, 7})}, {"input", std::to_string(edits)}};
        const std::size_t heap_before = heap_in_use();
        const CmdResult r = execute_command(engine, "cell.set", args);
        last_edit_heap = heap_in_use() - heap_before;
        if (edits == 0) first_edit_heap = last_edit_heap;
        if (!r.ok()) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        const SharedWorkbook after = engine.active_document()->workbook;
        const CellStore& old_cells = before->sheet(0).cells;
        const CellStore& new_cells = after->sheet(0).cells;
        if (after->sheets[1] != before->sheets[1] || after->sheets[0] == before->sheets[0] ||
            new_cells.shared_band_count(old_cells) != old_cells.band_count() - 1) {
            state.SkipWithError("the edit copied more than one sheet and one band");
            break;
        }
        band_bytes = old_cells.approx_band_bytes() / old_cells.band_count();
        ++edits;
    }
    // The first edit keeps its old band alive in the new undo entry; once the
    // undo list is full, each edit frees the band of the entry it drops.
    state.counters["first_edit_heap_bytes"] = static_cast<double>(first_edit_heap);
    state.counters["steady_edit_heap_bytes"] = static_cast<double>(last_edit_heap);
    state.counters["band_bytes"] = static_cast<double>(band_bytes);
    state.counters["undo_entries"] = static_cast<double>(engine.active_document()->undo.size());
}
BENCHMARK(BM_EditTransactionMillionCells)->Unit(benchmark::kMicrosecond);

// The same edit with a whole-workbook copy, for comparison: what the
// transaction would cost if it copied every sheet and band.
void BM_DeepCopyMillionCells(benchmark::State& state) {
    const Workbook wb = million_cell_workbook();
    for (auto _ : state) {
        Workbook copy = wb;
        for (std::size_t s = 0; s < copy.sheet_count(); ++s) {
            Sheet* sheet = copy.sheet_mut(s);
            // Touch one cell per band so every band is copied.
            for (std::uint32_t r = 0; r < kRows; r += 64) {
                if (Cell* c = sheet->cells.get_mut(r, 0)) c->value = Value::number(-1);
            }
        }
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_DeepCopyMillionCells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet
