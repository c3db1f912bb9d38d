// Inserting a native chart into a slide of the simulated presentation
// application, through dispatch by member name as the add-in does it: the
// drawing built, every element shape made, its look written in batches,
// the group made and tagged.
//
// insert/stackedBar/12: a stacked bar chart of 12 categories and 3 series.
// insert/line/1000: a line chart of 1,000 categories and 2 series.
// redraw/stackedBar/12: the inserted stacked bar drawn again in place with
// new series colours (every segment written, nothing made or deleted).
// list/200, list/400: the listing of every chart of a deck of 200 or 400
// slides, a small inserted chart each (record, drawing and element list per
// chart), as `kg-ppt charts` lists them: one look-up pass over the slides
// serves all charts (a deck of 2,000 took 29 s and 3.6 GB when each chart
// searched the deck again), so twice the slides take twice the time.
//
// Counters: the element shapes (the property writes of a redraw), the object-model calls per insertion (the
// member lookups of the add-in's call layer) and the calls by kind from the
// simulated application's call log. Each run checks its answer: one group
// on the slide holding every element shape, tagged with the chart's id.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "sim/ppt/model.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/redraw.h"

namespace {

using namespace kg;

Json document_of(std::string_view type, int categories, int series) {
    Json doc = *chart::default_document_for_type(type);
    Json data = Json::array();
    Json header = Json::array({""});
    for (int c = 0; c < categories; ++c) header.push_back("C" + std::to_string(c + 1));
    data.push_back(header);
    for (int s = 0; s < series; ++s) {
        Json row = Json::array({"Series " + std::to_string(s + 1)});
        for (int c = 0; c < categories; ++c) row.push_back(5 + (c * 7 + s * 3) % 20);
        data.push_back(row);
    }
    doc["seriesData"] = data;
    return doc;
}

void BM_Insert(benchmark::State& state, std::string_view type, int categories, int series) {
    const Json doc = document_of(type, categories, series);
    std::uint64_t shapes = 0, com_calls = 0, log_calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = sim::ppt::SimApp::create();
        auto pres = app->add_presentation();
        auto slide = app->add_slide(*pres, 1);
        auto app_obj = app->application();
        addin::InsertOptions options;
        options.slide_index = 1;
        options.document = doc;
        const std::uint64_t before = addin::dispatch_call_stats().count;
        state.ResumeTiming();
        auto r = addin::insert_native_chart(app_obj.get(), options);
        state.PauseTiming();
        if (!r || slide->shapes.size() != 1 || slide->shapes[0]->items.size() != r->shapes ||
            slide->shapes[0]->tags.get("KGNATIVEID").empty()) {
            state.SkipWithError(r ? "the chart is not one tagged group of its shapes" : r.error().message.c_str());
            return;
        }
        shapes = r->shapes;
        com_calls = addin::dispatch_call_stats().count - before;
        log_calls = app->calls.size();
        app_obj = nullptr;
        app.reset();
        state.ResumeTiming();
    }
    state.counters["shapes"] = double(shapes);
    state.counters["com_calls"] = double(com_calls);
    state.counters["logged_calls"] = double(log_calls);
}

void BM_Redraw(benchmark::State& state, std::string_view type, int categories, int series) {
    const Json doc = document_of(type, categories, series);
    Json recoloured = doc;
    recoloured["legend"]["colors"] = Json::array({"#112233", "#445566", "#778899"});
    std::uint64_t writes = 0, com_calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = sim::ppt::SimApp::create();
        auto pres = app->add_presentation();
        auto slide = app->add_slide(*pres, 1);
        auto app_obj = app->application();
        addin::InsertOptions options;
        options.slide_index = 1;
        options.document = doc;
        auto inserted = addin::insert_native_chart(app_obj.get(), options);
        if (!inserted) {
            state.SkipWithError(inserted.error().message.c_str());
            return;
        }
        const std::uint64_t before = addin::dispatch_call_stats().count;
        state.ResumeTiming();
        auto r = addin::redraw_native_chart(app_obj.get(), inserted->chart_ref, recoloured);
        state.PauseTiming();
        if (!r || r->writes == 0 || r->created + r->deleted != 0 || slide->shapes.size() != 1) {
            state.SkipWithError(r ? "the redraw did not write the new colours in place" : r.error().message.c_str());
            return;
        }
        writes = r->writes;
        com_calls = addin::dispatch_call_stats().count - before;
        app_obj = nullptr;
        app.reset();
        state.ResumeTiming();
    }
    state.counters["writes"] = double(writes);
    state.counters["com_calls"] = double(com_calls);
}

void BM_ListCharts(benchmark::State& state, int slides) {
    auto app = sim::ppt::SimApp::create();
    auto pres = app->add_presentation();
    std::vector<std::string> refs;
    {
        auto app_obj = app->application();
        addin::InsertOptions options;
        options.document = document_of("stackedBar", 4, 2);
        for (int i = 1; i <= slides; ++i) {
            app->add_slide(*pres, i);
            options.slide_index = i;
            auto r = addin::insert_native_chart(app_obj.get(), options);
            if (!r) {
                state.SkipWithError(r.error().message.c_str());
                return;
            }
            refs.push_back(r->chart_ref);
            app->clear_calls();
        }
    }
    auto app_obj = app->application();
    std::uint64_t com_calls = 0;
    for (auto _ : state) {
        app->clear_calls();
        const std::uint64_t before = addin::dispatch_call_stats().count;
        auto listings = addin::read_native_chart_listings(app_obj.get(), refs);
        com_calls = addin::dispatch_call_stats().count - before;
        for (std::size_t i = 0; i < listings.size(); ++i)
            if (!listings[i] || listings[i]->drawing_error || listings[i]->record["chart_ref"] != refs[i]) {
                state.SkipWithError("a chart of the deck was not listed as itself");
                return;
            }
    }
    state.counters["charts"] = double(refs.size());
    state.counters["com_calls"] = double(com_calls);
}

BENCHMARK_CAPTURE(BM_Insert, stackedBar/12, "stackedBar", 12, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Insert, line/1000, "line", 1000, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, stackedBar/12, "stackedBar", 12, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListCharts, list/200, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListCharts, list/400, 400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
