// A selection of 1,600,000 numbers (A1:H200000): the status bar's figures
// worked out once (`selection_statistics`, the walk of one area), and a
// frame of the 1,440 x 900 window while that selection stays, which shows
// the figures it kept (137 ms a frame when they were worked out again in
// every frame, with a record of every cell seen). The answers are checked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/model/display/clipboard_text.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace {

using namespace kg;
using namespace kg::sheet;

constexpr std::uint32_t kRows = 200'000, kCols = 8;
// 1 + 2 + ... + kRows in each column.
constexpr double kSum = static_cast<double>(kRows) * (kRows + 1) / 2 * kCols;

Workbook numbers_book() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) s.cells.set(r, c, Cell{Value::number(r + 1), nullptr, 0});
    return wb;
}

void check(const SelectionStats& stats) {
    if (stats.count != std::uint64_t{kRows} * kCols || stats.sum != kSum) {
        std::fprintf(stderr, "count %llu, sum %.0f\n", static_cast<unsigned long long>(stats.count), stats.sum);
        std::abort();
    }
}

void BM_SelectionStatisticsOfOneLargeArea(benchmark::State& state) {
    const Workbook wb = numbers_book();
    const std::vector<RangeRef> ranges{RangeRef{{0, 0}, {kRows - 1, kCols - 1}}};
    SelectionStats stats;
    for (auto _ : state) {
        stats = selection_statistics(wb.sheet(0), ranges);
        benchmark::DoNotOptimize(stats);
    }
    check(stats);
}
BENCHMARK(BM_SelectionStatisticsOfOneLargeArea)->Unit(benchmark::kMillisecond);

void BM_FrameHoldingALargeSelection(benchmark::State& state) {
    auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
    if (!fonts) {
        std::fprintf(stderr, "fonts: %s\n", fonts.error().message.c_str());
        std::abort();
    }
    platform::SystemClock clock;
    toolkit::HeadlessOptions options{1440, 900, 1};
    options.copy_image = false;
    toolkit::HeadlessWindow window(*fonts, clock, options);
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(numbers_book(), std::nullopt, "Numbers"));
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    ui.ui_state.animations = false;
    (void)execute_command_text_error(ui.engine, "selection.set", Json{{"range", "A1:H200000"}});
    const auto app = [&](toolkit::Context& ctx) {
        ui::update_spreadsheet_ui(ui, ctx);
        ui::show_spreadsheet_ui(ui, ctx);
    };
    for (int i = 0; i < 6; ++i) (void)window.run_frame({}, app);
    for (auto _ : state) {
        auto frame = window.run_frame({}, app);
        benchmark::DoNotOptimize(frame);
    }
    const auto& shown = ui.bars_shown.status;
    if (std::find(shown.begin(), shown.end(), "Sum: 160,000,800,000") == shown.end()) {
        std::fprintf(stderr, "the status bar shows no sum of the selection\n");
        std::abort();
    }
}
BENCHMARK(BM_FrameHoldingALargeSelection)->Unit(benchmark::kMillisecond);

}  // namespace
