// Inserting and deleting rows on a 1,000,000-cell sheet (10,000 rows x 100
// columns of constants) with 1,000 formulas on a second sheet reading it: a
// row edit moves every band below the edit point and rewrites every formula
// that reads below it; several deleted blocks cost one recalculation.
#include <benchmark/benchmark.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "bench/sheet-commands/row_insert_rounds.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kLineRows = 10'000;
constexpr std::uint32_t kLineCols = 100;
constexpr std::uint32_t kLineFormulas = 1'000;

Workbook line_edit_workbook() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kLineRows; ++r) {
        for (std::uint32_t c = 0; c < kLineCols; ++c) s.cells.set(r, c, Cell{Value::number(r + c * 0.5), nullptr, 0});
    }
    wb.push_sheet(new_sheet("Totals"));
    Sheet& t = *wb.sheet_mut(1);
    for (std::uint32_t i = 0; i < kLineFormulas; ++i) {
        const std::string row = std::to_string(i * 10 + 1);
        t.cells.set(i, 0, cell_from_formula(parse_formula_input("=SUM(Sheet1!A" + row + ":CV" + row + ")")));
    }
    return wb;
}

void run_line_command(benchmark::State& state, const char* id, const kg::Json& args) {
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(line_edit_workbook(), std::nullopt, "Book1"));
    for (auto _ : state) {
        const CmdResult r = execute_command(engine, id, args);
        if (!r.ok()) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        const bool undone = execute_command(engine, "edit.undo", kg::Json::object()).ok();
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("the edit could not be undone");
            break;
        }
    }
}

void BM_InsertRowAtTopMillionCells(benchmark::State& state) {
    run_line_command(state, "home.insertRows", kg::Json{{"rows", "1:1"}});
}
BENCHMARK(BM_InsertRowAtTopMillionCells)->Unit(benchmark::kMillisecond);

void BM_DeleteTenBlocksMillionCells(benchmark::State& state) {
    run_line_command(state, "home.deleteRows", kg::Json{{"rows", "2:2,1000:1001,2000:2000,3000:3000,4000:4000,5000:5000,"
                                                                 "6000:6000,7000:7000,8000:8000,9000:9000"}});
}
BENCHMARK(BM_DeleteTenBlocksMillionCells)->Unit(benchmark::kMillisecond);

// 1,000,000 cells of which 100,000 are formulas on the edited sheet itself
// (every tenth column reads the cell to its left): inserting a row at the
// top moves every cell and rewrites every formula, and recalculates none of
// them. Goal: at most 100 ms. Instructions of one insert (callgrind,
// Release, from run_edit_transaction on): 409 M with every rewritten text
// printed at once, 332 M with texts printed when first read, 303 M with the
// sheet names compared once per sheet and the tree shifted in its copy,
// 258 M with rows sharing their cells (copied once, when written), areas
// moved in place and each rewritten formula made in its record at once,
// 200 M with a formula moved onto its filled neighbour's shifted tree
// sharing that neighbour's record, 157 M with each formula judged against
// that neighbour in one walk and found and written back by the formula
// walk's cursor, 128 M with the graph's maps keeping their entries densely
// and changing their keys where they lie, 113 M with a single cell and a
// number judged without the general walk and the graph's formulas carried
// by their one distance, the move held in registers.
constexpr std::uint32_t kFormulaRows = 10'000;
constexpr std::uint32_t kFormulaCols = 100;

Workbook formula_sheet_workbook() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kFormulaRows; ++r) {
        const std::string row = std::to_string(r + 1);
        for (std::uint32_t c = 0; c < kFormulaCols; ++c) {
            if (c % 10 == 9) {
                s.cells.set(r, c, cell_from_formula(parse_formula_input("=" + column_letters(c - 1) + row + "*2")));
            } else {
                s.cells.set(r, c, Cell{Value::number(r + c * 0.5), nullptr, 0});
            }
        }
    }
    return wb;
}

void BM_InsertRowAtTopHundredThousandFormulas(benchmark::State& state) {
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(formula_sheet_workbook(), std::nullopt, "Book1"));
    insert_row_rounds(
        state, engine,
        [](const Workbook& book) {
            const Cell* moved = book.sheet(0).cells.get(kFormulaRows, 9);
            return moved != nullptr && moved->formula && moved->formula->text() == "I10001*2";
        },
        "the last formula");
}
BENCHMARK(BM_InsertRowAtTopHundredThousandFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet
