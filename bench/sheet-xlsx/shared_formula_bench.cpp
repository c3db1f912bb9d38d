// A column of one shared formula filling 1,000,000 cells (a 5 MB package):
// the workbook's memory after reading it. Goal: 300 MB at most (optimised
// build); the benchmark checks the last cell's formula and reports the peak
// resident memory of its own process, so no other benchmark's data counts.
#include <sys/resource.h>

#include <string>

#include <benchmark/benchmark.h>

#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/zip.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kCells = 1'000'000;

double peak_rss_mb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::string shared_formula_package() {
    std::string rows = "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" si=\"0\" ref=\"A1:A" + std::to_string(kCells) +
                       "\">B1+1</f><v>1</v></c></row>";
    for (std::uint32_t r = 2; r <= kCells; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><f t=\"shared\" si=\"0\"/><v>1</v></c></row>";
    }
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    return *formats::opc::write_zip({
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook " + ns + "><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                       "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                       "</Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData>" + rows + "</sheetData></worksheet>"},
    });
}

void BM_ReadMillionSharedFormulaCells(benchmark::State& state) {
    const std::string bytes = shared_formula_package();
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(bytes);
        const Cell* last = read ? read->workbook.sheet(0).cells.get(kCells - 1, 0) : nullptr;
        if (last == nullptr || !last->formula || last->formula->text() != "B" + std::to_string(kCells) + "+1") {
            state.SkipWithError("the last shared formula was not read");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.counters["package_mb"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_ReadMillionSharedFormulaCells)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kg::sheet

BENCHMARK_MAIN();
