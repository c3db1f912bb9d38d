// One round of the Excel link's watch on a deck of S slides (a title and
// two boxes each) whose first L slides hold a chart linked to a range of one
// workbook open in the simulated spreadsheet application, the other slides
// an unlinked chart each.
//
// watch_round/walk/S/L: the UI thread's half, the walk of the active deck
// that lists the linked charts for the round (sync_excel_links, phase 0).
// watch_round/walk_large/S/L/R: the same walk with each linked chart's
// data R rows of eight values (a document of R × 50 bytes or so): an
// unchanged chart's document is the one the last round kept, shared, so the
// round's cost does not grow with the documents' size.
// watch_round/check/S/L: the watch thread's half, every listed chart
// checked against the open workbook (check_watch_round with the caches of
// earlier rounds, the range unchanged).
//
// Counters: the object-model calls of the add-in's call layer, the
// presentation application's Shapes.Item and Tags.Item reads, the
// spreadsheet application's calls and the chart documents parsed, per
// round. Each run checks its answer: the round lists every linked chart
// (its marks are kept), the check finds every chart up to date.
// No round after the first parses a document whose text is unchanged.
// The kept parses are let go after each walk's run.
#include <algorithm>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/addin-sheet-link/linked_deck.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace {

using namespace kg;
namespace xlink = addin::excel;

// The watch items of the deck, as the walk sends them.
std::vector<xlink::WatchItem> watch_items(const bench::LinkedDeck& deck) {
    std::vector<xlink::WatchItem> out;
    for (const std::string& ref : deck.linked) {
        auto document = xlink::read_chart_document(deck.app_obj.get(), ref);
        if (!document) continue;
        if (auto link = xlink::read_excel_link(*document))
            out.push_back({ref, *link, std::make_shared<const Json>(std::move(*document))});
    }
    return out;
}

// Runs `round` once an iteration (only it timed), its calls counted, and
// `answered` after it: the first wrong answer ends the run with `wrong`.
void measure_rounds(benchmark::State& state, bench::LinkedDeck& deck, const std::function<void()>& round,
                    const std::function<bool()>& answered, const char* wrong) {
    addin::DispatchCallStats& stats = addin::dispatch_call_stats();
    std::uint64_t calls = 0, shape_reads = 0, tag_reads = 0, excel_calls = 0, parses = 0, rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        deck.app->clear_calls();
        deck.xl->clear_calls();
        const std::uint64_t before = stats.count;
        const std::uint64_t parsed_before = addin::stored_document_parses();
        state.ResumeTiming();
        round();
        state.PauseTiming();
        calls += stats.count - before;
        parses += addin::stored_document_parses() - parsed_before;
        shape_reads += deck.app->call_counts["Shapes.Item"];
        tag_reads += deck.app->call_counts["Tags.Item"];
        excel_calls += deck.xl->total_calls();
        ++rounds;
        if (!answered()) {
            state.SkipWithError(wrong);
            return;
        }
        state.ResumeTiming();
    }
    const double n = double(rounds ? rounds : 1);
    state.counters["om_calls_per_round"] = benchmark::Counter(double(calls) / n);
    state.counters["shape_reads_per_round"] = benchmark::Counter(double(shape_reads) / n);
    state.counters["tag_reads_per_round"] = benchmark::Counter(double(tag_reads) / n);
    state.counters["excel_calls_per_round"] = benchmark::Counter(double(excel_calls) / n);
    state.counters["parses_per_round"] = benchmark::Counter(double(parses) / n);
}

// Each linked chart's data made `rows` rows of eight values, written into
// its stored document.
void enlarge_linked_documents(bench::LinkedDeck& deck, int rows) {
    for (const auto& slide : deck.app->active_presentation()->slides)
        for (const auto& shape : slide->shapes) {
            const std::string id = shape->tags.get("KGNATIVEID");
            if (id.empty() || std::find(deck.linked.begin(), deck.linked.end(), "pptcom:" + id) == deck.linked.end())
                continue;
            Json document = Json::parse(shape->tags.get("KGNATIVEDOC"));
            Json data = Json::array({Json::array({"", "A", "B", "C", "D", "E", "F", "G", "H"})});
            for (int r = 0; r < rows; ++r) {
                Json row = Json::array({"Series " + std::to_string(r)});
                for (int k = 0; k < 8; ++k) row.push_back(r * 10 + k);
                data.push_back(std::move(row));
            }
            document["seriesData"] = std::move(data);
            shape->tags.add("KGNATIVEDOC", document.dump());
        }
}

void run_watch_walk(benchmark::State& state, int rows) {
    bench::LinkedDeck deck(int(state.range(0)), 1, int(state.range(1)));
    if (!deck.error.empty()) {
        state.SkipWithError(deck.error.c_str());
        return;
    }
    if (rows > 0) enlarge_linked_documents(deck, rows);
    // Every linked chart marked: the walk keeps the marks of the charts it
    // lists and drops the others'.
    std::vector<std::pair<std::string, xlink::LinkStatus>> marks;
    for (const std::string& ref : deck.linked) marks.push_back({ref, {xlink::LinkStatus::Kind::Changed, ""}});
    xlink::excel_marks().merge_excel_marks(marks);
    xlink::sync_excel_links(deck.app_obj.get(), 0);  // the first walk
    measure_rounds(
        state, deck,
        [&] { xlink::sync_excel_links(deck.app_obj.get(), 0); },
        [&] { return xlink::excel_marks().excel_marks_state_json()["marks"].size() == deck.linked.size(); },
        "the round did not list every linked chart");
    xlink::excel_marks().keep_marks_of({});
    xlink::forget_watched_charts();
}

void BM_WatchWalkSmall(benchmark::State& state) { run_watch_walk(state, 0); }
void BM_WatchWalkLarge(benchmark::State& state) { run_watch_walk(state, int(state.range(2))); }

void BM_WatchCheck(benchmark::State& state) {
    bench::LinkedDeck deck(int(state.range(0)), 1, int(state.range(1)));
    if (!deck.error.empty()) {
        state.SkipWithError(deck.error.c_str());
        return;
    }
    const std::vector<xlink::WatchItem> items = watch_items(deck);
    xlink::WatchCaches caches;
    (void)xlink::check_watch_round(items, std::nullopt, {}, caches);
    std::vector<std::pair<std::string, xlink::LinkStatus>> results;
    measure_rounds(
        state, deck, [&] { results = xlink::check_watch_round(items, std::nullopt, {}, caches); },
        [&] {
            bool up_to_date = results.size() == deck.linked.size();
            for (const auto& [ref, status] : results)
                up_to_date = up_to_date && status.kind == xlink::LinkStatus::Kind::UpToDate;
            return up_to_date;
        },
        "the check did not find every chart up to date");
}

BENCHMARK(BM_WatchWalkSmall)->Name("watch_round/walk")->Args({300, 20})->Args({120, 50})->Args({120, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchWalkLarge)->Name("watch_round/walk_large")->Args({120, 50, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchCheck)->Name("watch_round/check")->Args({120, 50})->Unit(benchmark::kMillisecond);

}  // namespace
