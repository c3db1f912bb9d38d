// The ribbon's share of a frame of the spreadsheet window at 1,440 x 900
// points: frames of a pointer move over the grid (the window runs its whole
// update and layout each time; few pixels change) with the Home or the View
// tab's body shown, beside the same frames with the ribbon collapsed to its
// tab row, and the data sheet's compact ribbon. The difference is what the
// tab's body costs a frame when nothing it shows changes. Goal: the Home
// tab's body at most 0.2 ms a frame (Release, one core).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace {

using namespace kg;
using namespace kg::sheet;

void run_ribbon(benchmark::State& state, const char* tab, bool collapsed, bool data_sheet = false) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    ui.ui_state.animations = false;
    ui.ui_state.ribbonTab = tab;
    ui.ui_state.ribbonCollapsed = collapsed;
    ui.data_sheet = data_sheet;
    auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
    if (!fonts) {
        std::fprintf(stderr, "fonts: %s\n", fonts.error().message.c_str());
        std::abort();
    }
    platform::SystemClock clock;
    toolkit::HeadlessWindow window(*fonts, clock, toolkit::HeadlessOptions{1440, 900, 1});
    const auto app = [&](toolkit::Context& ctx) {
        ui::update_spreadsheet_ui(ui, ctx);
        ui::show_spreadsheet_ui(ui, ctx);
    };
    for (int i = 0; i < 8; ++i) (void)window.run_frame({}, app);
    bool odd = false;
    std::size_t texts = 0;
    for (auto _ : state) {
        odd = !odd;
        auto frame = window.run_frame({toolkit::PointerMoved{{odd ? 601.0 : 600.0, 500}}}, app);
        if (!frame) continue;
        texts = 0;
        for (const toolkit::Shape& s : frame->output.shapes.shapes) texts += std::holds_alternative<toolkit::TextShape>(s);
        benchmark::DoNotOptimize(frame);
    }
    // The body was drawn: the Home tab's font box shows the default font,
    // the View tab's zoom button its label; collapsed, neither shows.
    if (texts == 0) {
        std::fprintf(stderr, "no frame painted\n");
        std::abort();
    }
    state.counters["texts"] = static_cast<double>(texts);
}

void BM_RibbonHomeFrame(benchmark::State& state) { run_ribbon(state, "Home", false); }
BENCHMARK(BM_RibbonHomeFrame)->Unit(benchmark::kMillisecond);

void BM_RibbonViewFrame(benchmark::State& state) { run_ribbon(state, "View", false); }
BENCHMARK(BM_RibbonViewFrame)->Unit(benchmark::kMillisecond);

void BM_RibbonCollapsedFrame(benchmark::State& state) { run_ribbon(state, "Home", true); }
BENCHMARK(BM_RibbonCollapsedFrame)->Unit(benchmark::kMillisecond);

void BM_DataSheetRibbonFrame(benchmark::State& state) { run_ribbon(state, "Home", false, true); }
BENCHMARK(BM_DataSheetRibbonFrame)->Unit(benchmark::kMillisecond);

}  // namespace
