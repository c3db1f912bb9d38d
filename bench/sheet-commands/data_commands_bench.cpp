// Sorting a 1,000,000-row list by two keys (a text of 1,000 values, then a
// number descending) and filtering the same list by a number condition and
// by a value list, each through execute_command with its edit transaction.
// Every run starts from the unsorted, unfiltered list and checks its answer.
// Instructions of one sort (callgrind, Release, the whole command): 5.18 G,
// then 3.51 G once each key's line is read in one walk, ASCII keys fold
// without ICU and plain number comparisons skip the tolerant one, then
// 2.11 G with the radix order of short-text and number keys, 2.07 G with no
// moved-formula call for the cells without one, 1.58 G with rows whose
// cells all move (and hold no formula) moved by their shared blocks,
// 1.06 G with the keys packed straight from the cells (no record each),
// 0.94 G with the keys' varying bits radix-sorted as one composite word.
// The number-condition filter: 5.72 G, then 1.17 G with the condition read
// once per column, the shown text made only where it matters and a dense
// sheet's band found without a search; the value list 2.71 G, then 2.12 G.
#include <benchmark/benchmark.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kRows = 1'000'000;

// Header in row 1; column A "key <n>" with n from a scrambled sequence of
// 1,000 values, column B a number.
SharedWorkbook million_row_list() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text("Key"), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::text("Amount"), nullptr, 0});
    for (std::uint32_t r = 1; r <= kRows; ++r) {
        const std::uint32_t scrambled = (r * 7919u) % 1000u;
        s.cells.set(r, 0, Cell{Value::text("key " + std::to_string(scrambled)), nullptr, 0});
        s.cells.set(r, 1, Cell{Value::number(static_cast<double>((r * 104729u) % 100'000u)), nullptr, 0});
    }
    return std::make_shared<const Workbook>(std::move(wb));
}

void BM_SortMillionRowsTwoKeys(benchmark::State& state) {
    const SharedWorkbook list = million_row_list();
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(Workbook(*list), std::nullopt, "Book1"));
    const kg::Json args{{"range", "A1:B1000001"},
                        {"keys", kg::Json::array({kg::Json{{"column", "A"}}, kg::Json{{"column", "B"}, {"order", "desc"}}})}};
    for (auto _ : state) {
        state.PauseTiming();
        engine.active_document()->workbook = list;
        state.ResumeTiming();
        const CmdResult r = execute_command(engine, "data.sort", args);
        if (!r.ok() || (*r)["sorted"] != "A2:B1000001") {
            state.SkipWithError("the sort failed");
            break;
        }
        const Sheet& s = engine.active_document()->workbook->sheet(0);
        if (value_display_text(cell_value_at(s, 1, 0)) != "key 0" || value_display_text(cell_value_at(s, kRows, 0)) != "key 999") {
            state.SkipWithError("the rows are out of order");
            break;
        }
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_SortMillionRowsTwoKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutoFilterMillionRows(benchmark::State& state) {
    const SharedWorkbook list = million_row_list();
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(Workbook(*list), std::nullopt, "Book1"));
    const bool by_values = state.range(0) == 1;
    const kg::Json criterion = by_values ? kg::Json{{"column", "A"}, {"values", kg::Json::array({"key 1", "key 2"})}}
                                         : kg::Json{{"column", "B"}, {"custom", {{"op", ">="}, {"value", "50000"}}}};
    for (auto _ : state) {
        state.PauseTiming();
        engine.active_document()->workbook = list;
        state.ResumeTiming();
        const CmdResult made = execute_command(engine, "data.filter", kg::Json{{"range", "A1:B1000001"}});
        const CmdResult r = execute_command(engine, "data.filterBy", criterion);
        if (!made.ok() || !r.ok()) {
            state.SkipWithError("the filter failed");
            break;
        }
        const std::uint64_t hidden = (*r)["hiddenRows"].get<std::uint64_t>();
        if (hidden == 0 || hidden >= kRows) {
            state.SkipWithError("the filter hid no rows or all rows");
            break;
        }
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_AutoFilterMillionRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A filter over a whole column (A1:A1048576, what selecting column A gives)
// on a sheet whose list holds 3 rows: applying a value criterion that keeps
// them all (blanks included) checks what the sheet holds, not a million
// empty rows, and gives no row a record. Release, both commands: 8.9 ms
// with every row checked, 0.007 ms with the empty rows below the list
// decided once.
void BM_AutoFilterWholeEmptyColumn(benchmark::State& state) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text("Key"), nullptr, 0});
    for (std::uint32_t r = 1; r <= 3; ++r) s.cells.set(r, 0, Cell{Value::text("key " + std::to_string(r)), nullptr, 0});
    const SharedWorkbook list = std::make_shared<const Workbook>(std::move(wb));
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(Workbook(*list), std::nullopt, "Book1"));
    const kg::Json criterion{{"column", "A"}, {"values", kg::Json::array({"key 1", "key 2", "key 3"})}, {"blanks", true}};
    for (auto _ : state) {
        state.PauseTiming();
        engine.active_document()->workbook = list;
        state.ResumeTiming();
        const CmdResult made = execute_command(engine, "data.filter", kg::Json{{"range", "A1:A1048576"}});
        const CmdResult r = execute_command(engine, "data.filterBy", criterion);
        if (!made.ok() || !r.ok() || (*r)["hiddenRows"] != 0) {
            state.SkipWithError("the filter failed or hid rows");
            break;
        }
        if (!engine.active_document()->workbook->sheet(0).rows.empty()) {
            state.SkipWithError("the filter gave rows records");
            break;
        }
    }
}
BENCHMARK(BM_AutoFilterWholeEmptyColumn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet
