// Formulas copied by the two commands that copy many at once, on a list of
// 200,000 rows (A = i, B = a small number, C = A*B in one shared formula,
// as a file holds a filled column): the list sorted by A descending (every
// row moves, each C cell at a new offset from the first), and =A1*2 filled
// down D1:D200000. Each command runs through execute_command with its undo
// entry; the counters give the heap the command leaves held (the new
// version of the sheet beside the old one in the undo entry) per copied
// formula. A copy that follows the first tree at its offset holds a record
// of a few words; a moved tree of its own held about 450 bytes more (a sort
// of the list in the window: 224 MB of memory held, 89 MB since). Each run
// checks the answer.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <string>

#include "bench/memory_figures.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kRows = 200'000;

// The heap in use counts the main arena alone, so the commands' worker
// threads are kept to it (run_copies sets that before the first engine of
// the process starts its threads; run these benchmarks on their own,
// --benchmark_filter, for the counter to hold).
using bench::heap_in_use;

SharedWorkbook shared_formula_list() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const Cell first = cell_from_formula(parse_formula_input("=A1*B1"));
    const SharedFirstTree tree(first.formula->ast);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        s.cells.set(r, 0, Cell{Value::number(r + 1.0), nullptr, 0});
        s.cells.set(r, 1, Cell{Value::number((r * 31u) % 101u / 4.0), nullptr, 0});
        Cell c = r == 0 ? first : Cell{};
        if (r > 0) c.formula = shared_formula_follower(tree, static_cast<std::int32_t>(r), 0, false);
        set_cell_at(s, r, 2, std::move(c));
    }
    set_cell_at(s, 0, 3, cell_from_formula(parse_formula_input("=A1*2")));  // the fill's source
    return std::make_shared<const Workbook>(std::move(wb));
}

// Runs the command on the list as read, `state`'s timing round it alone;
// the kept heap per formula into the counter.
void run_copies(benchmark::State& state, const char* id, const kg::Json& args, std::uint32_t check_row, std::uint32_t check_col,
                double want, const std::string& want_text) {
    mallopt(M_ARENA_MAX, 1);
    const SharedWorkbook list = shared_formula_list();
    double kept_per_formula = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(all_commands());
        engine.push_workbook(OpenWorkbook(Workbook(*list), std::nullopt, "Book1"));
        malloc_trim(0);
        const std::size_t before = heap_in_use();
        state.ResumeTiming();
        const CmdResult r = execute_command(engine, id, args);
        state.PauseTiming();
        const std::size_t after = heap_in_use();
        const Sheet& sheet = engine.active_document()->workbook->sheet(0);
        const Value v = cell_value_at(sheet, check_row, check_col);
        const Cell* copied = sheet.cells.get(check_row, check_col);
        // The copy follows a first tree (the sorted row's first cell, the
        // fill's source) and reads as the moved formula does.
        if (!r.ok() || !v.is_number() || v.as_number() != want || !copied || !copied->formula ||
            !copied->formula->follows_shared() || copied->formula->text() != want_text) {
            state.SkipWithError("the command's answer is wrong");
            break;
        }
        kept_per_formula = (static_cast<double>(after) - static_cast<double>(before)) / kRows;
        state.ResumeTiming();
    }
    state.counters["kept_bytes_per_formula"] = kept_per_formula;
}

void BM_SortListOfSharedFormulas(benchmark::State& state) {
    // Row 200000 then holds row 1: 1 * B1.
    const double b = (0u * 31u) % 101u / 4.0;
    // The last row's first cell, moved there, follows its own tree.
    run_copies(state, "data.sortDescending", kg::Json{{"range", "A1:C200000"}, {"column", "A"}}, kRows - 1, 2, b, "A200000*B200000");
}
BENCHMARK(BM_SortListOfSharedFormulas)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FillDownFormulaDownTheList(benchmark::State& state) {
    run_copies(state, "edit.fillDown", kg::Json{{"range", "D1:D200000"}}, kRows - 1, 3, 2.0 * kRows, "A200000*2");
}
BENCHMARK(BM_FillDownFormulaDownTheList)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kg::sheet
