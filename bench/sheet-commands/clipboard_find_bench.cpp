// Copy and paste of a 100,000-cell range (1,000 rows x 100 columns of
// numbers and texts) through execute_command, each paste one edit
// transaction with its recalculation and undo entry; and find-all over a
// 1,000,000-cell workbook (two sheets of 500,000 cells, within the workbook),
// which visits every stored cell once. Each run checks its own answer.
#include <benchmark/benchmark.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

void fill(Sheet& s, std::uint32_t rows, std::uint32_t cols) {
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < cols; ++c) {
            Value v = c % 2 == 0 ? Value::number(r * 1000.0 + c) : Value::text("item " + std::to_string(r % 977));
            s.cells.set(r, c, Cell{std::move(v), nullptr, 0});
        }
    }
}

void BM_CopyPaste100kCells(benchmark::State& state) {
    Workbook wb = new_workbook();
    fill(*wb.sheet_mut(0), 1'000, 100);
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    for (auto _ : state) {
        const CmdResult copied = execute_command(engine, "edit.copy", kg::Json{{"range", "A1:CV1000"}});
        const CmdResult pasted = execute_command(engine, "edit.pasteSpecial", kg::Json{{"at", "A2001"}});
        if (!copied.ok() || !pasted.ok() || (*pasted)["pasted"] != "A2001:CV3000") {
            state.SkipWithError("copy and paste failed");
            break;
        }
        if (value_display_text(cell_value_at(engine.active_document()->workbook->sheet(0), 2999, 98)) != "999098") {
            state.SkipWithError("the pasted block is wrong");
            break;
        }
    }
    state.counters["cells"] = 100'000;
}
BENCHMARK(BM_CopyPaste100kCells)->Unit(benchmark::kMillisecond);

void BM_FindAllMillionCells(benchmark::State& state) {
    Workbook wb = new_workbook();
    fill(*wb.sheet_mut(0), 5'000, 100);
    wb.push_sheet(new_sheet("Second"));
    fill(*wb.sheet_mut(1), 5'000, 100);
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    const kg::Json args{{"what", "item 97?"}, {"all", true}, {"within", "workbook"}};
    for (auto _ : state) {
        const CmdResult r = execute_command(engine, "edit.find", args);
        // "item 970" to "item 976" on every 977th row pattern, both sheets.
        if (!r.ok() || (*r)["count"].get<std::uint64_t>() == 0) {
            state.SkipWithError("find-all found nothing");
            break;
        }
        benchmark::DoNotOptimize(r);
    }
    state.counters["cells"] = 1'000'000;
}
BENCHMARK(BM_FindAllMillionCells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet
