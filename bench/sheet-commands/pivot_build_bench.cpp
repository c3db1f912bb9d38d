// Building a PivotTable of a 1,000,000-row list with four fields (Region and
// Product on rows, the Date grouped by years on columns, Sum of Amount)
// through insert.pivotTable with its edit transaction, report written on a
// new sheet. Every run starts from the list without the PivotTable and
// checks the grand total.
#include <benchmark/benchmark.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kPivotRows = 1'000'000;

// Region (8 texts), Product (40 texts), Date (2021 to 2025, a date format),
// Amount (0 to 999); the Amounts sum to a known total.
SharedWorkbook million_row_sales(double& total) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const std::uint32_t date = wb.styles.with_number_format(0, "yyyy-mm-dd");
    const char* head[] = {"Region", "Product", "Date", "Amount"};
    for (std::uint32_t c = 0; c < 4; ++c) s.cells.set(0, c, Cell{Value::text(head[c]), nullptr, 0});
    total = 0;
    for (std::uint32_t r = 1; r <= kPivotRows; ++r) {
        const double amount = static_cast<double>((r * 104729u) % 1000u);
        total += amount;
        s.cells.set(r, 0, Cell{Value::text("Region " + std::to_string((r * 7u) % 8u)), nullptr, 0});
        s.cells.set(r, 1, Cell{Value::text("Product " + std::to_string((r * 7919u) % 40u)), nullptr, 0});
        s.cells.set(r, 2, Cell{Value::number(44197.0 + (r * 31u) % 1826u), nullptr, date});  // 2021-01-01 on
        s.cells.set(r, 3, Cell{Value::number(amount), nullptr, 0});
    }
    return std::make_shared<const Workbook>(std::move(wb));
}

void BM_PivotOfMillionRowsFourFields(benchmark::State& state) {
    double total = 0;
    const SharedWorkbook list = million_row_sales(total);
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(Workbook(*list), std::nullopt, "Book1"));
    const kg::Json args{{"source", "Sheet1!A1:D1000001"},
                        {"destination", "new"},
                        {"rows", kg::Json::array({"Region", "Product"})},
                        {"columns", kg::Json::array({kg::Json{{"field", "Date"}, {"group", "years"}}})},
                        {"values", kg::Json::array({"Amount"})}};
    for (auto _ : state) {
        state.PauseTiming();
        engine.active_document()->workbook = list;
        state.ResumeTiming();
        const CmdResult r = execute_command(engine, "insert.pivotTable", args);
        if (!r.ok()) {
            state.SkipWithError("the PivotTable was not made");
            break;
        }
        // The report sits on the new first sheet: its last row holds the grand total, its last column the row totals.
        const Workbook& wb = *engine.active_document()->workbook;
        const Sheet& report = wb.sheet(0);
        const std::optional<RangeRef>& range = report.pivots.empty() ? std::nullopt : report.pivots[0].last_range;
        const Value grand = range ? cell_value_at(report, range->end.row, range->end.col) : Value();
        if (!grand.is_number() || grand.as_number() != total) {
            state.SkipWithError("the grand total is wrong");
            break;
        }
    }
    state.counters["rows"] = kPivotRows;
}
BENCHMARK(BM_PivotOfMillionRowsFourFields)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kg::sheet
