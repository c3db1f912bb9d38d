// The native JSON workbook at a million cells (10,000 rows x 100 columns:
// numbers, texts, booleans, formulas, two styles) with a few objects of every
// kind on the sheet (tables, auto-filter, slicer, conditional formats,
// validations, comments, hyperlinks, charts, pictures, shapes, sparklines, a
// pivot table): writing the document, reading it back, and saving it to a
// file. Each benchmark checks its answer.
//
// Counters: the document size, the heap the read workbook holds, and the
// process's peak resident size so far. Peak size is process-wide, so run one
// benchmark at a time to see each one's peak:
//   bench_sheet_workbook_json --benchmark_filter=Read
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/memory_figures.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/workbook_json.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

// Their product, 1,000,000, is the cell count that the read and load checks expect. The ranges in
// add_objects spell out the last row as 9999 and use columns up to 99, so a change of size here
// has to be carried over there by hand.
constexpr std::uint32_t kRows = 10'000;
constexpr std::uint32_t kCols = 100;

double peak_rss_mb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

using bench::heap_in_use;

// Objects of each kind on the sheet.
constexpr std::uint32_t kObjectsPerKind = 5;

// Round `i` works in its own block of columns starting at `c0 = i * 10`, so round 4 starts at
// column 40. Inside a block the table takes the first three columns, the conditional format the
// fourth and the validation the fifth. The ids of slicers, charts, images, shapes and pivots start
// at 100, 200, 300, 400 and 500, which keeps them apart while there are at most 100 objects of a
// kind.
void add_objects(Sheet& s, const Style& style) {
    for (std::uint32_t i = 0; i < kObjectsPerKind; ++i) {
        const std::uint32_t c0 = i * 10;
        Table t;
        t.id = i + 1;
        t.name = "Table" + std::to_string(i + 1);
        t.range = RangeRef{{0, c0}, {999, c0 + 2}};
        for (const char* name : {"Item", "Flag", "Total"}) t.columns.push_back(TableColumn{name, TotalsFunction::Sum, {}, {}, {}, {}});
        // Column 1 counts from zero within the table, so this filters Flag, whose cells
        // make_workbook fills with booleans.
        t.filter = {{1, FilterValues{{"TRUE"}, false}}};
        s.tables.push_back(t);
        s.slicers.push_back(Slicer{100 + i, t.name, "Flag", "Flag", Anchor{{2, c0 + 3}, 0, 0, 144, 200}, std::nullopt, 1});
        CondFormat cf;
        cf.ranges = {RangeRef{{0, c0 + 3}, {9999, c0 + 3}}};
        // Rounds 0, 2 and 4 make data bars, rounds 1 and 3 make comparisons with 100.
        cf.rule.kind = i % 2 ? CfRuleKind::CellIs : CfRuleKind::DataBar;
        cf.rule.op = CfOperator::Greater;
        cf.rule.a = "100";
        cf.rule.style = style;
        cf.priority = i + 1;
        s.cond_formats.push_back(cf);
        Validation v;
        v.ranges = {RangeRef{{0, c0 + 4}, {9999, c0 + 4}}};
        v.kind = ValidationKind::Decimal;
        v.op = CfOperator::Between;
        v.f1 = "0";
        v.f2 = "1000000";
        s.validations.push_back(v);
        // Comments and hyperlinks are keyed by cell, so each round needs a cell of its own: a
        // repeated key would replace the earlier entry and lower the count.
        s.comments[CellRef{i * 100, c0}] = Comment{"Ann", "Check row " + std::to_string(i), {{"Bo", "Done"}}, true, false, false, {}, std::nullopt, {}, {}};
        s.hyperlinks[CellRef{i * 100, c0 + 1}] = Hyperlink{"https://example.com/" + std::to_string(i), "Example", true};
        Chart chart;
        chart.id = 200 + i;
        chart.anchor = Anchor{{10, c0}, 0, 0, 480, 288};
        chart.title = "Chart " + std::to_string(i);
        Series series;
        series.values = "Sheet1!$D$1:$D$1000";
        series.trendlines.push_back(Trendline{});
        chart.series = {series, series};
        s.charts.push_back(chart);
        // The 4,096 equal bytes are filler that gives the document some binary data to carry, not
        // a real PNG.
        s.images.push_back(Image{300 + i, Anchor{{30, c0}, 0, 0, 64, 64}, std::vector<std::uint8_t>(4096, 0x5A), "image/png", ""});
        Shape shape;
        shape.id = 400 + i;
        shape.anchor = Anchor{{40, c0}, 0, 0, 100, 50};
        shape.text = "Note";
        s.shapes.push_back(shape);
        // Column 99 is the last one, and each round takes the next row, so no two sparklines share
        // a cell. The source D1:H1 covers columns 3 to 7, which hold plain numbers.
        s.sparklines.push_back(Sparkline{{i, 99}, "Sheet1!D1:H1", SparklineKind::Line, Color::from_rgb(0x4472C4), false});
        PivotTable p = new_pivot_table();
        p.id = 500 + i;
        p.source = "Sheet1!$A$1:$J$10000";
        p.rows = {PivotField{"Item", PivotSort::Asc, PivotDateGroup::None, {}}};
        p.values = {PivotValue{"Total", PivotFunc::Sum, "Sum of Total", PivotShowAs::Normal, std::nullopt}};
        s.pivots.push_back(p);
    }
    // Set once, outside the loop, because a sheet has a single auto-filter. Its columns 90 to 95
    // lie clear of the blocks above, the last of which starts at column 40.
    s.autofilter = AutoFilter{RangeRef{{0, 90}, {9999, 95}}, {{0, FilterTop10{false, false, 10}}}};
}

// The kind of a cell follows from `c % 10`, so every row holds 10 texts, 10 booleans, 10 formulas
// and 70 plain numbers.
Workbook make_workbook() {
    Workbook wb = new_workbook();
    Style money = default_style();
    money.num_fmt = make_format_code("#,##0.00");
    const std::uint32_t money_id = wb.styles.intern(money);
    // Made once and assigned to all 100,000 formula cells. Nothing here calculates it: each cell's
    // value is set directly, so row 7 stores 21.
    auto sum = make_formula(Formula{"SUM(A1:C1)", std::nullopt, nullptr});
    Sheet* s = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) {
            Cell cell;
            switch (c % 10) {
            case 0: cell.value = Value::text("item " + std::to_string(r)); break;
            case 1: cell.value = Value::boolean(r % 2 == 0); break;
            case 2:
                cell.value = Value::number(r * 3.0);
                cell.formula = sum;
                break;
            // Only plain numbers reach this branch. Column 3 gets the money style and column 4
            // style 0; column 12 is divisible by three too, but it is a formula column and keeps
            // the default. Row 8, column 3 holds 8 * 0.25 + 3 = 5.
            default: cell.value = Value::number(r * 0.25 + c); cell.style = c % 3 == 0 ? money_id : 0;
            }
            s->cells.set(r, c, std::move(cell));
        }
    add_objects(*s, money);
    return wb;
}

// The read sheet must hold as many objects as the written one.
std::size_t object_count(const Sheet& s) {
    // Five objects of each of eleven kinds and the one auto-filter give 56.
    return s.tables.size() + s.slicers.size() + s.cond_formats.size() + s.validations.size() + s.comments.size() +
           s.hyperlinks.size() + s.charts.size() + s.images.size() + s.shapes.size() + s.sparklines.size() +
           s.pivots.size() + (s.autofilter ? 1 : 0);
}

// Built at the first call and then shared by the benchmarks, so it must stay unchanged.
const Workbook& workbook() {
    static const Workbook wb = make_workbook();
    return wb;
}

// The first call also builds the workbook if nothing has used it yet.
const std::string& document() {
    static const std::string text = *io::write_workbook_json(workbook());
    return text;
}

void BM_WriteMillionCells(benchmark::State& state) {
    // Fetched before the loop so that building the million cells is not timed.
    const Workbook& wb = workbook();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = io::write_workbook_json(wb);
        if (!text.ok()) state.SkipWithError("write failed");
        bytes = text->size();
        benchmark::DoNotOptimize(text->data());
    }
    // The size is compared with that of a separate write. Calling document() only here keeps that
    // write out of the timing, though its text is already in memory when the peak is read below.
    if (bytes != document().size()) state.SkipWithError("write is not repeatable");
    state.counters["doc_mb"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_rss_mb"] = peak_rss_mb();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteMillionCells)->Unit(benchmark::kMillisecond);

void BM_ReadMillionCells(benchmark::State& state) {
    const std::string& text = document();
    double held_mb = 0;
    for (auto _ : state) {
        // The document and the source workbook already exist at this point, so the difference
        // taken below leaves them out.
        const std::size_t before = heap_in_use();
        auto wb = io::read_workbook_json(text);
        // The result is tested first because the later conditions look inside it. The call to
        // workbook() costs no build here, since document() has already made it.
        if (!wb.ok() || wb->sheet(0).cells.size() != std::uint64_t{kRows} * kCols ||
            object_count(wb->sheet(0)) != object_count(workbook().sheet(0))) {
            state.SkipWithError("read failed");
            // Leaves before the lines below use a workbook that may not exist.
            break;
        }
        // Measured while `wb` is still alive. It is released at the end of each round, and the
        // counter keeps the figure of the last one.
        held_mb = static_cast<double>(heap_in_use() - before) / 1e6;
        benchmark::DoNotOptimize(&*wb);
    }
    state.counters["workbook_heap_mb"] = held_mb;
    state.counters["doc_mb"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_rss_mb"] = peak_rss_mb();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadMillionCells)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadFile(benchmark::State& state) {
    // The process id keeps two runs at the same time from writing to the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kg_bench_book_" + std::to_string(::getpid()) + ".json")).string();
    for (auto _ : state) {
        if (!io::save_workbook_json_file(workbook(), path).ok()) state.SkipWithError("save failed");
        auto back = io::load_opened_workbook_file(path);
        if (!back.ok() || back->workbook.sheet(0).cells.size() != std::uint64_t{kRows} * kCols) state.SkipWithError("load failed");
    }
    // Every round saves to the same path, so one removal after the loop is enough.
    std::remove(path.c_str());
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
// The count is fixed at two because each round writes and reads the whole million-cell document.
BENCHMARK(BM_SaveAndLoadFile)->Unit(benchmark::kMillisecond)->Iterations(2);

// One 1 MiB text shared by 12,000 cells (a package's shared string): its JSON
// text would hold it at every use, 12 GB, so the write is refused; the
// refusal reads the one shared text's size per cell and writes nothing.
void BM_RefuseRepeatedLongText(benchmark::State& state) {
    Workbook wb = new_workbook();
    const Value text = Value::text(std::string(std::size_t{1} << 20, 'x'));
    for (std::uint32_t r = 0; r < 12'000; ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{text, nullptr, 0});
    for (auto _ : state) {
        auto written = io::write_workbook_json(wb);
        // Here a successful write is the failure. A refusal for another reason fails as well, so
        // the error code is part of what is checked.
        if (written.ok() || written.error().code != "file_too_large") state.SkipWithError("not refused");
    }
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_RefuseRepeatedLongText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet
