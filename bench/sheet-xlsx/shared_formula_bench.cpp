// A column of one shared formula filling 1,000,000 cells (a 5 MB package):
// the workbook's memory after reading it. Goal: 300 MB at most (optimised
// build); the benchmark checks the last cell's formula and reports the peak
// resident memory of its own process, so run one case a process
// (--benchmark_filter) for figures that no other case's data counts in.
// Two formulas: B1+1 (each cell reads its neighbour) and a running sum
// (A1+1 from A2 down: each cell reads the one above it).
#include <sys/resource.h>

#include <string>
#include <vector>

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

std::string shared_formula_package(bool running_sum) {
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The sheet is built in one string of its final size and moved into the
    // package, so that making the package takes less memory than reading it
    // (the peak counts both).
    std::string sheet;
    sheet.reserve(std::size_t{kCells} * 56);
    sheet = "<worksheet " + ns + "><sheetData>";
    // The running sum starts from a number in A1; its formula fills A2 down.
    const std::uint32_t first = running_sum ? 2 : 1;
    if (running_sum) sheet += "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    sheet += "<row r=\"" + std::to_string(first) + "\"><c r=\"A" + std::to_string(first) + "\"><f t=\"shared\" si=\"0\" ref=\"A" +
             std::to_string(first) + ":A" + std::to_string(kCells) + "\">" + (running_sum ? "A1+1" : "B1+1") +
             "</f><v>1</v></c></row>";
    for (std::uint32_t r = first + 1; r <= kCells; ++r) {
        const std::string n = std::to_string(r);
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><f t=\"shared\" si=\"0\"/><v>1</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    std::vector<formats::opc::ZipEntry> entries;
    entries.push_back({"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                      "<Relationship Id=\"rId1\" Type=\"" + rel +
                                          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    entries.push_back(
        {"xl/workbook.xml", "<workbook " + ns + "><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"});
    entries.push_back({"xl/_rels/workbook.xml.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                       "</Relationships>"});
    entries.push_back({"xl/worksheets/sheet1.xml", std::move(sheet)});
    return *formats::opc::write_zip(entries);
}

void BM_ReadMillionSharedFormulaCells(benchmark::State& state) {
    const bool running_sum = state.range(0) != 0;
    const std::string bytes = shared_formula_package(running_sum);
    const std::string n = std::to_string(kCells);
    const double before_read_mb = peak_rss_mb();
    const std::string last_text = running_sum ? "A" + std::to_string(kCells - 1) + "+1" : "B" + n + "+1";
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(bytes);
        const Cell* last = read ? read->workbook.sheet(0).cells.get(kCells - 1, 0) : nullptr;
        if (last == nullptr || !last->formula || last->formula->text() != last_text) {
            state.SkipWithError("the last shared formula was not read");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.counters["package_mb"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["peak_rss_mb"] = peak_rss_mb();
    state.counters["peak_rss_before_read_mb"] = before_read_mb;
}
BENCHMARK(BM_ReadMillionSharedFormulaCells)->ArgName("running_sum")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kg::sheet

BENCHMARK_MAIN();
