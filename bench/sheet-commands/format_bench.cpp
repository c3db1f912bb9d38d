// Formatting a 1,000,000-cell selection (1,000 rows x 1,000 columns) of
// uniformly styled constants: each command changes every cell's style, but
// the styles are shared, so the style table grows by one style per command,
// not per cell. The counters report the table's growth and the peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {
namespace {

// Three benchmarks hand a command id and its arguments to one runner, which builds the sheet and
// engine once, times the command, and undoes it with the timer paused so that the next round
// starts from the same sheet. The style table is counted before the first round and after each
// successful command, and the run is marked as failed when the two counts differ by more than one.
constexpr std::uint32_t kFormatRows = 1'000;
constexpr std::uint32_t kFormatCols = 1'000;

// The mark is the highest since the process started and never falls, so a benchmark that runs
// after a hungrier one reports the earlier peak.
double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

Workbook format_workbook() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kFormatRows; ++r) {
        for (std::uint32_t c = 0; c < kFormatCols; ++c) s.cells.set(r, c, Cell{Value::number(r + c), nullptr, 0});
    }
    return wb;
}

void run_format_command(benchmark::State& state, const char* id, const kg::Json& args) {
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(format_workbook(), std::nullopt, "Book1"));
    const std::uint32_t styles_before = engine.active_document()->workbook->styles.size();
    std::uint32_t styles_after = styles_before;
    for (auto _ : state) {
        const CmdResult r = execute_command(engine, id, args);
        if (!r.ok()) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        // Counted before the undo, which could bring the old table back and hide the growth.
        styles_after = engine.active_document()->workbook->styles.size();
        const bool undone = execute_command(engine, "edit.undo", kg::Json::object()).ok();
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("the edit could not be undone");
            break;
        }
    }
    state.counters["stylesAdded"] = static_cast<double>(styles_after - styles_before);
    state.counters["peakRSS_MB"] = peak_rss_mb();
    // The base is the table before the first round, so the limit of one covers the whole run: a
    // style left behind by each undo would exceed it after two rounds.
    if (styles_after - styles_before > 1) state.SkipWithError("the style table grew per cell");
}

void BM_BoldMillionCells(benchmark::State& state) {
    // ALL is column 1,000 (1 x 676 + 12 x 26 + 12), so the range is exactly the filled block and
    // has to change together with kFormatRows and kFormatCols.
    run_format_command(state, "home.bold", kg::Json{{"range", "A1:ALL1000"}, {"on", true}});
}
BENCHMARK(BM_BoldMillionCells)->Unit(benchmark::kMillisecond);

void BM_NumberFormatMillionCells(benchmark::State& state) {
    run_format_command(state, "home.numberFormat", kg::Json{{"range", "A1:ALL1000"}, {"format", "Currency"}});
}
BENCHMARK(BM_NumberFormatMillionCells)->Unit(benchmark::kMillisecond);

void BM_FillColorMillionCells(benchmark::State& state) {
    run_format_command(state, "home.fillColor", kg::Json{{"range", "A1:ALL1000"}, {"color", "#FFFF00"}});
}
BENCHMARK(BM_FillColorMillionCells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet
