// Copy and paste of a 100,000-cell range (1,000 rows x 100 columns of
// numbers and texts) through execute_command, each paste one edit
// transaction with its recalculation and undo entry; and find-all over a
// 1,000,000-cell workbook (two sheets of 500,000 cells, within the workbook),
// which visits every stored cell once; and Find's first press over a list
// of 200,000 rows of shared formulas. Each run checks its own answer.
#include <benchmark/benchmark.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/cell.h"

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

// Find's first press on a list of 200,000 rows as list-200k.xlsx holds it
// (scripts/gen-hostile-books.py): A a number, C a key text, E =A*B and
// F =VLOOKUP(C,Keys!A:B,2,FALSE) shared down the list, their texts unread
// as a file leaves them, and "needle" nine rows from the end. The first
// press counts every match, so it reads every formula's text; each round
// on the list made afresh (untimed). Release: 66 ms when each follower
// printed its moved tree under a lock of its own; 33 ms with each writing
// its first cell's text with its own areas, the walk holding the lock once
// (a press over texts already read takes 17 ms).
void BM_FindFirstPressOverSharedFormulas(benchmark::State& state) {
    constexpr std::uint32_t kRows = 200'000;
    for (auto _ : state) {
        state.PauseTiming();
        Workbook wb = new_workbook();
        Sheet& list = *wb.sheet_mut(0);
        const SharedFirstTree product(parse_formula_input("=A1*B1").ast);
        const SharedFirstTree lookup(parse_formula_input("=VLOOKUP(C1,Keys!A:B,2,FALSE)").ast);
        SharedFormulaFollowers maker;
        for (std::uint32_t r = 0; r < kRows; ++r) {
            list.cells.set(r, 0, Cell{Value::number(r + 1.0), nullptr, 0});
            list.cells.set(r, 1, Cell{Value::number(r % 7), nullptr, 0});
            list.cells.set(r, 2, Cell{Value::text("Item " + std::to_string(r % 997)), nullptr, 0});
            const auto row = static_cast<std::int32_t>(r);
            list.cells.set(r, 4, Cell{Value::number(0), maker.make(product, row, 0), 0});
            list.cells.set(r, 5, Cell{Value::number(0), maker.make(lookup, row, 0), 0});
        }
        list.cells.set(kRows - 10, 8, Cell{Value::text("needle"), nullptr, 0});
        wb.push_sheet(new_sheet("Keys"));
        Engine engine(all_commands());
        engine.push_workbook(OpenWorkbook(std::move(wb), CalcEngine{}, std::nullopt, "List"));
        state.ResumeTiming();
        const CmdResult r = execute_command(engine, "edit.find", kg::Json{{"what", "needle"}});
        if (!r.ok() || (*r)["cell"] != "I" + std::to_string(kRows - 9) || (*r)["count"] != 1) {
            state.SkipWithError("the first press did not find the one needle");
            break;
        }
        state.PauseTiming();
        engine.workbooks.clear();  // the list goes untimed
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_FindFirstPressOverSharedFormulas)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kg::sheet
