// Excel "update all" on a deck of N slides, each with a title, two boxes
// and a chart linked to one range of a workbook open in the simulated
// spreadsheet application, as the ribbon's button runs it; the charts of
// update_all_books/.../N/B are linked in turn to B workbooks.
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
// and the last chart holds the typed value.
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
#include "src-pptx-com-addin/src/native/insert_chart.h"

namespace {

using namespace kg;
namespace fs = std::filesystem;
namespace win = platform::window;

struct LinkedDeck {
    std::shared_ptr<sim::ppt::SimApp> app = sim::ppt::SimApp::create();
    platform::com::ComPtr<platform::com::IDispatch> app_obj;
    std::shared_ptr<sim::excel::SimExcel> xl = sim::excel::SimExcel::create();
    std::vector<sim::excel::WorkbookPtr> books;
    std::vector<fs::path> paths;
    sim::ppt::SlidePtr last;
    std::string error;

    explicit LinkedDeck(int slides, int workbooks = 1) {
        for (int b = 0; b < workbooks; ++b) {
            auto book = xl->add_workbook();
            for (std::uint32_t c = 1; c < 4; ++c) xl->type_text(*book, 0, 0, c, "C" + std::to_string(c));
            for (std::uint32_t r = 1; r < 4; ++r) {
                xl->type_text(*book, 0, r, 0, "S" + std::to_string(r));
                for (std::uint32_t c = 1; c < 4; ++c) xl->type_number(*book, 0, r, c, double(r * 10 + c));
            }
            paths.push_back(fs::temp_directory_path() / ("kg-bench-update-all-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(b) + ".xlsx"));
            if (!xl->save_workbook(*book, paths.back().string())) {
                error = "the workbook was not saved";
                return;
            }
            books.push_back(book);
        }
        xl->publish();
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
            xl->active = std::size_t(s % workbooks);
            xl->select(0, 0, 0, 3, 3);
            auto chart = addin::insert_native_chart(app_obj.get(), options);
            if (!chart) {
                error = chart.error().message;
                return;
            }
            if (auto linked = addin::excel::link_chart_to_excel(app_obj.get(), chart->chart_ref,
                                                                addin::excel::OrientationRequest::Columns);
                !linked) {
                error = linked.error().text;
                return;
            }
            last = slide;
        }
        (void)win::take_message_boxes();
    }
    ~LinkedDeck() {
        xl->quit();
        std::error_code ignored;
        for (const fs::path& path : paths) fs::remove(path, ignored);
    }
};

// The typed cell as the chart on the slide stores it (a rewrite may make
// the chart a new group).
Json last_cell(const sim::ppt::Slide& slide) {
    for (const auto& shape : slide.shapes)
        if (!shape->tags.get("KGNATIVEID").empty())
            return Json::parse(shape->tags.get("KGNATIVEDOC"))["seriesData"][1][1];
    return nullptr;
}

void run_update_all(benchmark::State& state, bool rewritten, int workbooks) {
    const int slides = int(state.range(0));
    LinkedDeck deck(slides, workbooks);
    if (!deck.error.empty()) {
        state.SkipWithError(deck.error.c_str());
        return;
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
        const bool answered = rewritten ? boxes.empty() && last_cell(*deck.last) == typed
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

void BM_UpdateAllUnchanged(benchmark::State& state) { run_update_all(state, false, 1); }
void BM_UpdateAllRewritten(benchmark::State& state) { run_update_all(state, true, 1); }
void BM_UpdateAllBooksUnchanged(benchmark::State& state) { run_update_all(state, false, int(state.range(1))); }
void BM_UpdateAllBooksRewritten(benchmark::State& state) { run_update_all(state, true, int(state.range(1))); }

BENCHMARK(BM_UpdateAllUnchanged)->Name("update_all/unchanged")->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAllRewritten)->Name("update_all/rewritten")->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAllBooksUnchanged)->Name("update_all_books/unchanged")->Args({200, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAllBooksRewritten)->Name("update_all_books/rewritten")->Args({200, 3})->Unit(benchmark::kMillisecond);

}  // namespace
