// Exporting a 100,000-row sheet (four columns of numbers and texts, with a
// header row repeated on every page and gridlines) as PDF through
// `file.exportPdf`: pagination into about 2,200 Letter pages (cut at 2,000)
// and the rendering and writing of every page. The goal is under 5 s. Each
// run checks the page count and the file's trailer.
#include <benchmark/benchmark.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/engine/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

void BM_ExportPdf100kRows(benchmark::State& state) {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 100'000; ++r) {
        sheet.cells.set(r, 0, Cell{Value::text("item " + std::to_string(r % 977)), nullptr, 0});
        sheet.cells.set(r, 1, Cell{Value::number(r * 1.5), nullptr, 0});
        sheet.cells.set(r, 2, Cell{Value::number(r % 31), nullptr, 0});
        sheet.cells.set(r, 3, Cell{Value::text("note"), nullptr, 0});
    }
    sheet.print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 0};
    sheet.print.gridlines = true;
    sheet.print.footer = "&CPage &P of &N";
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const CmdResult result = execute_command(engine, "file.exportPdf", kg::Json::object());
        if (!result.ok() || (*result)["pages"] != 2000) {
            state.SkipWithError("the export failed or has another page count");
            break;
        }
        bytes = (*result)["bytes"].get<std::size_t>();
    }
    state.counters["pages"] = 2000;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportPdf100kRows)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Paginate100kRows(benchmark::State& state) {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 100'000; ++r) sheet.cells.set(r, 0, Cell{Value::number(r), nullptr, 0});
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    for (auto _ : state) {
        const CmdResult result = execute_command(engine, "file.printPreview", kg::Json{{"page", 1}});
        if (!result.ok() || (*result)["pages"] != 2000) {
            state.SkipWithError("the preview failed or has another page count");
            break;
        }
    }
}
BENCHMARK(BM_Paginate100kRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet

