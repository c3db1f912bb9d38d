// The toolkit core's virtual table: a sheet of 1,048,576 rows and 16,384
// columns (a few rows and columns of their own size, in the middle) in a 1,440 x 900
// window, about 1,100 cells on screen (44 rows of 20 points, 25 columns of
// 56). One frame's input, layout and paint list, without pixels, shown at
// the sheet's top and at its last cell. Goal: the two equal within noise,
// under 1 ms a frame (Release, one core). Text layouts are kept between
// frames, as in a running window.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "toolkit/core/virtual_table.h"

namespace {

using namespace kg::toolkit;

constexpr std::uint64_t kRows = 1'048'576, kCols = 16'384;

std::shared_ptr<FontSet> fonts() {
    auto set = FontSet::create(installed_font_families());
    if (!set) {
        std::fprintf(stderr, "fonts: %s\n", set.error().message.c_str());
        std::abort();
    }
    return *set;
}

std::string number(std::uint64_t n) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    return std::string(text, end);
}

struct Sheet {
    SizeTable rows{kRows, 20};
    SizeTable cols{kCols, 56};
    std::optional<CellIndex> selected;
    VirtualTableResponse last;
    Sheet() {
        // A few sizes of their own, away from both views: the lookups go
        // through the size tree, and both views show the same cells.
        rows.set_size(kRows / 2, 40);
        rows.set_size(kRows / 3, 0);
        cols.set_size(kCols / 2, 90);
        cols.set_size(kCols / 3, 30);
    }
    void frame(Context& ctx, std::optional<CellIndex> reveal) {
        Ui ui(ctx, LayerId::background(), Id::make("sheet"), ctx.screen_rect());
        VirtualTable table("cells", rows, cols);
        table.column_titles([](std::uint64_t c) { return number(c + 1); })
            .row_titles([](std::uint64_t r) { return number(r + 1); }, 48);
        if (reveal) table.reveal(*reveal);
        // Text on the left, numbers on the right: both kinds of placing.
        last = table.show(ui, selected, [](std::uint64_t r, std::uint64_t c) {
            TableCell cell;
            cell.text = number((r * 31 + c * 7) % 100'000);
            cell.align = c % 2 == 0 ? Align::Min : Align::Max;
            return cell;
        });
    }
};

RawInput input(int frame) {
    RawInput raw;
    raw.screen_rect = {0, 0, 1440, 900};
    raw.time = frame / 60.0;
    return raw;
}

// The answer check: the cells that show were laid out and painted, and the
// frame shows the end when it should.
void check(const Sheet& sheet, const FullOutput& out, bool at_end) {
    std::size_t texts = 0;
    for (const Shape& s : out.shapes.shapes) texts += std::holds_alternative<TextShape>(s);
    const std::size_t cells = sheet.last.view.rows.size() * sheet.last.view.cols.size();
    const bool end_ok = !at_end || (sheet.last.view.rows.last == kRows && sheet.last.view.cols.last == kCols);
    if (cells < 1'000 || texts < cells || !end_ok) {
        std::fprintf(stderr, "the frame is not what it should be: %zu cells, %zu texts, end %d\n", cells, texts,
                     end_ok ? 1 : 0);
        std::abort();
    }
}

void run_sheet(benchmark::State& state, bool at_end) {
    Context ctx(fonts());
    Sheet sheet;
    const std::optional<CellIndex> reveal =
        at_end ? std::optional<CellIndex>(CellIndex{kRows - 1, kCols - 1}) : std::nullopt;
    int frame = 0;
    FullOutput out;
    for (auto _ : state) {
        out = ctx.run(input(frame++), [&](Context& c) { sheet.frame(c, reveal); });
        benchmark::DoNotOptimize(out);
    }
    check(sheet, out, at_end);
    state.counters["cells"] = static_cast<double>(sheet.last.view.rows.size() * sheet.last.view.cols.size());
    state.counters["shapes"] = static_cast<double>(out.shapes.shapes.size());
}

void BM_VirtualTableTop(benchmark::State& state) { run_sheet(state, false); }
BENCHMARK(BM_VirtualTableTop)->Unit(benchmark::kMicrosecond);

void BM_VirtualTableEnd(benchmark::State& state) { run_sheet(state, true); }
BENCHMARK(BM_VirtualTableEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
