// One frame of the spreadsheet window in the page layout view at 1,440 x
// 900 points, from a pointer move to painted pixels: the pages with a
// 60 x 30 block of text and numbers, the rulers, the header and footer of
// each page ("Page 1 of 6"). At 100 % a page and a half show; at 10 % a
// field of some 200 pages, where the caps (2,000 pages visited, the cells
// of 96 painted) keep the frame's cost near the one at 100 %. Neither
// frame paginates: the layout comes from the cache.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace {

using namespace kg;
using namespace kg::sheet;

void page_view_frame(benchmark::State& state, std::uint16_t zoom) {
    platform::SystemClock clock;
    toolkit::HeadlessWindow window(toolkit::FontSet::create(toolkit::installed_font_families()).value(), clock,
                                   toolkit::HeadlessOptions{1440, 900, 1});
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    bool ok = true;
    const auto command = [&](const char* id, Json args) { ok = execute_command_text_error(engine, id, std::move(args)).ok() && ok; };
    for (std::uint32_t r = 1; r <= 60; ++r)
        for (std::uint32_t c = 0; c < 30; ++c)
            command("cell.set", Json{{"cell", column_letters(c) + std::to_string(r)},
                                     {"input", c % 2 ? std::to_string(r * 37 + c) : "row " + std::to_string(r)}});
    command("pageLayout.headerFooter", Json{{"header", "&CSales"}, {"footer", "&CPage &P of &N"}});
    command("view.pageLayout", Json::object());
    command("view.zoom", Json{{"percent", zoom}});
    if (!ok) {
        std::fprintf(stderr, "the book could not be made\n");
        std::abort();
    }
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    const auto app = [&ui](toolkit::Context& ctx) {
        ui::update_spreadsheet_ui(ui, ctx);
        ui::show_spreadsheet_ui(ui, ctx);
    };
    // Fonts and the first pagination settle before the pages show.
    for (int i = 0; i < 6 || (!ui.page_view.view_rect && i < 20); ++i) (void)window.run_frame({}, app);
    const std::uint32_t paginations = ui.page_view.cache.paginations;
    double x = 700;
    auto frame = window.run_frame({}, app);
    for (auto _ : state) {
        x = x == 700 ? 701 : 700;
        frame = window.run_frame({toolkit::PointerMoved{{x, 500}}}, app);
        benchmark::DoNotOptimize(frame);
    }
    std::size_t footers = 0;
    if (frame)
        for (const toolkit::Shape& s : frame->output.shapes.shapes)
            if (const auto* t = std::get_if<toolkit::TextShape>(&s)) footers += t->text == "Page 1 of 6";
    if (!frame || !ui.page_view.view_rect || footers != 1 || ui.page_view.cache.paginations != paginations) {
        std::fprintf(stderr, "the frame is not what it should be: %zu footers, %u paginations\n", footers,
                     ui.page_view.cache.paginations - paginations);
        std::abort();
    }
}

void BM_PageViewFrame100(benchmark::State& state) { page_view_frame(state, 100); }
BENCHMARK(BM_PageViewFrame100)->Unit(benchmark::kMillisecond);

void BM_PageViewFrame10(benchmark::State& state) { page_view_frame(state, 10); }
BENCHMARK(BM_PageViewFrame10)->Unit(benchmark::kMillisecond);

}  // namespace
