// The native JSON workbook at a million cells (10,000 rows x 100 columns:
// numbers, texts, booleans, formulas, two styles): writing the document,
// reading it back, and saving it to a file. Each benchmark checks its answer.
//
// Counters: the document size, the heap the read workbook holds, and the
// process's peak resident size so far. Peak size is process-wide, so run one
// benchmark at a time to see each one's peak:
//   bench_sheet_workbook_json --benchmark_filter=Read
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/io/workbook_file.h"
#include "engine/io/workbook_json.h"
#include "engine/workbook/cell.h"
#include "engine/workbook/workbook.h"

namespace cellforge {
namespace {

constexpr std::uint32_t kRows = 10'000;
constexpr std::uint32_t kCols = 100;

double peak_rss_mb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::size_t heap_in_use() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

Workbook make_workbook() {
    Workbook wb = new_workbook();
    Style money = default_style();
    money.num_fmt = make_format_code("#,##0.00");
    const std::uint32_t money_id = wb.styles.intern(money);
    auto sum = std::make_shared<Formula>(Formula{"SUM(A1:C1)", std::nullopt, nullptr});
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
            default: cell.value = Value::number(r * 0.25 + c); cell.style = c % 3 == 0 ? money_id : 0;
            }
            s->cells.set(r, c, std::move(cell));
        }
    return wb;
}

const Workbook& workbook() {
    static const Workbook wb = make_workbook();
    return wb;
}

const std::string& document() {
    static const std::string text = *io::write_workbook_json(workbook());
    return text;
}

void BM_WriteMillionCells(benchmark::State& state) {
    const Workbook& wb = workbook();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = io::write_workbook_json(wb);
        if (!text.ok()) state.SkipWithError("write failed");
        bytes = text->size();
        benchmark::DoNotOptimize(text->data());
    }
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
        const std::size_t before = heap_in_use();
        auto wb = io::read_workbook_json(text);
        if (!wb.ok() || wb->sheet(0).cells.size() != std::uint64_t{kRows} * kCols) {
            state.SkipWithError("read failed");
            break;
        }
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
    const std::string path = "/tmp/kg_bench_book_" + std::to_string(::getpid()) + ".json";
    for (auto _ : state) {
        if (!io::save_workbook_json_file(workbook(), path).ok()) state.SkipWithError("save failed");
        auto back = io::load_workbook_json_file(path);
        if (!back.ok() || back->sheet(0).cells.size() != std::uint64_t{kRows} * kCols) state.SkipWithError("load failed");
    }
    std::remove(path.c_str());
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_SaveAndLoadFile)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace cellforge
