// korvagraph-data from start to its first painted frame on an empty
// workbook, in-process as the program does it: the command engine, an
// untitled workbook, the window's UI state, the window (SDL's dummy video
// driver) opened with the standard faces while the window's fonts are found
// on the machine on a thread, and the frames up to the first one laid out
// with them, painted. Goal: 60 ms (Release, one core). And a list of 10,000 rows opened inside the running
// window to its next painted frame, as the window opens a file (its full
// recalculation on a worker): goal 10x LibreOffice Calc's load in its
// running office (307-319 ms on the same rows, scripts/compare-data-open.sh).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "base/file_replace.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/cell.h"
#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/sdl/sdl_window.h"

namespace {

using namespace kg;

std::unique_ptr<toolkit::SdlWindow> open_window(const sheet::ui::UiFonts& fonts, const platform::Clock& clock) {
    toolkit::SdlWindowOptions options;
    options.width = 1440;
    options.height = 900;
    auto window = toolkit::SdlWindow::open(fonts.fonts, clock, options);
    if (!window) {
        std::fprintf(stderr, "window: %s\n", window.error().message.c_str());
        std::abort();
    }
    return std::move(*window);
}

// Runs frames until one is laid out and painted after `since`.
int paint_after(toolkit::SdlWindow& window, sheet::ui::SpreadsheetUi& ui, double since) {
    int frames = 0;
    while (ui.last_frame_end <= since && frames < 10) {
        window.ctx().request_repaint();
        auto frame = window.run_frame([&](toolkit::Context& ctx) {
            sheet::ui::update_spreadsheet_ui(ui, ctx);
            sheet::ui::show_spreadsheet_ui(ui, ctx);
        });
        if (!frame) std::abort();
        ++frames;
    }
    return frames;
}

void StartToFirstPaintedFrame(benchmark::State& state) {
    toolkit::sdl_use_dummy_video_driver();
    platform::SystemClock clock;
    for (auto _ : state) {
        sheet::Engine engine(sheet::all_commands());
        engine.new_untitled_workbook();
        sheet::ui::SpreadsheetUi ui = sheet::ui::new_spreadsheet_ui(std::move(engine), {});
        // The interface's fonts on a thread while the window opens with the
        // standard faces, as the program does.
        auto made = std::async(std::launch::async, [&ui] { return sheet::ui::build_ui_fonts(ui); });
        sheet::ui::UiFonts standard;
        standard.fonts = toolkit::FontSet::create(toolkit::installed_font_families()).value();
        auto window = open_window(standard, clock);
        const sheet::ui::UiFonts fonts = made.get();
        sheet::ui::install_ui_fonts(ui, window->ctx(), &fonts);
        ui.fonts_installed = true;
        const int frames = paint_after(*window, ui, 0);
        if (ui.last_frame_end == 0) {
            state.SkipWithError("no frame was laid out");
            break;
        }
        state.counters["frames"] = frames;
    }
}
BENCHMARK(StartToFirstPaintedFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// 10,000 rows of a list: a number, a text, a date and a formula reading both
// numbers, its value saved beside it.
std::string write_list_file() {
    sheet::Workbook wb = sheet::new_workbook();
    sheet::Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 10'000; ++r) {
        s.cells.set(r, 0, sheet::Cell{sheet::Value::number(r + 1), nullptr, 0});
        s.cells.set(r, 1, sheet::Cell{sheet::Value::text("item " + std::to_string(r % 97)), nullptr, 0});
        s.cells.set(r, 2, sheet::Cell{sheet::Value::number(44'000 + r % 1'000), nullptr, 0});
        sheet::Cell f = sheet::cell_from_formula(sheet::parse_formula_input("=A" + std::to_string(r + 1) + "*C1"));
        f.value = sheet::Value::number((r + 1) * 44'000.0);
        s.cells.set(r, 3, std::move(f));
    }
    // The process id in the name: two builds timed side by side never share the file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kg_bench_data_open_list-" + std::to_string(::getpid()) + ".xlsx"))
            .string();
    if (!replace_file(path, *sheet::io::write_xlsx_workbook(wb))) std::abort();
    return path;
}

// Arg 1: the window's first screen (the whole read on the open's worker,
// as the program opens files); 0: the file read whole before the frame.
void OpenListInRunningWindowToPaintedFrame(benchmark::State& state) {
    toolkit::sdl_use_dummy_video_driver();
    const std::string path = write_list_file();
    platform::SystemClock clock;
    sheet::Engine engine(sheet::all_commands());
    engine.recalc_opens_on_worker = true;
    engine.new_untitled_workbook();
    sheet::ui::SpreadsheetUi ui = sheet::ui::new_spreadsheet_ui(std::move(engine), {});
    const sheet::ui::UiFonts fonts = sheet::ui::build_ui_fonts(ui);
    auto window = open_window(fonts, clock);
    sheet::ui::install_ui_fonts(ui, window->ctx(), &fonts);
    ui.fonts_installed = true;
    ui.first_screen_opens = state.range(0) != 0;
    paint_after(*window, ui, 0);
    for (auto _ : state) {
        sheet::ui::open_workbook_path(ui, path);
        if (ui.engine.workbooks.empty() || ui.engine.active_document()->path != path) {
            state.SkipWithError("the list did not open");
            break;
        }
        state.counters["frames"] = paint_after(*window, ui, ui.last_frame_end);
        state.PauseTiming();
        ui.engine.close_workbook(ui.engine.active);  // waits for its read and recalculation
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(OpenListInRunningWindowToPaintedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
