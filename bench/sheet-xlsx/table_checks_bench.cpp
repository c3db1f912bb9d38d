// The checks a read and a save make over a sheet's tables, at up to the
// 65,536 tables (one column each) a read keeps: a read gives each table
// with its header row alone a data row (the row under it, unless another
// table holds it), and names each table uniquely in the workbook; a save
// names each uniquely on its sheet, a name taken twice getting the first
// free "{name}{k}". Each book is read or saved at a quarter, a half and the
// whole of that size: a time that more than doubles from one size to the
// next belongs to a step that grows faster than its input.
//
//   BM_ReadXlsxHeaderRowTables   a package of tables each of its header row
//                                alone, each named apart (the data-row and
//                                the workbook-wide name checks)
//   BM_SaveXlsxOneNameTables     a book whose tables all carry one name
//                                (saved as Sales, Sales2, ...)
//   BM_ReadJsonOneNameTables     the same book as a JSON workbook, read
//
// Each checks its answer: every table given a data row, or the names a save
// and a read give.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "components/engine/io/workbook_file.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

constexpr std::int64_t kMostTables = 65'536;
// Tables laid 128 to a row of the sheet, every other row, so that the row
// under each is free.
constexpr std::uint32_t kTablesAcross = 128;

// `n` tables of one column and its header row alone, named `name` or, when
// it is empty, "Sales_{i}".
Workbook header_row_tables(std::uint32_t n, const std::string& name) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t i = 0; i < n; ++i) {
        const CellRef at{2 * (i / kTablesAcross), i % kTablesAcross};
        Cell header;
        header.value = Value::text("Amount");
        s.cells.set(at.row, at.col, std::move(header));
        Table t;
        t.id = i + 1;
        t.name = name.empty() ? "Sales_" + std::to_string(i + 1) : name;
        t.range = RangeRef{at, at};
        t.columns.resize(1);
        t.columns[0].name = "Amount";
        s.tables.push_back(std::move(t));
    }
    return wb;
}

// Whether the sheet holds `n` tables, each with its header and one data
// row, the last named `last`.
bool tables_right(const Workbook& wb, std::uint32_t n, const std::string& last) {
    const std::vector<Table>& tables = wb.sheet(0).tables;
    if (tables.size() != n || tables.back().name != last) return false;
    for (const Table& t : tables)
        if (!t.header_row || t.range.end.row != t.range.start.row + 1) return false;
    return true;
}

void read_header_row_tables(benchmark::State& state) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    auto package = io::write_xlsx_workbook(header_row_tables(n, ""));
    if (!package) {
        state.SkipWithError("the save failed");
        return;
    }
    bool right = true;
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(*package);
        right = read && tables_right(read->workbook, n, "Sales_" + std::to_string(n));
        benchmark::DoNotOptimize(read);
    }
    if (!right) state.SkipWithError("read the wrong tables");
}

void save_one_name_tables(benchmark::State& state) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const Workbook wb = header_row_tables(n, "Sales");
    for (auto _ : state) {
        auto saved = io::write_xlsx_workbook(wb);
        if (!saved) {
            state.SkipWithError("the save failed");
            return;
        }
        benchmark::DoNotOptimize(saved);
    }
    auto saved = io::write_xlsx_workbook(wb);
    if (!saved) return;
    auto read = io::read_xlsx_workbook(*saved);
    if (!read || !tables_right(read->workbook, n, "Sales" + std::to_string(n)) ||
        read->workbook.sheet(0).tables.front().name != "Sales")
        state.SkipWithError("saved the wrong names");
}

void read_json_one_name_tables(benchmark::State& state) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    auto json = io::write_workbook_json(header_row_tables(n, "Sales"));
    if (!json) {
        state.SkipWithError("the save failed");
        return;
    }
    bool right = true;
    for (auto _ : state) {
        auto read = io::read_workbook_bytes("book.json", *json, false);
        right = read && tables_right(read->workbook, n, "Sales" + std::to_string(n));
        benchmark::DoNotOptimize(read);
    }
    if (!right) state.SkipWithError("read the wrong names");
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(kMostTables / 4)->Arg(kMostTables / 2)->Arg(kMostTables)->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(read_header_row_tables)->Name("BM_ReadXlsxHeaderRowTables")->Apply(sizes);
BENCHMARK(save_one_name_tables)->Name("BM_SaveXlsxOneNameTables")->Apply(sizes);
BENCHMARK(read_json_one_name_tables)->Name("BM_ReadJsonOneNameTables")->Apply(sizes);

}  // namespace
}  // namespace kg::sheet

BENCHMARK_MAIN();
