// An idle frame of the spreadsheet window at 1,440 x 900 points through the
// SDL window (SDL's dummy video driver): what a window pays for each frame
// a client's polling or a repaint asks for while nothing changes (no input;
// a blank book, and a book of 1,800 cells). The frame's list is the one
// painted before, so the renderer paints nothing and the window presents
// nothing: the cost is the window's update and layout. Goal: at most 1 ms a
// frame for the blank book (Release, one core); before an unchanged frame
// skipped the present it copied the whole 1,440 x 900 picture each time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "components/core/cell_ref.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/sdl/sdl_window.h"

namespace {

using namespace kg;
using namespace kg::sheet;

void run_idle(benchmark::State& state, bool filled) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    if (filled)
        for (std::uint32_t r = 0; r < 60; ++r)
            for (std::uint32_t c = 0; c < 30; ++c)
                if (auto done = execute_command_text_error(
                        engine, "cell.set",
                        Json{{"cell", column_letters(c) + std::to_string(r + 1)}, {"input", std::to_string(r * 31 + c)}});
                    !done) {
                    std::fprintf(stderr, "cell.set: %s\n", done.error().c_str());
                    std::abort();
                }
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    ui.ui_state.animations = false;
    auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
    if (!fonts) {
        std::fprintf(stderr, "fonts: %s\n", fonts.error().message.c_str());
        std::abort();
    }
    toolkit::sdl_use_dummy_video_driver();
    platform::SystemClock clock;
    toolkit::SdlWindowOptions options;
    options.width = 1440;
    options.height = 900;
    auto window = toolkit::SdlWindow::open(*fonts, clock, options);
    if (!window) {
        std::fprintf(stderr, "window: %s\n", window.error().message.c_str());
        std::abort();
    }
    const auto app = [&](toolkit::Context& ctx) {
        ui::update_spreadsheet_ui(ui, ctx);
        ui::show_spreadsheet_ui(ui, ctx);
    };
    for (int i = 0; i < 8; ++i) (void)(*window)->run_frame(app);
    const std::uint64_t presented = (*window)->presented_frames_for_tests();
    for (auto _ : state) {
        auto frame = (*window)->run_frame(app);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["presented"] = static_cast<double>((*window)->presented_frames_for_tests() - presented);
}

void BM_IdleFrameBlankBook(benchmark::State& state) { run_idle(state, false); }
BENCHMARK(BM_IdleFrameBlankBook)->Unit(benchmark::kMillisecond);

void BM_IdleFrameFilledBook(benchmark::State& state) { run_idle(state, true); }
BENCHMARK(BM_IdleFrameFilledBook)->Unit(benchmark::kMillisecond);

}  // namespace
