// korvagraph-data from start to its first painted frame on an empty
// workbook, in-process as the program does it: the command engine, an
// untitled workbook, the window's UI state, the window (SDL's dummy video
// driver), the window's fonts found on the machine and installed, and the
// frames up to the first one laid out with them, painted. Goal: 300 ms
// (Release, one core).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/sdl/sdl_window.h"

namespace {

using namespace kg;

void StartToFirstPaintedFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::SystemClock clock;
    for (auto _ : state) {
        sheet::Engine engine(sheet::all_commands());
        engine.new_untitled_workbook();
        sheet::ui::SpreadsheetUi ui = sheet::ui::new_spreadsheet_ui(std::move(engine), {});
        auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
        toolkit::SdlWindowOptions options;
        options.width = 1440;
        options.height = 900;
        auto window = toolkit::SdlWindow::open(*fonts, clock, options);
        if (!window) {
            std::fprintf(stderr, "window: %s\n", window.error().message.c_str());
            std::abort();
        }
        sheet::ui::install_ui_fonts(ui, (*window)->ctx());
        ui.fonts_installed = true;
        int frames = 0;
        while (ui.last_frame_end == 0 && frames < 10) {
            auto frame = (*window)->run_frame([&](toolkit::Context& ctx) {
                sheet::ui::update_spreadsheet_ui(ui, ctx);
                sheet::ui::show_spreadsheet_ui(ui, ctx);
            });
            if (!frame) std::abort();
            ++frames;
        }
        if (ui.last_frame_end == 0) {
            state.SkipWithError("no frame was laid out");
            break;
        }
        state.counters["frames"] = frames;
    }
}
BENCHMARK(StartToFirstPaintedFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
