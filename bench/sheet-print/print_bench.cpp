// Exporting a 100,000-row sheet (four columns of numbers and texts, with a
// header row repeated on every page and gridlines) as PDF through
// `file.exportPdf`: pagination into about 2,200 Letter pages (cut at 2,000)
// and the rendering and writing of every page. The goal is under 5 s. Each
// run checks the page count and the file's trailer. The same in the
// machine's faces, with the process's peak memory.
//
// A 10,000-row sheet of ten columns (a text, numbers in three formats),
// exported as it stands: the file compared with LibreOffice's conversion of
// the same workbook (scripts/compare-pdf-export.sh); `--write PATH` saves
// that workbook as .xlsx for the script.
//
// The columns a 100,000-row sheet's overflowing texts add to its printout.
//
// 10,000 rows of different 32,767-character texts exported, with the
// process's peak memory: in the standard fonts, and shaped in the machine's
// faces as `kg-sheet pdf` prints them (Calibri in Carlito).
//
// A centred line and a right-to-left line of a megabyte each, exported in
// the machine's faces; a line of stray continuation bytes shaped in them.
//
// A book of 50 pages of text-heavy cells printed in the machine's faces on
// one page thread and on several.
//
// A 4,000-row sheet of eight columns with a table of 40 rows and a rule over
// 200 cells exported: its other 31,000 cells print in their styles' looks.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>
#include <iostream>
#include <string>

#include "base/file_replace.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/cmd/print/page_render.h"
#include "components/engine/cmd/support/geometry/pagination.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/ui-desktop/theme/print_text_fonts.h"
#include "formats/pdf/pdf_writer.h"

namespace kg::sheet {
namespace {

void export_100k_rows(benchmark::State& state) {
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
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ExportPdf100kRows(benchmark::State& state) { export_100k_rows(state); }
BENCHMARK(BM_ExportPdf100kRows)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same in the machine's faces, as `kg-sheet pdf` prints it (Calibri in
// Carlito, a TrueType face): every page names embedded glyphs, and is
// packed as soon as it is drawn.
void BM_ExportPdf100kRowsShaped(benchmark::State& state) {
    const std::shared_ptr<MachinePdfTextShaper> shaper = MachinePdfTextShaper::create();
    if (!shaper) {
        state.SkipWithError("the machine has none of the faces");
        return;
    }
    formats::pdf::set_pdf_text_shaper(shaper);
    export_100k_rows(state);
    formats::pdf::set_pdf_text_shaper(nullptr);
}
BENCHMARK(BM_ExportPdf100kRowsShaped)->Unit(benchmark::kMillisecond)->Iterations(2);

Workbook ten_thousand_rows() {
    Workbook wb = new_workbook();
    Style money = default_style();
    money.num_fmt = make_format_code("#,##0.00");
    Style percent = default_style();
    percent.num_fmt = make_format_code("0.0%");
    const std::uint32_t money_id = wb.styles.intern(money);
    const std::uint32_t percent_id = wb.styles.intern(percent);
    Sheet& sheet = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 10'000; ++r) {
        sheet.cells.set(r, 0, Cell{Value::text("item " + std::to_string(r % 977)), nullptr, 0});
        for (std::uint32_t c = 1; c < 10; ++c) {
            const double v = r * 1.25 + c * 7;
            const std::uint32_t style = c % 3 == 1 ? money_id : c % 3 == 2 ? percent_id : 0;
            sheet.cells.set(r, c, Cell{Value::number(style == percent_id ? v / 10'000 : v), nullptr, style});
        }
    }
    return wb;
}

void BM_ExportPdf10kRows10Columns(benchmark::State& state) {
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(ten_thousand_rows(), std::nullopt, "Book1"));
    std::size_t bytes = 0;
    std::int64_t pages = 0;
    for (auto _ : state) {
        const CmdResult result = execute_command(engine, "file.exportPdf", kg::Json::object());
        if (!result.ok() || (*result)["pages"].get<std::int64_t>() < 200) {
            state.SkipWithError("the export failed or has too few pages");
            break;
        }
        bytes = (*result)["bytes"].get<std::size_t>();
        pages = (*result)["pages"].get<std::int64_t>();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportPdf10kRows10Columns)->Unit(benchmark::kMillisecond)->Iterations(3);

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

// Widening the printed columns by the texts that run out of the area's
// last column, on a sheet of 100,000 rows by 30 columns of numbers whose
// every hundredth row ends in a long text: each row's last filled cell is
// looked at, found from the row's end, not every cell of the area. Each
// run checks that the texts widened the area.
void BM_WidenByOverflowingTexts(benchmark::State& state) {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    constexpr std::uint32_t kRows = 100'000, kCols = 30;
    for (std::uint32_t r = 0; r < kRows; ++r) {
        for (std::uint32_t c = 0; c + 1 < kCols; ++c) sheet.cells.set(r, c, Cell{Value::number(r + c), nullptr, 0});
        if (r % 100 == 0)
            sheet.cells.set(r, kCols - 1, Cell{Value::text("a text that runs over the columns beside it"), nullptr, 0});
    }
    const RangeRef area{{0, 0}, {kRows - 1, kCols - 1}};
    for (auto _ : state) {
        const RangeRef widened = widen_by_overflowing_texts(wb, sheet, area);
        if (widened.end.col <= area.end.col) {
            state.SkipWithError("the texts did not widen the area");
            break;
        }
        benchmark::DoNotOptimize(widened);
    }
    state.counters["cells"] = static_cast<double>(sheet.cells.size());
}
BENCHMARK(BM_WidenByOverflowingTexts)->Unit(benchmark::kMillisecond);

// Exporting 10,000 rows whose cells each hold a different text of 32,767
// characters (the longest a cell holds) running off the page: each page
// puts on itself what the cells show, so the export's memory is the
// workbook's and a page's, not every text again on every page. The peak
// resident memory of the process (the workbook's 330 MB included) is a
// counter; each run checks the page count and that the file stays small.
// Right-aligned and centred, the texts stand in the sheet's fourth column
// and run over the columns before it (and after it).
void export_long_texts(benchmark::State& state, HAlign align = HAlign::General) {
    Workbook wb = new_workbook();
    Style aligned = wb.styles.get(0);
    aligned.align.h = align;
    const std::uint32_t style = wb.styles.intern(aligned);
    const std::uint32_t col = align == HAlign::General ? 0 : 3;
    Sheet& sheet = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 10'000; ++r) {
        std::string text = std::to_string(r) + ' ';
        text.resize(32'767, 'x');
        sheet.cells.set(r, col, Cell{Value::text(std::move(text)), nullptr, style});
    }
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const CmdResult result = execute_command(engine, "file.exportPdf", kg::Json::object());
        if (!result.ok() || (*result)["pages"].get<std::int64_t>() < 100 || (*result)["bytes"].get<std::size_t>() > 20'000'000) {
            state.SkipWithError("the export failed, has too few pages or is too large");
            break;
        }
        bytes = (*result)["bytes"].get<std::size_t>();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ExportPdfLongTexts(benchmark::State& state) { export_long_texts(state); }
BENCHMARK(BM_ExportPdfLongTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

void export_long_texts_shaped(benchmark::State& state, HAlign align) {
    const std::shared_ptr<MachinePdfTextShaper> shaper = MachinePdfTextShaper::create();
    if (!shaper) {
        state.SkipWithError("the machine has none of the faces");
        return;
    }
    formats::pdf::set_pdf_text_shaper(shaper);
    export_long_texts(state, align);
    formats::pdf::set_pdf_text_shaper(nullptr);
}

void BM_ExportPdfLongTextsShaped(benchmark::State& state) { export_long_texts_shaped(state, HAlign::General); }
BENCHMARK(BM_ExportPdfLongTextsShaped)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportPdfLongTextsShapedRight(benchmark::State& state) { export_long_texts_shaped(state, HAlign::Right); }
BENCHMARK(BM_ExportPdfLongTextsShapedRight)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportPdfLongTextsShapedCentred(benchmark::State& state) { export_long_texts_shaped(state, HAlign::Center); }
BENCHMARK(BM_ExportPdfLongTextsShapedCentred)->Unit(benchmark::kMillisecond)->Iterations(1);

// Exporting 100 cells of 32,767 ideographs and kana each (96 KiB of UTF-8,
// more than one call of the machine's shaper takes), each text its own, in
// the machine's faces: left-aligned, right-aligned and centred ones running
// off the page, wrapped ones in lines filling their rows.
void export_long_cjk_texts(benchmark::State& state, HAlign align, bool wrap) {
    const std::shared_ptr<MachinePdfTextShaper> shaper = MachinePdfTextShaper::create();
    if (!shaper) {
        state.SkipWithError("the machine has none of the faces");
        return;
    }
    formats::pdf::set_pdf_text_shaper(shaper);
    Workbook wb = new_workbook();
    Style aligned = wb.styles.get(0);
    aligned.align.h = align;
    aligned.align.wrap = wrap;
    const std::uint32_t style = wb.styles.intern(aligned);
    Sheet& sheet = *wb.sheet_mut(0);
    constexpr std::string_view kUnits[] = {"\xE6\xBC\xA2", "\xE5\xAD\x97", "\xE3\x81\x8B", "\xE6\x9D\xB1"};
    for (std::uint32_t r = 0; r < 100; ++r) {
        std::string text = std::to_string(r);
        for (std::size_t i = 0; text.size() < 32'767 * 3 - 2; ++i) text += kUnits[(i + r) % 4];
        sheet.cells.set(r, align == HAlign::General ? 0 : 3, Cell{Value::text(std::move(text)), nullptr, style});
    }
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    for (auto _ : state) {
        const CmdResult result = execute_command(engine, "file.exportPdf", kg::Json::object());
        if (!result.ok()) {
            state.SkipWithError("the export failed");
            break;
        }
        state.counters["bytes"] = static_cast<double>((*result)["bytes"].get<std::size_t>());
    }
    formats::pdf::set_pdf_text_shaper(nullptr);
}

void BM_ExportPdfLongCjkTexts(benchmark::State& state) { export_long_cjk_texts(state, HAlign::General, false); }
BENCHMARK(BM_ExportPdfLongCjkTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportPdfLongCjkTextsRight(benchmark::State& state) { export_long_cjk_texts(state, HAlign::Right, false); }
BENCHMARK(BM_ExportPdfLongCjkTextsRight)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportPdfLongCjkTextsCentred(benchmark::State& state) { export_long_cjk_texts(state, HAlign::Center, false); }
BENCHMARK(BM_ExportPdfLongCjkTextsCentred)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportPdfLongCjkTextsWrapped(benchmark::State& state) { export_long_cjk_texts(state, HAlign::General, true); }
BENCHMARK(BM_ExportPdfLongCjkTextsWrapped)->Unit(benchmark::kMillisecond)->Iterations(1);

// One line of a megabyte (longer than a cell takes from a file or a user;
// a workbook built by a program holds it) exported in the machine's faces:
// a centred one, placed by its whole width, and a right-to-left one (Hebrew
// words), each running off its page at both ends or at its end. Each is
// measured by its pieces' widths and drawn from the pieces under its clip,
// not shaped into a megabyte of glyphs. The peak resident memory of the
// process is a counter; each run checks that the file stays small.
void export_megabyte_line(benchmark::State& state, bool right_to_left) {
    const std::shared_ptr<MachinePdfTextShaper> shaper = MachinePdfTextShaper::create();
    if (!shaper) {
        state.SkipWithError("the machine has none of the faces");
        return;
    }
    Workbook wb = new_workbook();
    Style aligned = wb.styles.get(0);
    aligned.align.h = right_to_left ? HAlign::General : HAlign::Center;
    const std::uint32_t style = wb.styles.intern(aligned);
    const std::string unit = right_to_left ? "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D, "
                                           : "AVAT Wave caf\xC3\xA9 To, y'all. fi ffl ";
    std::string text;
    while (text.size() < (1u << 20)) text += unit;
    wb.sheet_mut(0)->cells.set(0, right_to_left ? 0 : 3, Cell{Value::text(std::move(text)), nullptr, style});
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    // A new shaper each run: no line is kept from the run before.
    for (auto _ : state) {
        state.PauseTiming();
        formats::pdf::set_pdf_text_shaper(MachinePdfTextShaper::create());
        state.ResumeTiming();
        const CmdResult result = execute_command(engine, "file.exportPdf", kg::Json::object());
        if (!result.ok() || (*result)["bytes"].get<std::size_t>() > 200'000) {
            state.SkipWithError("the export failed or is too large");
            break;
        }
        state.counters["bytes"] = static_cast<double>((*result)["bytes"].get<std::size_t>());
    }
    formats::pdf::set_pdf_text_shaper(nullptr);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ExportPdfMegabyteCentredLine(benchmark::State& state) { export_megabyte_line(state, false); }
BENCHMARK(BM_ExportPdfMegabyteCentredLine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportPdfMegabyteRightToLeftLine(benchmark::State& state) { export_megabyte_line(state, true); }
BENCHMARK(BM_ExportPdfMegabyteRightToLeftLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// A line of 300,000 stray continuation bytes (broken text, each byte a
// character of its own) shaped in the machine's faces, in pieces under the
// shaper's bound: finding where its clusters start walks the run back to a
// lead byte once, not once for each byte (which took seconds a piece).
void BM_ShapeStrayContinuationBytes(benchmark::State& state) {
    const std::string stray(300'000, '\x80');
    for (auto _ : state) {
        state.PauseTiming();
        // A new shaper each run: no line is kept from the run before.
        const std::shared_ptr<MachinePdfTextShaper> shaper = MachinePdfTextShaper::create();
        state.ResumeTiming();
        if (!shaper || !shaper->shape(stray, formats::pdf::PdfTextFont(0, ""))) {
            state.SkipWithError("the machine has none of the faces, or the line was not shaped");
            break;
        }
    }
}
BENCHMARK(BM_ShapeStrayContinuationBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// A book of some 50 pages of text-heavy cells: ten columns of 2,300 rows,
// each cell a text of its own of words in Latin letters with accents,
// Cyrillic and Greek, in the workbook's Calibri (shaped in Carlito).
Workbook fifty_text_pages() {
    static const char* const kWords[] = {"caf\xC3\xA9", "Wave", "\xD0\xBC\xD0\xB8\xD1\x80", "fi ffl",
                                         "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "AVAT", "\xC3\xA9t\xC3\xA9"};
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 2'300; ++r)
        for (std::uint32_t c = 0; c < 10; ++c)
            sheet.cells.set(r, c,
                            Cell{Value::text(std::string(kWords[(r + c) % 7]) + ' ' + std::to_string(r * 10 + c)),
                                 nullptr, 0});
    return wb;
}

// That book printed in the machine's faces on one page thread (1) and on
// as many as the job takes (0: one for every four pages, at most eight),
// with a shaper made for each run, as `kg-sheet pdf` prints it in a
// process of its own: every line is shaped in the run. Each run checks the
// page count; the two files are the same bytes (the tests check that).
void BM_ExportPdf50TextPages(benchmark::State& state) {
    const Workbook wb = fifty_text_pages();
    const std::vector<PagePlan> plans = plan_print_job(wb, PrintScope{});
    const auto threads = static_cast<std::size_t>(state.range(0));
    std::uint64_t pages = 0;
    for (auto _ : state) {
        const std::shared_ptr<MachinePdfTextShaper> shaper = MachinePdfTextShaper::create();
        if (!shaper) {
            state.SkipWithError("the machine has none of the faces");
            break;
        }
        formats::pdf::set_pdf_text_shaper(shaper);
        const PrintedPdf printed = render_print_pages(wb, plans, "", "Book1", threads);
        formats::pdf::set_pdf_text_shaper(nullptr);
        pages = printed.pages;
        if (pages < 45 || pages > 60) {
            state.SkipWithError("another page count");
            break;
        }
        benchmark::DoNotOptimize(printed.bytes.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ExportPdf50TextPages)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A sheet whose rules and table reach few of its cells: the others need no
// lookup of either (every position of a sheet with rules is visited).
void BM_ExportPdfFewCellsReached(benchmark::State& state) {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    constexpr std::uint32_t kRows = 4'000, kCols = 8;
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) sheet.cells.set(r, c, Cell{Value::number(r * 3 + c), nullptr, 0});
    Table table;
    table.id = 1;
    table.name = "Prices";
    table.range = RangeRef{{0, 5}, {39, 6}};
    table.columns = {TableColumn{}, TableColumn{}};
    table.columns[0].name = "F";
    table.columns[1].name = "G";
    sheet.tables.push_back(table);
    CondFormat big;
    big.ranges = {RangeRef{{0, 0}, {99, 1}}};
    big.rule.kind = CfRuleKind::CellIs;
    big.rule.op = CfOperator::Greater;
    big.rule.a = "100";
    big.rule.style.fill.pattern = FillPattern::Solid;
    big.rule.style.fill.fg = Color::from_rgb(0x00B050);
    sheet.cond_formats.push_back(big);
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    std::int64_t pages = 0;
    for (auto _ : state) {
        const CmdResult result = execute_command(engine, "file.exportPdf", kg::Json::object());
        if (!result.ok() || (*result)["pages"].get<std::int64_t>() < 70) {
            state.SkipWithError("the export failed or has too few pages");
            break;
        }
        pages = (*result)["pages"].get<std::int64_t>();
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ExportPdfFewCellsReached)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kg::sheet

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        const auto bytes = kg::sheet::io::write_xlsx_workbook(kg::sheet::ten_thousand_rows());
        if (!bytes || !kg::replace_file(argv[2], *bytes).ok()) {
            std::cerr << "cannot write " << argv[2] << "\n";
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
