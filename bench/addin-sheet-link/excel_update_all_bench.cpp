// Excel "update all" on a deck of N slides, each with a title, two boxes
// and a chart linked to one range of a workbook open in the simulated
// spreadsheet application, as the ribbon's button runs it; the charts of
// update_all_books/.../N/B are linked in turn to B workbooks.
//
// update_all_missing/N: the first of two workbooks closed and its file
// gone, so that half the charts cannot be found (each a problem line of the
// box), the others unchanged: the open workbooks are listed once for the
// run, not once for each chart found nowhere.
//
// update_all/unchanged/N: the charts already show the range's data (each
// read, none written). update_all/rewritten/N: a cell typed before each
// update, so that every chart is rewritten. One walk of the deck finds the
// charts and their places; each chart is then read and written on its own
// slide (when every chart searched the deck for its reads and its write,
// the cost grew with charts times slides).
//
// Counters: the object-model calls of the add-in's call layer (both
// applications), the simulated presentation application's Shapes.Item
// reads, and the spreadsheet application's calls and listings of a
// workbook's names (Names.Count), per update. Each run checks its
// answer: the box says that all N charts show the data, or no box shows
// and the last chart holds the typed value, or the box names each chart
// found nowhere.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/addin-sheet-link/linked_deck.h"
#include "platform/window/message_box.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace {

using namespace kg;
namespace win = platform::window;

using bench::LinkedDeck;

// The typed cell as the chart on the slide stores it (a rewrite may make
// the chart a new group).
Json last_cell(const sim::ppt::Slide& slide) {
    for (const auto& shape : slide.shapes)
        if (!shape->tags.get("KGNATIVEID").empty())
            return Json::parse(shape->tags.get("KGNATIVEDOC"))["seriesData"][1][1];
    return nullptr;
}

// How the run's charts stand: the range's data, a typed cell newer, or
// (half of them) their workbook gone.
enum class Charts { unchanged, rewritten, half_missing };

// Whether the box says that every chart of the first workbook is not
// found and nothing else.
bool names_the_missing(const std::vector<win::MessageBoxShown>& boxes, int slides) {
    if (boxes.size() != 1) return false;
    const std::string& text = boxes[0].text;
    if (!text.starts_with("Updated 0 of " + std::to_string(slides) + " linked charts.\n\n")) return false;
    int missing = 0;
    for (std::size_t at = text.find("Korvagraph can't find "); at != std::string::npos;
         at = text.find("Korvagraph can't find ", at + 1))
        ++missing;
    return missing == slides / 2;
}

void run_update_all(benchmark::State& state, Charts charts, int workbooks) {
    const bool rewritten = charts == Charts::rewritten;
    const int slides = int(state.range(0));
    LinkedDeck deck(slides, workbooks);
    if (!deck.error.empty()) {
        state.SkipWithError(deck.error.c_str());
        return;
    }
    if (charts == Charts::half_missing) {
        deck.xl->close_workbook(deck.books[0]);
        std::error_code ignored;
        std::filesystem::remove(deck.paths[0], ignored);
    }
    const std::string unchanged = "All " + std::to_string(slides) +
                                  " linked charts already show the data in Excel.\n\nIf you just typed in a cell, "
                                  "press Enter in Excel first.";
    addin::DispatchCallStats& stats = addin::dispatch_call_stats();
    std::uint64_t calls = 0, shape_reads = 0, excel_calls = 0, name_lists = 0, updates = 0;
    double typed = 100;
    for (auto _ : state) {
        state.PauseTiming();
        ++typed;
        if (rewritten)
            for (const auto& book : deck.books) deck.xl->type_number(*book, 0, 1, 1, typed);
        deck.app->clear_calls();
        deck.xl->clear_calls();
        const std::uint64_t before = stats.count;
        state.ResumeTiming();
        addin::excel::run_excel_action(deck.app_obj.get(), "updateAll", std::nullopt);
        state.PauseTiming();
        calls += stats.count - before;
        shape_reads += deck.app->call_counts["Shapes.Item"];
        excel_calls += deck.xl->total_calls();
        name_lists += deck.xl->calls_to("Names.Count");
        ++updates;
        const auto boxes = win::take_message_boxes();
        const bool answered = charts == Charts::half_missing ? names_the_missing(boxes, slides)
                              : rewritten ? boxes.empty() && last_cell(*deck.last) == typed
                                          : boxes.size() == 1 && boxes[0].text == unchanged;
        if (!answered) {
            state.SkipWithError("update all did not refresh the charts as their range stands");
            return;
        }
        state.ResumeTiming();
    }
    const double n = double(updates ? updates : 1);
    state.counters["om_calls_per_update"] = benchmark::Counter(double(calls) / n);
    state.counters["shape_reads_per_update"] = benchmark::Counter(double(shape_reads) / n);
    state.counters["excel_calls_per_update"] = benchmark::Counter(double(excel_calls) / n);
    state.counters["name_lists_per_update"] = benchmark::Counter(double(name_lists) / n);
}

void BM_UpdateAllUnchanged(benchmark::State& state) { run_update_all(state, Charts::unchanged, 1); }
void BM_UpdateAllRewritten(benchmark::State& state) { run_update_all(state, Charts::rewritten, 1); }
void BM_UpdateAllBooksUnchanged(benchmark::State& state) { run_update_all(state, Charts::unchanged, int(state.range(1))); }
void BM_UpdateAllBooksRewritten(benchmark::State& state) { run_update_all(state, Charts::rewritten, int(state.range(1))); }
void BM_UpdateAllMissing(benchmark::State& state) { run_update_all(state, Charts::half_missing, 2); }

BENCHMARK(BM_UpdateAllUnchanged)->Name("update_all/unchanged")->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAllRewritten)->Name("update_all/rewritten")->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAllBooksUnchanged)->Name("update_all_books/unchanged")->Args({200, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAllBooksRewritten)->Name("update_all_books/rewritten")->Args({200, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAllMissing)->Name("update_all_missing")->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
