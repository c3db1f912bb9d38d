// Spreadsheet packages at a million cells (10,000 rows x 100 columns:
// numbers, texts, booleans, formulas, two styles): writing the package and
// reading it back. Goal: each under 2 s (optimised build). Each benchmark
// checks its answer. `--write PATH` writes the same package to PATH instead
// (for scripts/time-calc-xlsx.sh, which times LibreOffice Calc on it).
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>

#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/workbook/cell.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kRows = 10'000;
constexpr std::uint32_t kCols = 100;

double peak_rss_mb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

Workbook million_cells() {
    Workbook wb = new_workbook();
    Style money = default_style();
    money.num_fmt = make_format_code("#,##0.00");
    money.font.bold = true;
    const std::uint32_t money_id = wb.styles.intern(money);
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        for (std::uint32_t c = 0; c < kCols; ++c) {
            Cell cell;
            switch (c % 5) {
            case 0: cell.value = Value::number(r * 0.5 + c); break;
            case 1: cell.value = Value::text("item " + std::to_string(r % 997)); break;
            case 2: cell.value = Value::boolean((r + c) % 2 == 0); break;
            case 3:
                cell = cell_from_formula(parse_formula_input("=A" + std::to_string(r + 1) + "*2"));
                cell.value = Value::number((r * 0.5) * 2);
                break;
            default: cell.value = Value::number(r * 1.25); cell.style = money_id; break;
            }
            s.cells.set(r, c, std::move(cell));
        }
    }
    return wb;
}

const Workbook& book() {
    static const Workbook wb = million_cells();
    return wb;
}

const std::string& package() {
    static const std::string bytes = *io::write_xlsx_workbook(book());
    return bytes;
}

void BM_WriteMillionCellPackage(benchmark::State& state) {
    const Workbook& wb = book();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = io::write_xlsx_workbook(wb);
        if (!bytes) state.SkipWithError("write failed");
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["package_mb"] = static_cast<double>(size) / (1 << 20);
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_WriteMillionCellPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadMillionCellPackage(benchmark::State& state) {
    const std::string& bytes = package();
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(bytes);
        if (!read || read->workbook.sheet(0).cells.size() != std::uint64_t{kRows} * kCols) {
            state.SkipWithError("read back the wrong cells");
            break;
        }
        const Cell* f = read->workbook.sheet(0).cells.get(kRows - 1, 3);
        if (f == nullptr || !f->formula || f->formula->text() != "A10000*2") state.SkipWithError("formula lost");
        benchmark::DoNotOptimize(read);
    }
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_ReadMillionCellPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kg::sheet

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream out(argv[2], std::ios::binary);
        out << kg::sheet::package();
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
