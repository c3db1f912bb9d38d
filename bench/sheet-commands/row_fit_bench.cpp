// Column widths and the row heights that follow them. A new width of a
// column of wrapped texts refits each of its rows (100,000 of them), or
// none past the bound of rows one edit fits (1,000,000 rows: the walk over
// the column must stay short); autofit of a column with 20,000 merged
// ranges beside 100,000 texts looks the ranges up once for the column, not
// once for each cell.
#include <benchmark/benchmark.h>

#include <string>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

constexpr const char* kWrappedText = "Quarterly figures for the northern region, revised";

// `rows` rows of a wrapped text in column A beside a number in column B.
Workbook wrapped_rows_workbook(std::uint32_t rows) {
    Workbook wb = new_workbook();
    Style wrapped = wb.styles.get(0);
    wrapped.align.wrap = true;
    const std::uint32_t w = wb.styles.intern(wrapped);
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        s.cells.set(r, 0, Cell{Value::text(kWrappedText), nullptr, w});
        s.cells.set(r, 1, Cell{Value::number(r), nullptr, 0});
    }
    return wb;
}

bool run_and_undo(benchmark::State& state, Engine& engine, const char* id, const kg::Json& args) {
    const CmdResult r = execute_command(engine, id, args);
    if (!r.ok()) {
        state.SkipWithError(r.error().text().c_str());
        return false;
    }
    state.PauseTiming();
    const bool undone = execute_command(engine, "edit.undo", kg::Json::object()).ok();
    state.ResumeTiming();
    if (!undone) state.SkipWithError("the edit could not be undone");
    return undone;
}

// Narrowing column A: below the bound every row grows alike; past it none.
void BM_ColumnWidthOfWrappedRows(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(wrapped_rows_workbook(rows), std::nullopt, "Book1"));
    const kg::Json args{{"cols", "A:A"}, {"width", 40}};
    for (auto _ : state) {
        if (!run_and_undo(state, engine, "home.columnWidth", args)) return;
    }
    if (!execute_command(engine, "home.columnWidth", args).ok()) return state.SkipWithError("the width was refused");
    const Sheet& sheet = engine.active_document()->workbook->sheet(0);
    const float first = row_height(sheet, 0);
    const float last = row_height(sheet, rows - 1);
    const bool fitted = rows <= kMaxAutoFitCells;
    if (first != last) state.SkipWithError("the rows were not fitted alike");
    else if ((first > sheet.default_row_height) != fitted)
        state.SkipWithError(fitted ? "the rows were not refitted" : "rows past the bound were refitted");
    state.counters["rowHeight"] = first;
}
BENCHMARK(BM_ColumnWidthOfWrappedRows)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// 100,000 texts in column A, every fifth row's merged over A:B and so left
// out: the widest text counted is the longest of the rows not merged.
void BM_AutofitColumnBesideMerges(benchmark::State& state) {
    constexpr std::uint32_t kRows = 100'000;
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        const bool merged = r % 5 == 0;
        s.cells.set(r, 0, Cell{Value::text(std::string(merged ? 60 : 10 + r % 4, 'x')), nullptr, 0});
        if (merged) s.merges.push_back(RangeRef{{r, 0}, {r, 1}});
    }
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    const kg::Json args{{"cols", "A:A"}};
    for (auto _ : state) {
        if (!run_and_undo(state, engine, "home.autofitColumnWidth", args)) return;
    }
    if (!execute_command(engine, "home.autofitColumnWidth", args).ok()) return state.SkipWithError("autofit failed");
    Engine plain(all_commands());
    Workbook short_only = new_workbook();
    short_only.sheet_mut(0)->cells.set(0, 0, Cell{Value::text(std::string(13, 'x')), nullptr, 0});
    plain.push_workbook(OpenWorkbook(std::move(short_only), std::nullopt, "Book1"));
    if (!execute_command(plain, "home.autofitColumnWidth", args).ok()) return state.SkipWithError("autofit failed");
    const float width = column_width(engine.active_document()->workbook->sheet(0), 0);
    if (width != column_width(plain.active_document()->workbook->sheet(0), 0))
        state.SkipWithError("a merged text widened the column");
    state.counters["columnWidth"] = width;
}
BENCHMARK(BM_AutofitColumnBesideMerges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet
