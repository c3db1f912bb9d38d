// The window's memory against the tool's on the same workbook: the package
// read as `kg-sheet` reads it (the process's peak then is
// `read_peak_rss_mb`), then opened in a 1,440 x 900 window as
// `korvagraph-data` opens it (recalculated, its frames laid out and
// painted: `window_peak_rss_mb`). Peak resident memory is the process's,
// so run one case a process (--benchmark_filter). Goals: the window within
// 3x of the read (`window_to_read`), and the shared-formula column at most
// 300 MB in both (Release).
//   - a column of one shared formula, =A1*2 filling B1:B1048576;
//   - 1,200 cells (40 rows x 30 columns) of 32,000 characters each in a
//     style that wraps, shown at 10 % so that every one is in view.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "formats/opc/zip.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace {

using namespace kg;
using namespace kg::sheet;

// Linux reports `ru_maxrss` in kilobytes, so 307,200 comes back as 300. The figure is a high-water
// mark: it never falls when memory is freed, so a later call returns at least what an earlier one
// did.
double peak_rss_mb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Spliced into the root elements of the workbook, styles and worksheet parts; the `r` prefix has
// to be bound here for the `r:id` attribute in xl/workbook.xml to be well formed.
const std::string kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A package of one sheet whose part is `sheet`, with style 1 wrapping text.
std::string package(std::string sheet) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::vector<formats::opc::ZipEntry> entries;
    // The parts are linked by relationship ids, not by their order here: the root relationship
    // names xl/workbook.xml, and the sheet's `r:id="rId1"` matches the rId1 of
    // xl/_rels/workbook.xml.rels, which names the worksheet. An id changed in one place must
    // change in the other.
    entries.push_back({"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                      "<Relationship Id=\"rId1\" Type=\"" + rel +
                                          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    entries.push_back({"xl/workbook.xml", "<workbook " + kNs +
                                              "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"});
    entries.push_back({"xl/_rels/workbook.xml.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                       "<Relationship Id=\"rId2\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/></Relationships>"});
    // Cells choose a `cellXfs` entry by position: 0 is the plain one, 1 the wrapping one that
    // `wrapped_long_cells` asks for with `s="1"`. An entry put before it would shift that number.
    entries.push_back({"xl/styles.xml",
                       "<styleSheet " + kNs +
                           "><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                           "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
                           "<borders count=\"1\"><border/></borders>"
                           "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyAlignment=\"1\">"
                           "<alignment wrapText=\"1\"/></xf></cellXfs></styleSheet>"});
    // Moved, since the XML runs to tens of megabytes and another copy would raise the peak from
    // which all later readings start.
    entries.push_back({"xl/worksheets/sheet1.xml", std::move(sheet)});
    auto zipped = formats::opc::write_zip(entries);
    if (!zipped) std::abort();
    return std::move(*zipped);
}

std::string shared_formula_column() {
    // The last row a sheet can have, 2^20. The `ref` of the first cell spells the same number out,
    // so the two change together.
    constexpr std::uint32_t kRows = 1'048'576;
    std::string sheet;
    sheet.reserve(std::size_t{kRows} * 60);
    sheet = "<worksheet " + kNs + "><sheetData>";
    // Only this cell holds the formula's text and range; the rest name it by `si="0"`, and its
    // relative reference moves with them, so B5 stands for A5*2. Column A is empty, so each result
    // is 0, as the stored values say.
    sheet += "<row r=\"1\"><c r=\"B1\"><f t=\"shared\" ref=\"B1:B1048576\" si=\"0\">A1*2</f><v>0</v></c></row>";
    for (std::uint32_t r = 2; r <= kRows; ++r) {
        const std::string n = std::to_string(r);
        sheet += "<row r=\"" + n + "\"><c r=\"B" + n + "\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    return package(std::move(sheet));
}

std::string wrapped_long_cells() {
    // 40 rows of 60 points are 2,400 points high, about 240 at 10 %, which leaves them well inside
    // the window's 900.
    std::string sheet = "<worksheet " + kNs +
                        "><sheetViews><sheetView zoomScale=\"10\" workbookViewId=\"0\"/></sheetViews>"
                        "<cols><col min=\"1\" max=\"30\" width=\"20\" customWidth=\"1\"/></cols><sheetData>";
    // 2,667 repeats of 12 characters make 32,004, so even before the cell's number is put in front
    // there is enough to cut exactly 32,000 from.
    std::string words;
    while (words.size() < 32'000) words += "lorem ipsum ";
    for (std::uint32_t r = 1; r <= 40; ++r) {
        sheet += "<row r=\"" + std::to_string(r) + "\" ht=\"60\" customHeight=\"1\">";
        for (std::uint32_t c = 0; c < 30; ++c) {
            // The number runs from 0 to 1,199 (row 40, column 29: 39 * 30 + 29), so no two cells
            // hold equal text and none can share another's string or layout.
            const std::string text = ("cell " + std::to_string((r - 1) * 30 + c) + " " + words).substr(0, 32'000);
            // The text stands inline in the cell because the package has no shared strings part.
            sheet += "<c r=\"" + column_letters(c) + std::to_string(r) + "\" s=\"1\" t=\"inlineStr\"><is><t>" + text +
                     "</t></is></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    return package(std::move(sheet));
}

// `bytes` stays alive in the caller throughout, so the zipped package counts in both peaks.
void run_window(benchmark::State& state, const std::string& bytes, double package_rss_mb) {
    auto read = io::read_xlsx_workbook(bytes);
    if (!read) std::abort();
    // Taken before the fonts, the window and the engine exist: the mark cannot go down again, so
    // anything made earlier would be charged to the read.
    const double read_peak = peak_rss_mb();
    auto set = toolkit::FontSet::create(toolkit::installed_font_families());
    if (!set) std::abort();
    platform::SystemClock clock;
    toolkit::HeadlessWindow window(*set, clock, toolkit::HeadlessOptions{1440, 900, 1});
    Engine engine(all_commands());
    // The workbook is moved into the engine, and the engine into the window's state below, so that
    // no second copy swells the window's peak; neither `read->workbook` nor `engine` is to be used
    // afterwards.
    engine.push_workbook(OpenWorkbook(std::move(read->workbook), std::nullopt, "book"));
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    ui.ui_state.animations = false;
    const auto app = [&](toolkit::Context& ctx) {
        ui::update_spreadsheet_ui(ui, ctx);
        ui::show_spreadsheet_ui(ui, ctx);
    };
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            auto frame = window.run_frame({}, app);
            // The window is 1,440 points wide at scale 1, so a painted image has that many pixels
            // across. On a failure the early return leaves the counters unset.
            if (!frame || frame->image.width != 1440) {
                state.SkipWithError("no frame was painted");
                return;
            }
        }
    }
    // This peak covers the whole process, the read included, so `window_to_read` is never below 1:
    // a read of 100 MB and a window peak of 250 MB give 2.5.
    const double window_peak = peak_rss_mb();
    // The level reached by building the package, a floor under the read's peak; when the two are
    // equal, the building set that peak and not the reading.
    state.counters["package_rss_mb"] = package_rss_mb;
    state.counters["read_peak_rss_mb"] = read_peak;
    state.counters["window_peak_rss_mb"] = window_peak;
    state.counters["window_to_read"] = window_peak / read_peak;
}

void BM_WindowMemorySharedFormulaColumn(benchmark::State& state) {
    const std::string bytes = shared_formula_column();
    run_window(state, bytes, peak_rss_mb());
}
// A fixed count also spares the library's trial runs, so the package is built and read once.
BENCHMARK(BM_WindowMemorySharedFormulaColumn)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WindowMemoryWrappedLongCells(benchmark::State& state) {
    const std::string bytes = wrapped_long_cells();
    run_window(state, bytes, peak_rss_mb());
}
BENCHMARK(BM_WindowMemoryWrappedLongCells)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
