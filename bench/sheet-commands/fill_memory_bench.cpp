// The fill handle at its bound: five columns of two numbers each filled
// down to row 1,000,000 as series (4,999,990 new cells), run as a command
// through execute_command, undo entry included. The counters report the
// process's peak resident memory during the command above what it held
// before, the heap the filled sheet keeps afterwards (the cells, and the
// old version in the undo entry), and the difference per filled cell: the
// command's transient memory. Each run checks the last row's values and
// that undo gives the two-row sheet back.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/memory_figures.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kFillRows = 1'000'000;
constexpr std::uint32_t kFillCols = 5;
constexpr double kFilledCells = double{kFillRows - 2} * kFillCols;

using bench::heap_in_use;
using bench::resident_peak;
using bench::reset_resident_peak;

bool number_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col, double want) {
    const Value v = cell_value_at(sheet, row, col);
    return v.is_number() && v.as_number() == want;
}

void BM_AutoFillAtBound(benchmark::State& state) {
    double peak_mb = 0, kept_mb = 0, transient_per_cell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(all_commands());
        engine.new_untitled_workbook();
        const kg::Json two_rows{{"range", "A1"}, {"values", {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}}}};
        if (!execute_command(engine, "range.setValues", two_rows).ok()) {
            state.SkipWithError("the source rows could not be set");
            break;
        }
        const bool peak_reset = reset_resident_peak();
        const std::size_t resident_before = resident_peak();
        const std::size_t heap_before = heap_in_use();
        state.ResumeTiming();

        const kg::Json fill{{"source", "A1:E2"}, {"target", "A1:E" + std::to_string(kFillRows)}};
        const CmdResult r = execute_command(engine, "edit.autoFill", fill);

        state.PauseTiming();
        const std::size_t resident_after = resident_peak();
        const std::size_t heap_after = heap_in_use();
        if (!r.ok()) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        const Sheet& filled = engine.active_document()->workbook->sheet(0);
        if (!number_at(filled, kFillRows - 1, 0, kFillRows) || !number_at(filled, kFillRows - 1, kFillCols - 1, kFillRows) ||
            filled.cells.get(kFillRows, 0) != nullptr) {
            state.SkipWithError("the fill's last row is not the series' end");
            break;
        }
        if (!execute_command(engine, "edit.undo", kg::Json::object()).ok() ||
            engine.active_document()->workbook->sheet(0).cells.get(2, 0) != nullptr ||
            !number_at(engine.active_document()->workbook->sheet(0), 1, 4, 2)) {
            state.SkipWithError("undo did not give the two rows back");
            break;
        }
        if (!peak_reset) {
            state.SkipWithError("the resident peak cannot be reset (/proc/self/clear_refs)");
            break;
        }
        const double peak = static_cast<double>(resident_after - resident_before);
        const double kept = static_cast<double>(heap_after - heap_before);
        peak_mb = peak / 1048576.0;
        kept_mb = kept / 1048576.0;
        transient_per_cell = (peak - kept) / kFilledCells;
        state.ResumeTiming();
    }
    state.counters["peak_over_start_MB"] = peak_mb;
    state.counters["kept_heap_MB"] = kept_mb;
    state.counters["transient_bytes_per_cell"] = transient_per_cell;
}
BENCHMARK(BM_AutoFillAtBound)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kg::sheet
