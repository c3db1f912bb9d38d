// Typing a number into a cell of the recalculation workload (R = 10,000
// rows: A = i, B = A*2+1, C = SUM(B$1:Bi), D = IF(...), E = VLOOKUP(...)),
// to the repainted frame: a frame whose typed digit opens the in-cell
// editor on A1, and a frame whose Enter commits it, recalculates the 30,001
// dependants and paints the 1,440 x 900 window. Goal: 25 ms (Release). The
// answer is checked: every cell of the five columns as the new A1 gives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "components/calc/recalc/recalc.h"
#include "components/calc/recalc/workload.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace {

using namespace kg;
using namespace kg::sheet;

constexpr std::uint32_t kRows = 10'000;

std::shared_ptr<toolkit::FontSet> fonts() {
    auto set = toolkit::FontSet::create(toolkit::installed_font_families());
    if (!set) {
        std::fprintf(stderr, "fonts: %s\n", set.error().message.c_str());
        std::abort();
    }
    return *set;
}

void BM_TypeNumberIntoRecalcWorkload(benchmark::State& state) {
    platform::SystemClock clock;
    // The frame's pixels stay in the window, as on screen: no copy per frame.
    toolkit::HeadlessOptions options{1440, 900, 1};
    options.copy_image = false;
    toolkit::HeadlessWindow window(fonts(), clock, options);
    Workbook wb = new_workbook();
    fill_recalc_workload(wb, kRows);
    CalcEngine calc;
    recalc_full(calc, wb);
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::move(calc), std::nullopt, "Recalc"));
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    ui.ui_state.animations = false;
    const auto app = [&](toolkit::Context& ctx) {
        ui::update_spreadsheet_ui(ui, ctx);
        ui::show_spreadsheet_ui(ui, ctx);
    };
    for (int i = 0; i < 6; ++i) (void)window.run_frame({}, app);
    int typed = 1;
    double commit_ms = 0;
    for (auto _ : state) {
        typed = typed == 5 ? 6 : 5;
        (void)execute_command_text_error(ui.engine, "selection.set", Json{{"cell", "A1"}});
        auto opened = window.run_frame({toolkit::TextEvent{std::to_string(typed)}}, app);
        const auto t0 = std::chrono::steady_clock::now();
        auto committed = window.run_frame({toolkit::KeyEvent{toolkit::Key::Enter, std::nullopt, true, false, {}}}, app);
        commit_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(opened);
        benchmark::DoNotOptimize(committed);
    }
    // The frame whose Enter writes the cell, recalculates and repaints.
    state.counters["enter_frame_ms"] = state.iterations() ? commit_ms / static_cast<double>(state.iterations()) : 0;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (ui.cell_edit || !doc) {
        std::fprintf(stderr, "the typed number was not entered\n");
        std::abort();
    }
    if (const std::string wrong = check_recalc_workload(*doc->workbook, kRows, typed); !wrong.empty()) {
        std::fprintf(stderr, "A1 = %d: %s\n", typed, wrong.c_str());
        std::abort();
    }
}
// The evaluation runs on its own thread: the CPU time counts every thread.
BENCHMARK(BM_TypeNumberIntoRecalcWorkload)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
