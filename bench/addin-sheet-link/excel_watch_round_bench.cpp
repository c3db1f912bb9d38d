// One round of the Excel link's watch on a deck of S slides (a title and
// two boxes each) whose first L slides hold a chart linked to a range of one
// workbook open in the simulated spreadsheet application, the other slides
// an unlinked chart each.
//
// watch_round/walk/S/L: the UI thread's half, the walk of the active deck
// that lists the linked charts for the round (sync_excel_links, phase 0).
// watch_round/check/S/L: the watch thread's half, every listed chart
// checked against the open workbook (check_watch_round with the caches of
// earlier rounds, the range unchanged).
//
// Counters: the object-model calls of the add-in's call layer, the
// presentation application's Shapes.Item and Tags.Item reads and the
// spreadsheet application's calls, per round. Each run checks its answer:
// the walk lists every linked chart (its marks are kept), the check finds
// every chart up to date.
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/window/message_box.h"
#include "sim/excel/model.h"
#include "sim/ppt/model.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/excel-link/excel_commands.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"

namespace {

using namespace kg;
namespace fs = std::filesystem;
namespace win = platform::window;
namespace xlink = addin::excel;

struct WatchedDeck {
    std::shared_ptr<sim::ppt::SimApp> app = sim::ppt::SimApp::create();
    platform::com::ComPtr<platform::com::IDispatch> app_obj;
    std::shared_ptr<sim::excel::SimExcel> excel = sim::excel::SimExcel::create();
    fs::path path = fs::temp_directory_path() / ("kg-bench-watch-round-" + std::to_string(::getpid()) + ".xlsx");
    std::vector<std::string> linked;
    std::string error;

    WatchedDeck(int slides, int links) {
        auto book = excel->add_workbook();
        for (std::uint32_t c = 1; c < 4; ++c) excel->type_text(*book, 0, 0, c, "C" + std::to_string(c));
        for (std::uint32_t r = 1; r < 4; ++r) {
            excel->type_text(*book, 0, r, 0, "S" + std::to_string(r));
            for (std::uint32_t c = 1; c < 4; ++c) excel->type_number(*book, 0, r, c, double(r * 10 + c));
        }
        if (!excel->save_workbook(*book, path.string())) {
            error = "the workbook was not saved";
            return;
        }
        excel->publish();
        excel->select(0, 0, 0, 3, 3);
        auto pres = app->add_presentation();
        app_obj = app->application();
        for (int s = 1; s <= slides; ++s) {
            auto slide = app->add_slide(*pres, std::size_t(s));
            app->add_shape(*slide, sim::ppt::msoTextBox, 40, 20, 880, 60)->name = "Title";
            app->add_shape(*slide, sim::ppt::msoAutoShape, 40, 400, 200, 80);
            app->add_shape(*slide, sim::ppt::msoAutoShape, 700, 400, 200, 80);
            addin::InsertOptions options;
            options.document = *chart::default_document_for_type("stackedBar");
            options.slide_index = s;
            auto chart = addin::insert_native_chart(app_obj.get(), options);
            if (!chart) {
                error = chart.error().message;
                return;
            }
            if (s > links) continue;
            if (auto done = xlink::link_chart_to_excel(app_obj.get(), chart->chart_ref, xlink::OrientationRequest::Columns);
                !done) {
                error = done.error().text;
                return;
            }
            linked.push_back(chart->chart_ref);
        }
        (void)win::take_message_boxes();
    }
    ~WatchedDeck() {
        excel->quit();
        std::error_code ignored;
        fs::remove(path, ignored);
    }

    // The watch items of the deck, as the walk sends them.
    std::vector<xlink::WatchItem> items() const {
        std::vector<xlink::WatchItem> out;
        for (const std::string& ref : linked) {
            auto document = xlink::read_chart_document(app_obj.get(), ref);
            if (!document) continue;
            if (auto link = xlink::read_excel_link(*document)) out.push_back({ref, *link, std::move(*document)});
        }
        return out;
    }
};

struct RoundCounts {
    std::uint64_t calls = 0, shape_reads = 0, tag_reads = 0, excel_calls = 0, rounds = 0;
    void report(benchmark::State& state) const {
        const double n = double(rounds ? rounds : 1);
        state.counters["om_calls_per_round"] = benchmark::Counter(double(calls) / n);
        state.counters["shape_reads_per_round"] = benchmark::Counter(double(shape_reads) / n);
        state.counters["tag_reads_per_round"] = benchmark::Counter(double(tag_reads) / n);
        state.counters["excel_calls_per_round"] = benchmark::Counter(double(excel_calls) / n);
    }
};

void BM_WatchWalk(benchmark::State& state) {
    WatchedDeck deck(int(state.range(0)), int(state.range(1)));
    if (!deck.error.empty()) {
        state.SkipWithError(deck.error.c_str());
        return;
    }
    // Every linked chart marked: the walk keeps the marks of the charts it
    // lists and drops the others'.
    std::vector<std::pair<std::string, xlink::LinkStatus>> marks;
    for (const std::string& ref : deck.linked) marks.push_back({ref, {xlink::LinkStatus::Kind::Changed, ""}});
    xlink::excel_marks().merge_excel_marks(marks);
    addin::DispatchCallStats& stats = addin::dispatch_call_stats();
    RoundCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        deck.app->clear_calls();
        deck.excel->clear_calls();
        const std::uint64_t before = stats.count;
        state.ResumeTiming();
        xlink::sync_excel_links(deck.app_obj.get(), 0);
        state.PauseTiming();
        counts.calls += stats.count - before;
        counts.shape_reads += deck.app->call_counts["Shapes.Item"];
        counts.tag_reads += deck.app->call_counts["Tags.Item"];
        counts.excel_calls += deck.excel->total_calls();
        ++counts.rounds;
        const Json kept = xlink::excel_marks().excel_marks_state_json()["marks"];
        if (kept.size() != deck.linked.size()) {
            state.SkipWithError("the walk did not list every linked chart");
            return;
        }
        state.ResumeTiming();
    }
    counts.report(state);
    xlink::excel_marks().keep_marks_of({});
}

void BM_WatchCheck(benchmark::State& state) {
    WatchedDeck deck(int(state.range(0)), int(state.range(1)));
    if (!deck.error.empty()) {
        state.SkipWithError(deck.error.c_str());
        return;
    }
    const std::vector<xlink::WatchItem> items = deck.items();
    xlink::WatchCaches caches;
    (void)xlink::check_watch_round(items, std::nullopt, {}, caches);
    addin::DispatchCallStats& stats = addin::dispatch_call_stats();
    RoundCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        deck.app->clear_calls();
        deck.excel->clear_calls();
        const std::uint64_t before = stats.count;
        state.ResumeTiming();
        const auto results = xlink::check_watch_round(items, std::nullopt, {}, caches);
        state.PauseTiming();
        counts.calls += stats.count - before;
        counts.excel_calls += deck.excel->total_calls();
        ++counts.rounds;
        bool up_to_date = results.size() == deck.linked.size();
        for (const auto& [ref, status] : results) up_to_date = up_to_date && status.kind == xlink::LinkStatus::Kind::UpToDate;
        if (!up_to_date) {
            state.SkipWithError("the check did not find every chart up to date");
            return;
        }
        state.ResumeTiming();
    }
    counts.report(state);
}

BENCHMARK(BM_WatchWalk)->Name("watch_round/walk")->Args({120, 50})->Args({120, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchCheck)->Name("watch_round/check")->Args({120, 50})->Unit(benchmark::kMillisecond);

}  // namespace
