// The grid's cells of a 60-row x 20-column view painted (the paint list
// built, not rendered): a sheet of 40 x 10 cells of text and numbers with
// the rest of the view empty, plain, and the same with one small table
// (A1:D8, banded) and one conditional format (a "greater than" fill over
// F12:H30). Goal: the sheet with the table and the rule costs about what
// the plain sheet costs (Release, one core): the cells neither reaches look
// as on the plain sheet and are painted as cheaply.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/grid/cell_painting.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace {

using namespace kg;
using namespace kg::sheet;

constexpr std::uint32_t kRows = 60, kCols = 20;
const toolkit::Rect kView{0, 0, 1440, 900};

std::shared_ptr<toolkit::FontSet> fonts() {
    auto set = toolkit::FontSet::create(ui::build_font_set(ui::UiLanguage::En, ui::FontSource{}));
    if (!set) {
        std::fprintf(stderr, "fonts: %s\n", set.error().message.c_str());
        std::abort();
    }
    return *set;
}

void must(Engine& engine, const char* id, Json args) {
    if (auto r = execute_command_text_error(engine, id, std::move(args)); !r) {
        std::fprintf(stderr, "%s: %s\n", id, r.error().c_str());
        std::abort();
    }
}

std::size_t shapes_filled(const toolkit::FullOutput& out, toolkit::Color colour) {
    std::size_t n = 0;
    for (const toolkit::Shape& s : out.shapes.shapes)
        if (const auto* r = std::get_if<toolkit::RectShape>(&s)) n += r->fill && *r->fill == colour;
    return n;
}

void run_frames(benchmark::State& state, bool table_and_rule) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    for (std::uint32_t r = 0; r < 40; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) {
            const std::string input = c % 2 == 0 ? "item " + std::to_string(r % 97) : std::to_string((r * 31 + c * 7) % 100);
            must(engine, "cell.set", Json{{"cell", column_letters(c) + std::to_string(r + 1)}, {"input", input}});
        }
    if (table_and_rule) {
        must(engine, "insert.table", Json::parse(R"({"range":"A1:D8","style":"TableStyleMedium2","name":"Small"})"));
        must(engine, "home.conditionalFormat",
             Json::parse(R"({"range":"F12:H30","rule":{"type":"cellIs","operator":"greaterThan","value":"50","preset":"lightRedFill"}})"));
    }
    const Workbook& wb = *engine.active_document()->workbook;
    platform::SystemClock clock;
    toolkit::HeadlessWindow window(fonts(), clock, toolkit::HeadlessOptions{1440, 900, 1});
    const ui::GridLayout layout = ui::grid_metrics_for_zoom(wb.sheet(0), kView, 0, 0);
    const auto app = [&](toolkit::Context& ctx) {
        toolkit::Painter painter(ctx, toolkit::LayerId::background(), kView);
        CfStatsCache cache;
        ui::paint_cells(painter, layout, wb, 0, cache, 0, kRows - 1, 0, kCols - 1, ui::GridColors{});
    };
    auto frame = window.run_frame({}, app, false);
    for (auto _ : state) {
        frame = window.run_frame({}, app, false);
        benchmark::DoNotOptimize(frame);
    }
    // The rule's fill shows in the cells over 50 it covers (none without it).
    const std::size_t marked = frame ? shapes_filled(frame->output, toolkit::Color::rgb(0xFFC7CE)) : 0;
    if (!frame || (marked > 0) != table_and_rule) {
        std::fprintf(stderr, "the frame is not what it should be: %zu cells marked by the rule\n", marked);
        std::abort();
    }
    state.counters["marked"] = static_cast<double>(marked);
}

void BM_CellsOfAPlainSheet(benchmark::State& state) { run_frames(state, false); }
BENCHMARK(BM_CellsOfAPlainSheet)->Unit(benchmark::kMicrosecond);

void BM_CellsBesideATableAndARule(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_CellsBesideATableAndARule)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
