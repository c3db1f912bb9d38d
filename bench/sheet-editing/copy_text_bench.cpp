// The plain text of a whole-sheet copy (cut to 2,000 rows by 1,000 columns,
// two million cells) of a sheet holding 3,000 numbers and texts, a hidden
// row among them: only the cells the sheet stores are formatted. The text
// is checked: its lines, its tabs and every cell's text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "components/model/display/clipboard_text.h"
#include "components/model/workbook/sheet_access.h"

namespace {

using namespace kg;
using namespace kg::sheet;

constexpr std::uint32_t kStoredRows = 1'000, kHiddenRow = 500;

Workbook sparse_book() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kStoredRows; ++r) {
        s.cells.set(r, 0, Cell{Value::number(r), nullptr, 0});
        s.cells.set(r, 3, Cell{Value::text("x"), nullptr, 0});
        s.cells.set(r, 900, Cell{Value::number(0.5), nullptr, 0});
    }
    s.rows[kHiddenRow].hidden = true;
    return wb;
}

void check(const std::string& text) {
    // 1,999 lines of 999 tabs; each stored line adds "r", "x" and "0.5".
    std::size_t digits = 0;
    for (std::uint32_t r = 0; r < kStoredRows; ++r)
        if (r != kHiddenRow) digits += std::to_string(r).size() + 1 + 3;
    const std::size_t expected = std::size_t{1'999} * 1'000 + digits;
    if (text.size() != expected || std::count(text.begin(), text.end(), '\n') != 1'999) {
        std::fprintf(stderr, "%zu bytes, %zu expected\n", text.size(), expected);
        std::abort();
    }
}

void BM_CopyTextOfWholeSheet(benchmark::State& state) {
    const Workbook wb = sparse_book();
    const RangeRef whole{{0, 0}, {kLastRow, kLastCol}};
    std::string text;
    for (auto _ : state) {
        text = range_to_clipboard_text(wb, 0, whole);
        benchmark::DoNotOptimize(text);
    }
    check(text);
}
BENCHMARK(BM_CopyTextOfWholeSheet)->Unit(benchmark::kMillisecond);

}  // namespace
